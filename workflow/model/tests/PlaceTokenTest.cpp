/*
 * Follows tokens from creation to removal: the workflow creates and keys them, places hold them,
 * and each arrival or departure can enable, queue, fire or disable the transitions behind the
 * place. Keys are worked out from the tokens that the workflow and its places currently hold, so
 * several tests remove or clear tokens and check which number comes next. With case tracking on, a
 * join also needs its input tokens to belong to one case. The last tests cover starting a case and
 * the order and delivery of the TokenAdded signal.
 */
#include "workflow/model/tests/TestNet.h"

#include <QSignalSpy>

using namespace plxr;
using namespace plxr::testing;

TEST(CreateToken, KeysTokensInTheWorkflowAndPutsThemNowhere)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    // Stamps come from a coarse clock, a few milliseconds behind a fine one.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-20);
    const auto first = net.workflow->CreateToken(p.get());
    const auto second = net.workflow->CreateToken(p.get());
    EXPECT_EQ(first->Key(), QStringLiteral("Token1"));
    EXPECT_EQ(first->Name(), QStringLiteral("Token1"));
    EXPECT_EQ(second->Key(), QStringLiteral("Token2"));
    EXPECT_EQ(net.workflow->Tokens.Count(), 2);
    // Keys are found regardless of case.
    EXPECT_EQ(net.workflow->Tokens.Item(QStringLiteral("token2")), second);
    // Creating a token files it in the workflow and records its place, but the place does not hold
    // it until AddToken is called.
    EXPECT_TRUE(p->Tokens().IsEmpty());
    EXPECT_EQ(p->TokenCount(), 0);
    EXPECT_EQ(first->Place.data(), p.get());
    EXPECT_GE(first->DateCreated(), before);
    EXPECT_LE(first->DateCreated(), QDateTime::currentDateTimeUtc());
    EXPECT_FALSE(first->DateConsumed().isValid());
    EXPECT_EQ(ErrorNumberOf([&] { net.workflow->CreateToken(nullptr); }),
              korvale::ErrorNumber::ObjectVariableNotSet);
}

TEST(CreateToken, FollowsKeysTheHostFiledAndRefusesKeysWithoutANumber)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    net.workflow->CreateToken(p.get());
    auto filed = Token::Create();
    filed->SetKey(QStringLiteral("Token50"));
    net.workflow->Tokens.Add(filed);
    // The new number follows the filed 50, although only one token had been created before.
    EXPECT_EQ(net.workflow->CreateToken(p.get())->Key(), QStringLiteral("Token51"));
    net.workflow->Tokens.Remove(QStringLiteral("Token51"));
    // The number comes from the keys still present, not from a counter, so it can go down. With 51
    // removed the answer is 50 + 1 = 51 again, and with 50 removed it is 1 + 1 = 2. Asking for the
    // next key does not reserve it.
    EXPECT_EQ(net.workflow->NextTokenKey(), QStringLiteral("Token51"));
    net.workflow->Tokens.Remove(QStringLiteral("Token50"));
    EXPECT_EQ(net.workflow->NextTokenKey(), QStringLiteral("Token2"));

    // A key that starts like the others but has no number cannot be counted on from, so creation
    // fails instead of guessing.
    auto odd = Token::Create();
    odd->SetKey(QStringLiteral("TokenX"));
    net.workflow->Tokens.Add(odd);
    EXPECT_EQ(ErrorNumberOf([&] { net.workflow->CreateToken(p.get()); }),
              korvale::ErrorNumber::TypeMismatch);
}

