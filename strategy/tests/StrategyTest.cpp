/*
 * Exercises a strategy object and the collection that files strategies under their names: values
 * at creation, the range of the maximum level, renaming, the choice of free names, lookup, and
 * access through the registry and the catalog. Tests on the current view's collection create
 * strategies with CreateNew, change them through the returned pointer and then read the collection
 * back. Refused names and positions out of range appear as prompts recorded in Dialogs, so the
 * tests check those as well as the return values.
 */
#include "strategy/tests/StrategyFixture.h"

#include "annotations/StrategyCatalog.h"
#include "platform/Error.h"

using namespace korvale;

class StrategyObject : public korvale::testing::StrategyTest
{
protected:
    QStringList Keys()
    {
        // Keys are gathered in the collection's own order, so a comparison with this list checks
        // the order of the strategies as well as their names.
        QStringList keys;
        for (const auto &entry : AllStrategies())
            keys << entry.key;
        return keys;
    }
};

TEST_F(StrategyObject, NewStrategyTakesTheFeeOfTheSettingAtItsCreation)
{
    Globals.Settings.DefaultTransactionCost = 9.95f;
    Strategy strategy;
    // Changing the setting after construction tells a stored fee from one read on demand: the
    // strategy must still answer 9.95, not 4.5.
    Globals.Settings.DefaultTransactionCost = 4.5f;

    EXPECT_TRUE(strategy.IgnoreFirst);
    EXPECT_FALSE(strategy.Cast);
    EXPECT_FALSE(strategy.Debugging);
    EXPECT_FALSE(strategy.Loaded());
    EXPECT_FALSE(strategy.Dirty());
    EXPECT_EQ(strategy.SignalCode(), SignalCodes::None);
    EXPECT_EQ(strategy.SignalCodeText(), QStringLiteral("0"));
    EXPECT_EQ(strategy.TransactionFee(), 9.95f);
    EXPECT_EQ(strategy.Class(), QStringLiteral("KRLA.Strategy.1"));
    EXPECT_EQ(strategy.ImageKey(), QStringLiteral("Strategy"));
}

TEST_F(StrategyObject, ActionNamesOnlyTheThreeTradingCodes)
{
    // Codes 4 and 5, and -1 and 6 on either side of the range, must give an empty text rather than
    // a neighbouring name.
    const std::pair<qint32, const char *> cases[] = {
        {0, ""}, {1, "Buy"}, {2, "Sell"}, {3, "Close"}, {4, ""}, {5, ""}, {-1, ""}, {6, ""},
    };
    for (const auto &[code, name] : cases)
        EXPECT_EQ(Strategy::ActionName(code), QString::fromLatin1(name)) << code;
}

TEST_F(StrategyObject, MaxLevelHoldsSixteenBits)
{
    Strategy strategy;
    strategy.SetMaxLevel(32767);
    EXPECT_EQ(strategy.MaxLevel(), 32767);
    try {
        strategy.SetMaxLevel(32768);
        // Reached only when 32768 is accepted; otherwise the exception has already left the block.
        ADD_FAILURE() << "no overflow";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, ErrorNumber::Overflow);
    }
    // The refused value must leave the earlier one in place.
    EXPECT_EQ(strategy.MaxLevel(), 32767);
}

TEST_F(StrategyObject, RenamingRefilesTheSameStrategyUnderItsNewName)
{
    const auto trend = AllStrategies().CreateNew("Trend");
    const auto swing = AllStrategies().CreateNew("Swing");
    trend->SetName("Momentum");

    // Refiling moves the strategy to the end: Trend was first, but as Momentum it follows Swing.
    EXPECT_EQ(Keys(), QStringList({"Swing", "Momentum"}));
    EXPECT_EQ(AllStrategies().Item("Momentum"), trend);
    EXPECT_EQ(trend->Key(), QStringLiteral("Momentum"));
    EXPECT_EQ(trend->Caption(), QStringLiteral("Momentum"));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());

    // Its own name in other letter case is no other strategy's.
    swing->SetName("SWING");
    EXPECT_EQ(Keys(), QStringList({"Momentum", "SWING"}));
}

TEST_F(StrategyObject, NameInUseIsRefused)
{
    const auto trend = AllStrategies().CreateNew("Trend");
    AllStrategies().CreateNew("Swing");
    // Its own name in identical spelling is refused too, and another strategy's name is refused
    // whatever its letter case, as swing against Swing shows.
    const char *taken[] = {"Trend", "Swing", "swing"};
    for (const char *name : taken) {
        // Each round starts with no prompts, so the single expected message belongs to the name
        // just tried.
        Dialogs.Prompts.clear();
        trend->SetName(QString::fromLatin1(name));
        EXPECT_EQ(Dialogs.Messages(), QStringList({"Name is already in use."})) << name;
        EXPECT_EQ(trend->Name(), QStringLiteral("Trend"));
    }
    EXPECT_EQ(Keys(), QStringList({"Trend", "Swing"}));
}

