#include "workflow/model/Token.h"
#include "workflow/model/TokenPool.h"
#include "workflow/model/tests/TestNet.h"

#include <limits>

using namespace plxr;
using namespace plxr::testing;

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
    EXPECT_EQ(second->Key(), QStringLiteral("Token1"));

    auto kept = net.workflow->CreateToken(p.get());
    net.workflow.reset();
    EXPECT_EQ(kept->Key(), QStringLiteral("Token2"));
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
    EXPECT_EQ(made->Key(), QStringLiteral("Token2"));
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

// A numbered key is compared as its text would be, without being written out: the prefix in
// any letter case and the number's own digits.
TEST(TokenKey, ANumberedKeyMatchesItsTextInAnyLetterCaseOnly)
{
    Token numbered;
    numbered.SetKeyNumber(12);
    const std::pair<const char *, bool> keys[] = {
        {"Token12", true},   {"TOKEN12", true},   {"token12", true}, {"Token012", false},
        {"Token1", false},   {"Token120", false}, {"Token", false},  {"Tokens12", false},
        {"Token12 ", false}, {"Token-12", false}, {"", false},       {"Place12", false},
    };
    for (const auto &[key, expected] : keys)
        EXPECT_EQ(numbered.HasKey(QString::fromLatin1(key)), expected) << key;
    EXPECT_EQ(numbered.Key(), QStringLiteral("Token12"));
    EXPECT_EQ(numbered.Name(), QStringLiteral("Token12"));

    Token large;
    large.SetKeyNumber(std::numeric_limits<qint64>::max());
    EXPECT_TRUE(large.HasKey(QStringLiteral("Token9223372036854775807")));
    EXPECT_FALSE(large.HasKey(QStringLiteral("Token9999999999999999999")));
    EXPECT_FALSE(large.HasKey(QStringLiteral("Token92233720368547758070")));
}

TEST(TokenKey, KeysGivenAsTextAndAsNumbersCompareAlike)
{
    Token numbered;
    numbered.SetKeyNumber(7);
    Token text;
    text.SetKey(QStringLiteral("token7"));
    Token other;
    other.SetKey(QStringLiteral("Token8"));
    Token none;
    Token alsoNone;
    EXPECT_TRUE(numbered.HasSameKey(text));
    EXPECT_TRUE(text.HasSameKey(numbered));
    EXPECT_FALSE(numbered.HasSameKey(other));
    EXPECT_FALSE(none.HasSameKey(alsoNone));
    EXPECT_FALSE(none.HasKey());
    EXPECT_EQ(text.KeyNumber(), 0);

    text.SetName(QStringLiteral("Shown"));
    EXPECT_EQ(text.Name(), QStringLiteral("Shown"));
    text.SetKeyNumber(9);
    EXPECT_EQ(text.Key(), QStringLiteral("Token9"));
    text.SetKey(QStringLiteral("Named"));
    EXPECT_EQ(text.KeyNumber(), 0);
    EXPECT_TRUE(text.HasKey(QStringLiteral("NAMED")));
}