// A long run drops the history by clearing Tokens while places still hold tokens: new keys
// go on above theirs (a key given again made the next firing into that place fail).
TEST(CreateToken, AfterTokensAreClearedGoesOnAboveTheKeysThePlacesHold)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto q = net.AddPlace(QStringLiteral("Q"));
    const auto t = net.AddTransition(QStringLiteral("T"), plxAutomatic);
    net.Connect({p}, t, {q});
    // The transition fires by itself on each Put: Token1 goes into P and is consumed, and Token2
    // is created in Q. Three rounds leave the even keys in Q.
    for (int i = 0; i < 3; ++i)
        net.Put(p);
    ASSERT_EQ(KeysIn(*q), (QStringList{"Token2", "Token4", "Token6"}));

    net.workflow->Tokens.Clear();
    // The workflow's own collection is empty now, so the 7 can only come from Token6, still held
    // in Q.
    EXPECT_EQ(net.workflow->NextTokenKey(), QStringLiteral("Token7"));
    EXPECT_EQ(net.Put(p)->Key(), QStringLiteral("Token7"));
    EXPECT_EQ(KeysIn(*q), (QStringList{"Token2", "Token4", "Token6", "Token8"}));
    // Token7, though already consumed, and Token8, which the firing created, are the only ones
    // filed since the clearing.
    EXPECT_EQ(net.workflow->Tokens.Count(), 2);
    EXPECT_TRUE(net.workflow->Tokens.Contains(QStringLiteral("Token8")));
    EXPECT_TRUE(net.messages.Prompts.isEmpty());

    // With the places empty as well, keys start again at 1.
    while (!q->Tokens().IsEmpty())
        q->RemoveToken(q->Tokens().Item(1));
    net.workflow->Tokens.Clear();
    EXPECT_EQ(net.workflow->NextTokenKey(), QStringLiteral("Token1"));
}

TEST(CreateToken, GivesEachTokenItsOwnCopiesOfThePlacesTokenProperties)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    auto size = korvale::NewPropertyItem(QStringLiteral("Size"), 1, 100);
    size->AddOption(QStringLiteral("Small"), 100);
    p->TokenProperties->Add(size); // read from the database without keys
    p->TokenProperties->Add(korvale::NewPropertyItem(QStringLiteral("Side"), 0, "Buy"));

    const auto a = net.workflow->CreateToken(p.get());
    const auto b = net.workflow->CreateToken(p.get());
    ASSERT_EQ(a->CustomProperties()->Count(), 2);
    // The copies are keyed by the item's name even though the place's items were added without
    // keys. Looking up "Size" and setting it by name depend on that.
    EXPECT_EQ(a->CustomProperties()->KeyAt(1), QStringLiteral("Size"));
    EXPECT_EQ(a->CustomProperties()->Item(QStringLiteral("Size"))->Options.Count(), 1);
    // Changes one token's value; the other token and the place must keep 100.
    a->SetProperty(QStringLiteral("Size"), 250);
    EXPECT_EQ(a->CustomProperties()->Item(QStringLiteral("Size"))->Value.toInt(), 250);
    EXPECT_EQ(b->CustomProperties()->Item(QStringLiteral("Size"))->Value.toInt(), 100);
    EXPECT_EQ(size->Value.toInt(), 100);

    const auto bare = net.AddPlace(QStringLiteral("Bare"));
    // A place without a collection gives its tokens none, and creation still succeeds.
    bare->TokenProperties = nullptr;
    EXPECT_EQ(net.workflow->CreateToken(bare.get())->CustomProperties(), nullptr);
}

TEST(Token, SetPropertyMarksTheTokenChangedWhetherOrNotANameMatches)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto token = net.workflow->CreateToken(p.get()); // the place has no token properties
    ASSERT_NE(token->CustomProperties(), nullptr);
    // An unknown name is passed over without a message, yet the token counts as changed. An empty
    // collection is enough for that; a missing one is not, as the loose token below shows.
    token->SetProperty(QStringLiteral("Missing"), 1);
    EXPECT_TRUE(token->Dirty);
    EXPECT_TRUE(net.messages.Prompts.isEmpty());

    Token loose; // no custom properties at all
    // The failure is shown as a message instead of reaching the caller, and the token stays
    // unmarked. The message arrives in the net's list although the token belongs to no workflow.
    loose.SetProperty(QStringLiteral("Size"), 1);
    EXPECT_FALSE(loose.Dirty);
    ASSERT_EQ(net.messages.Prompts.size(), 1);
    EXPECT_EQ(net.messages.Prompts[0].text,
              QStringLiteral("Object variable or With block variable not set"));
    EXPECT_EQ(net.messages.Prompts[0].title, QStringLiteral("Plexaran"));

    auto shared = std::make_shared<korvale::PropertyItems>();
    // The collection is shared, not copied: both getters return the very object passed in.
    loose.SetProperties(shared);
    EXPECT_EQ(loose.CustomProperties(), shared);
    EXPECT_EQ(korvale::ItemsFromVariant(loose.GetProperties()), shared);
    EXPECT_EQ(loose.Class(), QStringLiteral("PLXR.Token.1"));
}