TEST_F(StrategyObject, AddedStrategiesGetFreeNames)
{
    struct Case
    {
        QStringList present;
        QString added;
        QString named;
    };
    // The number added is one above the highest in use, not the first gap: beside Trend and
    // Trend4, another Trend becomes Trend5. Strategy7 alone turns an unnamed strategy into
    // Strategy8, although plain Strategy is free.
    const Case cases[] = {
        {{}, "", "Strategy"},
        {{"Strategy"}, "", "Strategy1"},
        {{"Strategy7"}, "", "Strategy8"},
        {{"Trend"}, "Trend", "Trend1"},
        {{"Trend", "Trend4"}, "Trend", "Trend5"},
        // Exact comparisons miss a key in other letter case; the key still has to be free.
        {{"Trend"}, "trend", "trend1"},
        {{"Strategy", "Trend"}, "Swing", "Swing"},
    };
    // A collection other than the current view's, whose names SetName does not check.
    const auto named = [](const QString &name) {
        auto strategy = std::make_shared<Strategy>();
        strategy->SetName(name);
        return strategy;
    };
    for (const Case &c : cases) {
        korvale::Strategies collection;
        for (const QString &name : c.present)
            collection.Add(named(name));
        const auto added = named(c.added);
        collection.Add(added);
        // Add writes the chosen name back into the strategy, so the object and its key in the
        // collection agree.
        EXPECT_EQ(added->Name(), c.named) << c.added.toStdString();
        EXPECT_EQ(collection.Item(c.named), added) << c.added.toStdString();
        EXPECT_EQ(collection.Count(), c.present.size() + 1);
    }
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(StrategyObject, ItemByPositionOrName)
{
    const auto trend = AllStrategies().CreateNew("Trend");
    EXPECT_EQ(AllStrategies().Item(1), trend);
    EXPECT_EQ(AllStrategies().Item("trend"), trend);
    // Item ignores letter case while z_ItemNamed compares exactly, so only the former finds trend.
    EXPECT_EQ(AllStrategies().z_ItemNamed("trend"), nullptr);
    EXPECT_EQ(AllStrategies().z_ItemNamed("Trend"), trend);
    EXPECT_EQ(AllStrategies().Item("Missing"), nullptr);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());

    // Positions count from 1, so with one strategy both 0 and 2 miss. Unlike an unknown name,
    // which quietly gives null, each of them also raises a prompt.
    EXPECT_EQ(AllStrategies().Item(0), nullptr);
    EXPECT_EQ(AllStrategies().Item(2), nullptr);
    // Stops the test here if a prompt is missing, since the next lines index into the list.
    ASSERT_EQ(Dialogs.Prompts.size(), 2);
    EXPECT_EQ(Dialogs.Prompts[0].text, QStringLiteral("Subscript out of range"));
    EXPECT_EQ(Dialogs.Prompts[0].title, QStringLiteral("Strategies"));
}

TEST_F(StrategyObject, CreateNewBelongsToTheCollectionsView)
{
    AllStrategies().ViewId = 12;
    const auto first = AllStrategies().CreateNew();
    const auto second = AllStrategies().CreateNew();
    EXPECT_EQ(first->Name(), QStringLiteral("Strategy"));
    EXPECT_EQ(second->Name(), QStringLiteral("Strategy1"));
    EXPECT_EQ(second->ViewId, 12);

    // A name in use is refused by the name, and the strategy is named as an unnamed one.
    const auto third = AllStrategies().CreateNew("Strategy");
    EXPECT_EQ(Dialogs.Messages(), QStringList({"Name is already in use."}));
    EXPECT_EQ(third->Name(), QStringLiteral("Strategy2"));
}

TEST_F(StrategyObject, StrategiesAreObjectsOfTheRegistry)
{
    const auto trend = AllStrategies().CreateNew("Trend");
    EXPECT_EQ(GetObjectFromPath("Strategy.Trend"), trend.get());
    EXPECT_EQ(GetCollectionForClass("Strategy"), &AllStrategies());
    EXPECT_EQ(GetObjectPath(trend.get()), QStringLiteral("Strategy.Trend"));
}

TEST_F(StrategyObject, FollowItemsAreOfferedTheCurrentViewsStrategies)
{
    AllStrategies().CreateNew("Trend")->RecId = 4;
    AllStrategies().CreateNew("Swing")->RecId = 9;
    const QList<StrategyChoice> choices = Globals.StrategyCatalog->Strategies(CurrentView());
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[1].Name, QStringLiteral("Swing"));
    EXPECT_EQ(choices[1].RecId, 9);
    // A freshly made view has no strategies, so an empty list shows that the catalog goes by the
    // view it is given.
    EXPECT_TRUE(Globals.StrategyCatalog->Strategies(View()).isEmpty());
}
