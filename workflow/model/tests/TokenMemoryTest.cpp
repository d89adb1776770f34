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

// A token goes with the last reference that holds it, whoever made it: a workflow, Token::Create
// or the class factory (whose object holds the token like a reference).
TEST(TokenRef, TheTokenGoesWithItsLastReference)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    auto watched = [](const TokenRef &token) {
        auto object = std::make_shared<QObject>();
        token->SetObject(object);
        return std::weak_ptr<QObject>(object);
    };

    TokenRef made = net.workflow->CreateToken(p.get());
    const auto madeAlive = watched(made);
    TokenRef copy = made;
    TokenRef moved = std::move(copy);
    made.reset();
    net.workflow->Tokens.Clear();
    EXPECT_FALSE(madeAlive.expired());
    EXPECT_FALSE(copy);
    moved = nullptr;
    EXPECT_TRUE(madeAlive.expired());

    TokenRef loose = Token::Create();
    const auto looseAlive = watched(loose);
    p->AddToken(loose);
    loose = p->Tokens().Item(1);
    p->RemoveToken(loose);
    EXPECT_FALSE(looseAlive.expired());
    loose.reset();
    EXPECT_TRUE(looseAlive.expired());

    auto object = net.context->CreateObject(QStringLiteral("PLXR.Token.1"));
    TokenRef held = static_cast<Token *>(object.get());
    const auto heldAlive = watched(held);
    object.reset();
    EXPECT_FALSE(heldAlive.expired());
    EXPECT_EQ(held->Class(), QStringLiteral("PLXR.Token.1"));
    held.reset();
    EXPECT_TRUE(heldAlive.expired());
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

// Blocks are cut one after the other at the pool's size rounded up to 8 bytes; a block given
// back (through the chunk that holds it) is the next one handed out, and a released pool
// stays until its last block comes back.
TEST(TokenPool, CutsBlocksOfItsSizeAndUsesAReturnedOneFirst)
{
    TokenPool *pool = TokenPool::Create(100);
    void *a = pool->Allocate();
    void *b = pool->Allocate();
    void *c = pool->Allocate();
    EXPECT_EQ(static_cast<char *>(b) - static_cast<char *>(a), 104);
    EXPECT_EQ(static_cast<char *>(c) - static_cast<char *>(b), 104);
    TokenPool::Deallocate(b);
    TokenPool::Deallocate(a);
    EXPECT_EQ(pool->Allocate(), a);
    EXPECT_EQ(pool->Allocate(), b);
    pool->Release();
    TokenPool::Deallocate(a);
    TokenPool::Deallocate(b);
    TokenPool::Deallocate(c);
}

// More tokens than one chunk holds: every block goes back to its own pool, so the second
// chunk's blocks are handed out again like the first's.
TEST(TokenPool, BlocksOfEveryChunkGoBackToTheirPool)
{
    TokenPool *pool = TokenPool::Create(sizeof(Token));
    std::vector<void *> blocks;
    for (int i = 0; i < 5000; ++i)
        blocks.push_back(pool->Allocate());
    void *last = blocks.back();
    for (void *block : blocks)
        TokenPool::Deallocate(block);
    EXPECT_EQ(pool->Allocate(), last);
    TokenPool::Deallocate(last);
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