TEST(Token, KeepsWhatTheHostRarelySetsApart)
{
    Token token;
    // A token that was never given these values must still answer with empty ones.
    EXPECT_EQ(token.HiddenTag(), QString());
    EXPECT_FALSE(token.NominalValue().isValid());
    EXPECT_EQ(token.Object(), nullptr);
    auto host = std::make_shared<QObject>();
    token.SetHiddenTag(QStringLiteral("h"));
    token.SetNominalValue(12.5);
    token.SetObject(host);
    EXPECT_EQ(token.HiddenTag(), QStringLiteral("h"));
    EXPECT_EQ(token.NominalValue().toDouble(), 12.5);
    EXPECT_EQ(token.Object(), host);
}

TEST(Token, TagReadsWhatWasLastSetEmptyIncluded)
{
    Token token;
    // Setting an empty tag on a token that never had one must work, and so must clearing it later
    // without touching the hidden tag.
    token.SetTag(QString());
    EXPECT_EQ(token.Tag(), QString());
    token.SetTag(QStringLiteral("order 7"));
    token.SetHiddenTag(QStringLiteral("h"));
    EXPECT_EQ(token.Tag(), QStringLiteral("order 7"));
    token.SetTag(QString());
    EXPECT_EQ(token.Tag(), QString());
    EXPECT_EQ(token.HiddenTag(), QStringLiteral("h"));
}

TEST(AddToken, NamesAnUnkeyedTokenAndRefusesAKeyThePlaceHolds)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    net.Put(p); // Token1
    auto loose = Token::Create();
    // The place asks for the next free key, Token2 after Token1, and uses it for the name as well.
    // The token is held by the place alone and is not filed in the workflow.
    p->AddToken(loose);
    EXPECT_EQ(loose->Key(), QStringLiteral("Token2"));
    EXPECT_EQ(loose->Name(), QStringLiteral("Token2"));
    EXPECT_FALSE(net.workflow->Tokens.Contains(QStringLiteral("Token2")));
    EXPECT_EQ(p->TokenCount(), 2);
    EXPECT_EQ(loose->Place.data(), p.get());

    auto twin = Token::Create();
    // The different case does not make it a different key. The refused token must leave the count
    // and the contents of the place as they were.
    twin->SetKey(QStringLiteral("token1"));
    EXPECT_EQ(ErrorNumberOf([&] { p->AddToken(twin); }), korvale::ErrorNumber::DuplicateKey);
    EXPECT_EQ(p->TokenCount(), 2);
    EXPECT_EQ(KeysIn(*p), (QStringList{"Token1", "Token2"}));

    Place homeless(net.context);
    // Naming an unkeyed token needs the workflow, and this place has none.
    EXPECT_EQ(ErrorNumberOf([&] { homeless.AddToken(Token::Create()); }),
              korvale::ErrorNumber::ObjectVariableNotSet);
}

TEST(AddToken, EnablesTransitionsSharingAPlaceInTheOrderOfItsArcs)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto a = net.AddTransition(QStringLiteral("A"));
    const auto b = net.AddTransition(QStringLiteral("B"));
    // B is connected first although A was created first, so the queue shows that arc order
    // decides.
    net.Connect({p}, b, {});
    net.Connect({p}, a, {});
    net.Put(p);
    EXPECT_TRUE(a->Enabled());
    EXPECT_TRUE(b->Enabled());
    EXPECT_EQ(Queued(*net.workflow), (QStringList{b->Key, a->Key}));
    net.Put(p); // enabled again: queued once
    EXPECT_EQ(Queued(*net.workflow), (QStringList{b->Key, a->Key}));
}

