#include "workflow/model/KeyTextArena.h"
#include "workflow/model/Token.h"
#include "workflow/model/TokenPool.h"
#include "workflow/model/tests/TestNet.h"

using namespace plxr;
using namespace plxr::testing;

// Keys share large blocks: over several blocks each key keeps its own text, and changing one
// changes no other.
TEST(KeyTextArena, KeysAreIndependentTextsAcrossBlocks)
{
    std::vector<QString> keys;
    {
        KeyTextArena arena;
        for (qint64 n = 0; n < 2000; ++n)
            keys.push_back(arena.Make(QStringLiteral("Token"), n * 7919));
        keys.push_back(arena.Make(QStringLiteral("Token"), std::numeric_limits<qint64>::max()));
    }
    keys[5].append(QStringLiteral("xyz"));
    keys[6][0] = u't';
    keys[7].chop(2);

    EXPECT_EQ(keys[5], QStringLiteral("Token39595xyz"));
    EXPECT_EQ(keys[6], QStringLiteral("token47514"));
    EXPECT_EQ(keys[7], QStringLiteral("Token554"));
    EXPECT_EQ(keys[8], QStringLiteral("Token63352"));
    for (qint64 n = 9; n < 2000; ++n)
        ASSERT_EQ(keys[n], QStringLiteral("Token%1").arg(n * 7919));
    EXPECT_EQ(keys.back(), QStringLiteral("Token9223372036854775807"));
    // A key's text ends where the key does, as every QString's text does.
    EXPECT_EQ(QString::fromUtf16(keys[1999].utf16()), QStringLiteral("Token15830081"));
}

TEST(KeyTextArena, APrefixLongerThanABlockStillMakesTheKey)
{
    KeyTextArena arena;
    const QString prefix(5000, u'P');
    EXPECT_EQ(arena.Make(prefix, 12), prefix + QStringLiteral("12"));
    EXPECT_EQ(arena.Make(QStringLiteral("Token"), 3), QStringLiteral("Token3"));
}

// Numbers mostly come in counting order; the digits still come out right where they carry,
// where a number skips or goes back, and where the prefix changes.
TEST(KeyTextArena, CountsUpAcrossCarriesSkipsAndOtherPrefixes)
{
    KeyTextArena arena;
    const QString token = QStringLiteral("Token");
    QStringList keys;
    for (const qint64 n : {8, 9, 10, 11, 99, 100, 101, 7, 8, 999, 1000, 0, 1, 1009, 1010})
        keys << arena.Make(token, n);
    keys << arena.Make(QStringLiteral("Place"), 1011) << arena.Make(token, 1012);
    keys << arena.Make(token, std::numeric_limits<qint64>::max() - 1)
         << arena.Make(token, std::numeric_limits<qint64>::max());
    EXPECT_EQ(keys, (QStringList{"Token8", "Token9", "Token10", "Token11", "Token99", "Token100",
                                 "Token101", "Token7", "Token8", "Token999", "Token1000", "Token0",
                                 "Token1", "Token1009", "Token1010", "Place1011", "Token1012",
                                 "Token9223372036854775806", "Token9223372036854775807"}));
}

TEST(TokenPool, ReusesAReleasedTokensMemoryAndOutlivesItsWorkflow)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    auto first = net.workflow->CreateToken(p.get());
    const Token *address = first.get();
    net.workflow->Tokens.Clear();
    first.reset();
    auto second = net.workflow->CreateToken(p.get());
    EXPECT_EQ(second.get(), address);
    EXPECT_EQ(second->Key, QStringLiteral("Token1"));

    auto kept = net.workflow->CreateToken(p.get());
    net.workflow.reset();
    EXPECT_EQ(kept->Key, QStringLiteral("Token2"));
    kept->SetTag(QStringLiteral("still here"));
    EXPECT_EQ(kept->Tag(), QStringLiteral("still here"));
}

// A token's places and transitions are referred to, not owned: a fired token kept after its
// workflow is gone reads null for each of them.
TEST(TokenPool, AKeptTokenReadsNullForTheNodesThatAreGone)
{
    TestNet net;
    auto first = net.AddPlace(QStringLiteral("First"));
    auto second = net.AddPlace(QStringLiteral("Second"));
    auto step = net.AddTransition(QStringLiteral("Step"));
    net.Connect({first}, step, {second});
    const auto fed = net.Put(first);
    net.workflow->FireNext(step.get());
    const auto made = second->Tokens().Item(1);
    ASSERT_EQ(fed->ConsumeTransition.data(), step.get());
    ASSERT_EQ(made->CreateTransition.data(), step.get());
    ASSERT_EQ(made->Place.data(), second.get());

    net.workflow.reset();
    step.reset();
    EXPECT_TRUE(fed->ConsumeTransition.isNull());
    EXPECT_TRUE(made->CreateTransition.isNull());
    EXPECT_EQ(made->Place.data(), second.get());
    first.reset();
    second.reset();
    EXPECT_TRUE(fed->Place.isNull());
    EXPECT_TRUE(made->Place.isNull());
    EXPECT_EQ(made->Key, QStringLiteral("Token2"));
}

// Copies, moves and reassignments of a node reference each read the node they were last given,
// and all of them read null once that node is gone; a reference given another node lets go of
// the first (a leak or a double release shows under the sanitizers and valgrind).
TEST(NodeRef, CopiesMovesAndReassignmentsFollowTheNodeAndReadNullAfterIt)
{
    TestNet net;
    auto first = net.AddPlace(QStringLiteral("First"));
    auto second = net.AddPlace(QStringLiteral("Second"));

    NodeRef<Place> ref = first.get();
    NodeRef<Place> copy = ref;
    NodeRef<Place> moved = std::move(copy);
    NodeRef<Place> reassigned = first.get();
    reassigned = second.get();
    NodeRef<Place> self = second.get();
    self = *&self;
    NodeRef<Place> none;
    EXPECT_EQ(ref.data(), first.get());
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(moved.data(), first.get());
    EXPECT_EQ(reassigned.data(), second.get());
    EXPECT_EQ(self->Name(), QStringLiteral("Second"));
    EXPECT_TRUE(none.isNull());

    net.workflow->Places.Clear();
    first.reset();
    EXPECT_TRUE(ref.isNull());
    EXPECT_TRUE(moved.isNull());
    EXPECT_EQ(reassigned.data(), second.get());
    copy = ref;
    EXPECT_TRUE(copy.isNull());
    second.reset();
    EXPECT_TRUE(reassigned.isNull());
    EXPECT_TRUE(self.isNull());
    reassigned = nullptr;
    EXPECT_TRUE(reassigned.isNull());
}

// Blocks of another size than the pool's come from the general allocator.
TEST(TokenPool, HandsOutBlocksOfItsOwnSizeOnly)
{
    TokenPool *pool = TokenPool::Create();
    void *a = pool->Allocate(200);
    void *b = pool->Allocate(200);
    void *other = pool->Allocate(40);
    EXPECT_EQ(static_cast<char *>(b) - static_cast<char *>(a), 208);
    pool->Deallocate(other, 40);
    pool->Deallocate(a, 200);
    EXPECT_EQ(pool->Allocate(200), a);
    pool->Deallocate(a, 200);
    pool->Deallocate(b, 200);
    pool->Release();
}