TEST(AddToken, WithCaseTrackingAJoinWaitsForTokensOfOneCase)
{
    Join net;
    net.workflow->CaseTracking = true;
    const auto &p = net.p;
    const auto &q = net.q;
    const auto &t = net.t;
    const auto caseA = net.Case(QStringLiteral("A"));
    const auto caseB = net.Case(QStringLiteral("B"));

    const auto a1 = net.Put(p, caseA);
    // Both input places hold a token now, but of different cases, so the join must not be enabled.
    net.Put(q, caseB);
    EXPECT_FALSE(t->Enabled());
    // Case A is now complete across both places. The two tokens that complete it are marked, and
    // so is the place.
    const auto a2 = net.Put(q, caseA);
    EXPECT_TRUE(t->Enabled());
    EXPECT_TRUE(a1->CaseEnabled());
    EXPECT_TRUE(a2->CaseEnabled());
    EXPECT_TRUE(p->CaseEnabled());

    // A token of no case qualifies for whatever case is added.
    TestNet other;
    other.workflow->CaseTracking = true;
    const auto x = other.AddPlace(QStringLiteral("X"));
    const auto y = other.AddPlace(QStringLiteral("Y"));
    const auto u = other.AddTransition(QStringLiteral("U"));
    other.Connect({x, y}, u, {});
    // The token without a case comes first, and the one of case C then enables the transition with
    // it.
    other.Put(y);
    other.Put(x, other.Case(QStringLiteral("C")));
    EXPECT_TRUE(u->Enabled());
}

TEST(RemoveToken, TheLastTokenOfAnInputPlaceDisablesAndUnqueues)
{
    Join net;
    const auto &p = net.p;
    const auto &q = net.q;
    const auto &t = net.t;
    net.Put(p);
    EXPECT_FALSE(t->Enabled()); // Q still empty
    const auto onlyInQ = net.Put(q);
    const auto second = net.Put(p);
    EXPECT_TRUE(t->Enabled());
    EXPECT_EQ(Queued(*net.workflow), QStringList{t->Key});

    // Only the emptying of an input place disables the transition. P still has one token after
    // this, while the removal from Q leaves none and also takes the transition out of the queue.
    p->RemoveToken(second);
    EXPECT_TRUE(t->Enabled()); // P still holds its first token
    q->RemoveToken(onlyInQ);
    EXPECT_FALSE(t->Enabled());
    EXPECT_TRUE(Queued(*net.workflow).isEmpty());
    EXPECT_EQ(q->TokenCount(), 0);
}

TEST(RemoveToken, AnUnkeyedTokenTakesTheOldestAndAMissingOneFails)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    const auto oldest = net.Put(p);
    net.Put(p);
    const auto stranger = Token::Create();
    // A token without a key stands for "any", so the oldest, Token1, is taken rather than the
    // token passed in.
    p->RemoveToken(stranger);
    EXPECT_EQ(KeysIn(*p), QStringList{"Token2"});
    EXPECT_EQ(oldest->Place.data(), p.get()); // the removed token still names its place

    // A key that the place does not hold is an error and removes nothing. On an empty place the
    // unkeyed form fails too, with a different error.
    stranger->SetKey(QStringLiteral("Token9"));
    EXPECT_EQ(ErrorNumberOf([&] { p->RemoveToken(stranger); }),
              korvale::ErrorNumber::InvalidProcedureCall);
    EXPECT_EQ(p->TokenCount(), 1);
    p->RemoveToken(Token::Create());
    EXPECT_EQ(ErrorNumberOf([&] { p->RemoveToken(Token::Create()); }),
              korvale::ErrorNumber::SubscriptOutOfRange);
}

TEST(RemoveToken, WithCaseTrackingAPlaceStaysEnabledWhileACaseEnabledTokenRemains)
{
    Join net;
    net.workflow->CaseTracking = true;
    const auto &p = net.p;
    const auto &q = net.q;
    const auto &t = net.t;
    const auto caseA = net.Case(QStringLiteral("A"));
    const auto a1 = net.Put(p, caseA);
    const auto b1 = net.Put(p, net.Case(QStringLiteral("B")));
    net.Put(q, caseA);
    ASSERT_TRUE(t->Enabled());
    // Case B has no token in Q, so its token is not marked and cannot keep the place enabled once
    // A's is gone.
    EXPECT_FALSE(b1->CaseEnabled());

    p->RemoveToken(a1);
    EXPECT_FALSE(p->CaseEnabled()); // only B's token is left, and it completes nothing
    EXPECT_FALSE(t->Enabled());
}

TEST(TokenCount, ShowsOnTheCountLabelOfAVisiblePlaceOutsideRunMode)
{
    TestNet net;
    FakePictures pictures;
    net.context->CurrentImageList = &pictures;
    const auto p = net.AddPlace(QStringLiteral("P"));
    auto *label = new FakeLabel;
    auto *image = new FakeImage;
    // The place owns the controls from here on; the raw pointers are kept only to read them back.
    p->CountLabel.reset(label);
    p->Image.reset(image);
    p->CaptionLabel = std::make_unique<FakeLabel>();

    net.Put(p); // hidden: the count changes, the label does not
    EXPECT_EQ(p->TokenCount(), 1);
    EXPECT_EQ(label->caption, QString());

    p->SetVisible(true);
    // The hidden Put already counted 1, so these two bring the label to 3.
    net.Put(p);
    net.Put(p);
    EXPECT_EQ(label->caption, QStringLiteral("3"));
    EXPECT_TRUE(label->visible);
    EXPECT_EQ(image->picture, QStringLiteral("PlaceGreen"));

    net.context->CurrentUseMode = plxRun;
    // Run mode counts the fourth token but leaves the label at 3.
    net.Put(p);
    EXPECT_EQ(p->TokenCount(), 4);
    EXPECT_EQ(label->caption, QStringLiteral("3"));

    net.context->CurrentUseMode = plxTest;
    for (int i = 0; i < 4; ++i)
        p->RemoveToken(Token::Create());
    EXPECT_EQ(label->caption, QStringLiteral("0"));
    EXPECT_FALSE(label->visible);
    EXPECT_EQ(image->picture, QStringLiteral("Place"));
}

TEST(CaseEnabled, ATokenThatBecomesCaseEnabledShowsItsPlaceEnabled)
{
    TestNet net;
    FakePictures pictures;
    net.context->CurrentImageList = &pictures;
    const auto p = net.AddPlace(QStringLiteral("P"));
    auto *image = new FakeImage;
    p->Image.reset(image);
    const auto token = net.workflow->CreateToken(p.get());

    // The token was never added to the place; the Place it was created with is enough to pass the
    // flag on.
    token->SetCaseEnabled(true);
    EXPECT_TRUE(p->CaseEnabled());
    EXPECT_EQ(image->picture, QStringLiteral("PlaceGreen"));
    // The flag goes to the place only when it becomes true, because other tokens there may still
    // be enabled. The place has to be reset by its own setter.
    token->SetCaseEnabled(false); // leaves the place alone
    EXPECT_TRUE(p->CaseEnabled());
    p->SetCaseEnabled(false);
    EXPECT_EQ(image->picture, QStringLiteral("Place"));

    p->EnabledImageKey = QStringLiteral("Missing");
    // Setting the flag directly lets the missing picture's error reach the caller, unlike drawing
    // after a token is added, which skips it. The old picture stays.
    EXPECT_EQ(ErrorNumberOf([&] { p->SetCaseEnabled(true); }), 35601);
    EXPECT_EQ(image->picture, QStringLiteral("Place"));
}

TEST(StartCase, PutsATokenOfTheCaseIntoEverySourcePlace)
{
    TestNet net;
    const auto a = net.AddPlace(QStringLiteral("A"));
    const auto b = net.AddPlace(QStringLiteral("B"));
    const auto inner = net.AddPlace(QStringLiteral("Inner"));
    net.Connect({a, b}, net.AddTransition(QStringLiteral("T")), {inner});
    const auto workCase = net.Case(QStringLiteral("WorkCase1"));
    // A and B have no arc leading into them, so both count as sources. Inner is filled by T and
    // gets nothing.
    net.workflow->z_StartCase(workCase);
    ASSERT_EQ(a->Tokens().Count(), 1);
    ASSERT_EQ(b->Tokens().Count(), 1);
    EXPECT_TRUE(inner->Tokens().IsEmpty());
    EXPECT_EQ(a->Tokens().Item(1)->WorkCase, workCase);
    // No transition created this token, and the link is left empty to show it.
    EXPECT_TRUE(a->Tokens().Item(1)->CreateTransition.isNull());
    EXPECT_EQ(net.workflow->Tokens.Count(), 2);
}

TEST(TokenAdded, IsRaisedAfterTheTokenIsStoredAndBeforeTheCaseFinishes)
{
    TestNet net;
    const auto end = net.AddPlace(QStringLiteral("End"));
    net.workflow->SetEndPlace(end);
    net.workflow->KeepHistory = true;
    QStringList events;
    QObject::connect(net.workflow.get(), &Workflow::TokenAdded,
                     [&](Place *place, const TokenRef &token) {
                         // The count is read inside the handler: 1 proves that the token is
                         // already stored when the signal arrives.
                         events << "added " + place->Name() + ' ' + token->Key() + ' ' +
                                       QString::number(place->Tokens().Count());
                     });
    QObject::connect(end.get(), &Place::CaseFinished,
                     [&](const TokenRef &token) { events << "finished " + token->Key(); });
    net.Put(end);
    EXPECT_EQ(events, (QStringList{"added End Token1 1", "finished Token1"}));
    EXPECT_EQ(KeysIn(*end), QStringList{"Token1"}); // the history is kept
}

// Whoever connects to TokenAdded, in whichever way and however often connections come and go,
// receives every token added while connected.
TEST(TokenAdded, ReachesEveryReceiverConnectedAtTheTime)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    QStringList received;
    QObject receiver;
    const auto record = [&](const QString &who) {
        // The name is captured by value because the returned function outlives this call's
        // argument; the list is captured by reference so that all receivers write to the same one.
        return [&received, who](Place *, const TokenRef &token) {
            received << who + ' ' + token->Key();
        };
    };
    net.Put(p);
    const auto first =
        QObject::connect(net.workflow.get(), &Workflow::TokenAdded, record(QStringLiteral("a")));
    net.Put(p);
    QObject::connect(net.workflow.get(), &Workflow::TokenAdded, &receiver,
                     record(QStringLiteral("b")));
    QObject::disconnect(first);
    net.Put(p);
    // Drops all connections of the workflow at once, so Token4 reaches nobody.
    QObject::disconnect(net.workflow.get(), nullptr, nullptr, nullptr);
    net.Put(p);
    {
        // The receiver's destruction at the end of the block ends its connection: it gets Token5
        // but not Token6.
        QObject gone;
        QObject::connect(net.workflow.get(), &Workflow::TokenAdded, &gone,
                         record(QStringLiteral("c")));
        net.Put(p);
    }
    net.Put(p);
    QSignalSpy spy(net.workflow.get(), &Workflow::TokenAdded);
    net.Put(p);
    EXPECT_EQ(received, (QStringList{"a Token2", "b Token3", "c Token5"}));
    ASSERT_EQ(spy.count(), 1);
    // The second signal argument must be a type that can be stored in a QVariant, or the spy could
    // not hand the token back. Seven Puts have run by now, hence Token7.
    EXPECT_EQ(spy.at(0).at(1).value<TokenRef>()->Key(), QStringLiteral("Token7"));
}

// A token the host adds without a key takes the next number, and the workflow's next token the
// one after it: the two once had the same key, so the second could not join the first's place.
TEST(CreateToken, GoesOnAboveTheKeyAPlaceGaveAHostsToken)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    auto loose = Token::Create();
    // Takes Token1 without being filed in the workflow, so the next key has to take the places'
    // tokens into account as well.
    p->AddToken(loose);
    const auto made = net.workflow->CreateToken(p.get());
    p->AddToken(made);
    EXPECT_EQ(loose->Key(), QStringLiteral("Token1"));
    EXPECT_EQ(made->Key(), QStringLiteral("Token2"));
    EXPECT_EQ(KeysIn(*p), (QStringList{"Token1", "Token2"}));
    EXPECT_EQ(net.workflow->NextTokenKey(), QStringLiteral("Token3"));
}
