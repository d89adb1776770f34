#include "strategy/tests/StrategyFixture.h"
#include "testing/WriteLockHolder.h"

#include "workflow/model/PLXRDB.h"

#include <functional>

using namespace korvale;

class StrategyStore : public korvale::testing::StrategyTest
{
protected:
    StrategyStore() { AllStrategies().ViewId = 3; }

    // A strategy of the current view with a net Start -> T1 -> P1.
    std::shared_ptr<Strategy> WithNet(const QString &name)
    {
        korvale::testing::Net net(Library);
        const auto start = net.Start();
        net.Pass(QStringLiteral("T1"), start, net.Place(QStringLiteral("P1")));
        return Make(name, net);
    }
    std::shared_ptr<Strategy> Stored(const QString &name)
    {
        const auto strategy = WithNet(name);
        EXPECT_TRUE(strategy->Save()) << Dialogs.Messages().join('|').toStdString();
        return strategy;
    }
    // The stored strategies of view 3, read into a collection of their own.
    std::shared_ptr<Strategies> ReadBack()
    {
        auto read = std::make_shared<Strategies>();
        read->ViewId = 3;
        read->Read();
        return read;
    }
    QString Count(const char *table)
    {
        return Rows(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table)))
            .value(0)
            .value(0);
    }
};

TEST_F(StrategyStore, FirstSaveWritesTheRowAndTheNet)
{
    const auto trend = Stored("Trend");

    ASSERT_NE(trend->RecId, 0);
    ASSERT_NE(trend->WorkflowId, 0);
    EXPECT_EQ(trend->WorkflowId, trend->Workflow()->RecId);
    EXPECT_EQ(Rows("SELECT \"Id\", \"ViewId\", \"Name\", \"WorkflowId\" FROM \"Strategy\""),
              (QList<QStringList>{{QString::number(trend->RecId), "3", "Trend",
                                   QString::number(trend->WorkflowId)}}));
    EXPECT_EQ(Rows("SELECT \"Id\" FROM \"Workflow\""),
              (QList<QStringList>{{QString::number(trend->WorkflowId)}}));
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Transition\""), (QList<QStringList>{{"T1"}}));
    EXPECT_FALSE(trend->Dirty());
    EXPECT_FALSE(trend->Workflow()->Dirty());

    // A later save rewrites the same rows.
    const qint32 recId = trend->RecId;
    const qint32 workflowId = trend->WorkflowId;
    trend->SetDescription("Long only");
    trend->SetDirty(true);
    ASSERT_TRUE(trend->Save());
    EXPECT_EQ(trend->RecId, recId);
    EXPECT_EQ(trend->WorkflowId, workflowId);
    EXPECT_EQ(Rows("SELECT \"Id\", \"Description\" FROM \"Strategy\""),
              (QList<QStringList>{{QString::number(recId), "Long only"}}));
    EXPECT_EQ(Count("Workflow"), QStringLiteral("1"));
}

TEST_F(StrategyStore, RowsReadBackInNameOrderWithoutTheirNets)
{
    const auto quote = Stored("O'Neil");
    quote->SetDescription("Cup; handle");
    quote->MinDuration = 2;
    quote->SetStopStrategy(3);
    quote->SetTradeExecution(1);
    quote->StopReversal = true;
    quote->UseCovers = true;
    quote->SetStopLimit(2.5f);
    quote->IgnoreFirst = false;
    quote->Tag = "x";
    quote->SetDirty(true);
    ASSERT_TRUE(quote->Save());
    // A row written elsewhere, with Nulls where they are allowed and defaults elsewhere.
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Strategy\" (\"ViewId\", \"Name\") VALUES (3, 'bare')"),
              0);
    Stored("Alpha");

    const auto read = ReadBack();
    QStringList names;
    for (const auto &entry : *read)
        names << entry.value->Name();
    EXPECT_EQ(names, QStringList({"Alpha", "bare", "O'Neil"}));

    const Strategy &back = *read->Item("O'Neil");
    EXPECT_EQ(back.RecId, quote->RecId);
    EXPECT_EQ(back.ViewId, 3);
    EXPECT_EQ(back.WorkflowId, quote->WorkflowId);
    EXPECT_EQ(back.Description(), QStringLiteral("Cup; handle"));
    EXPECT_EQ(back.MinDuration, 2);
    EXPECT_EQ(back.StopStrategy(), 3);
    EXPECT_EQ(back.TradeExecution(), 1);
    EXPECT_TRUE(back.StopReversal);
    EXPECT_TRUE(back.UseCovers);
    EXPECT_EQ(back.StopLimit(), 2.5f);
    EXPECT_FALSE(back.IgnoreFirst);
    EXPECT_EQ(back.Tag, QStringLiteral("x"));
    EXPECT_FALSE(back.Loaded());
    EXPECT_FALSE(back.Workflow());
    EXPECT_FALSE(back.Dirty());

    const Strategy &bare = *read->Item("bare");
    EXPECT_EQ(bare.Tag, QString());
    EXPECT_EQ(bare.Description(), QString());
    EXPECT_EQ(bare.WorkflowId, 0);
    EXPECT_EQ(bare.MinDuration, 0);
    EXPECT_TRUE(bare.IgnoreFirst);
}

TEST_F(StrategyStore, NetIsReadOnDemand)
{
    const auto trend = Stored("Trend");
    const auto back = ReadBack()->Item("Trend");
    back->Load();
    EXPECT_TRUE(back->Loaded());
    ASSERT_TRUE(back->Workflow());
    EXPECT_EQ(back->Workflow()->RecId, trend->WorkflowId);
    EXPECT_EQ(back->Workflow()->Transitions.Item(1)->Name(), QStringLiteral("T1"));

    // Without a net, or with its row gone: read, and no net.
    const auto bare = AllStrategies().CreateNew("Bare");
    ASSERT_TRUE(bare->Save());
    EXPECT_EQ(bare->WorkflowId, 0);
    bare->Load();
    EXPECT_TRUE(bare->Loaded());
    EXPECT_FALSE(bare->Workflow());
}

TEST_F(StrategyStore, FailedSaveWritesNothingAndKeepsTheStrategyChanged)
{
    // The view already has a row of that name, written elsewhere.
    ASSERT_EQ(
        Db().ExecuteSQL("INSERT INTO \"Strategy\" (\"ViewId\", \"Name\") VALUES (3, 'Trend')"), 0);
    const auto trend = WithNet("Trend");
    trend->SetDirty(true);

    EXPECT_FALSE(trend->Save());
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_TRUE(Dialogs.Messages().at(0).contains("UNIQUE"))
        << Dialogs.Messages().at(0).toStdString();
    EXPECT_EQ(trend->RecId, 0);
    EXPECT_EQ(trend->WorkflowId, 0);
    EXPECT_EQ(trend->Workflow()->RecId, 0);
    EXPECT_TRUE(trend->Dirty());
    EXPECT_EQ(Count("Strategy"), QStringLiteral("1"));
    EXPECT_EQ(Count("Workflow"), QStringLiteral("0"));
    EXPECT_EQ(Count("Transition"), QStringLiteral("0"));
}

TEST_F(StrategyStore, StrategyInUseIsNotDeleted)
{
    const auto trend = Stored("Trend");
    const QString id = QString::number(trend->RecId);
    const QString refused =
        "Trend can not be deleted because it is being used in one or more views.";
    struct Use
    {
        const char *what;
        std::function<void()> take, give;
    };
    const Use uses[] = {
        {"the current view", [&] { CurrentView().StrategyId = trend->RecId; },
         [&] { CurrentView().StrategyId = 0; }},
        {"a stored view",
         [&] {
             Db().ExecuteSQL("INSERT INTO \"View\" (\"Name\", \"StrategyId\") VALUES ('V', ?)",
                             {trend->RecId});
         },
         [&] { Db().ExecuteSQL("DELETE FROM \"View\""); }},
        {"a follow item",
         [&] {
             Db().ExecuteSQL("INSERT INTO \"FollowItem\" (\"PrefStrategyId\") VALUES (?)",
                             {trend->RecId});
         },
         [&] { Db().ExecuteSQL("DELETE FROM \"FollowItem\""); }},
    };
    for (const Use &use : uses) {
        use.take();
        Dialogs.Prompts.clear();
        EXPECT_FALSE(trend->Delete()) << use.what;
        EXPECT_EQ(Dialogs.Messages(), QStringList{refused}) << use.what;
        EXPECT_EQ(Rows("SELECT \"Id\" FROM \"Strategy\""), (QList<QStringList>{{id}})) << use.what;
        EXPECT_EQ(Count("Workflow"), QStringLiteral("1")) << use.what;
        use.give();
    }
}

TEST_F(StrategyStore, DeleteRemovesTheRowAndTheNetLoadedOrNot)
{
    Stored("Trend");
    const auto other = Stored("Other");
    const auto unloaded = ReadBack()->Item("Trend");
    ASSERT_FALSE(unloaded->Loaded());

    EXPECT_TRUE(unloaded->Delete());
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Strategy\""), (QList<QStringList>{{"Other"}}));
    EXPECT_EQ(Rows("SELECT \"Id\" FROM \"Workflow\""),
              (QList<QStringList>{{QString::number(other->WorkflowId)}}));
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Transition\""), (QList<QStringList>{{"T1"}}));
}

TEST_F(StrategyStore, CollectionSavesItsChangedStrategies)
{
    const auto trend = WithNet("Trend");
    const auto swing = AllStrategies().CreateNew("Swing");
    // A strategy counts as changed when only its net is.
    trend->SetDirty(false);
    trend->Workflow()->SetDirty(true);
    ASSERT_TRUE(trend->Dirty());
    ASSERT_FALSE(swing->Dirty());

    // Asked, No leaves it changed and unwritten.
    Dialogs.Answer(MsgBox::No);
    EXPECT_TRUE(AllStrategies().Save(true));
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts.at(0).text,
              QStringLiteral("Strategy Trend has changed.  Do you want to save the changes?"));
    EXPECT_EQ(Dialogs.Prompts.at(0).style, MsgBox::YesNo);
    EXPECT_TRUE(trend->Dirty());
    EXPECT_EQ(Count("Strategy"), QStringLiteral("0"));

    // Without asking, every changed one is written.
    Dialogs.Prompts.clear();
    swing->SetDirty(true);
    EXPECT_TRUE(AllStrategies().Save());
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Strategy\" ORDER BY \"Name\""),
              (QList<QStringList>{{"Swing"}, {"Trend"}}));
    EXPECT_FALSE(trend->Dirty());
    EXPECT_FALSE(swing->Dirty());
}

TEST_F(StrategyStore, StrategiesAreReadSavedAndDeletedWithTheirView)
{
    // The strategies of the current view, new like the view, are saved with it.
    const auto trend = WithNet("Trend");
    ASSERT_TRUE(CurrentView().Save()) << Dialogs.Messages().join('|').toStdString();
    const QString viewId = QString::number(CurrentView().RecId);
    EXPECT_EQ(Rows("SELECT \"ViewId\", \"Name\" FROM \"Strategy\""),
              (QList<QStringList>{{viewId, "Trend"}}));
    EXPECT_EQ(trend->ViewId, CurrentView().RecId);

    // Reading another view saves the changes first, then holds that view's strategies.
    trend->Tag = "changed";
    trend->SetDirty(true);
    auto other = std::make_shared<View>();
    other->RecId = 77;
    ASSERT_EQ(
        Db().ExecuteSQL("INSERT INTO \"Strategy\" (\"ViewId\", \"Name\") VALUES (77, 'Other')"), 0);
    Globals.Selected().SetView(other);
    other->Read();
    EXPECT_EQ(Rows("SELECT \"Tag\" FROM \"Strategy\" WHERE \"Name\" = 'Trend'"),
              (QList<QStringList>{{"changed"}}));
    ASSERT_EQ(AllStrategies().Count(), 1);
    EXPECT_EQ(AllStrategies().Item(1)->Name(), QStringLiteral("Other"));

    // The first view's delete takes its strategies and their nets.
    auto first = std::make_shared<View>();
    first->RecId = viewId.toInt();
    ASSERT_TRUE(first->Delete());
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Strategy\""), (QList<QStringList>{{"Other"}}));
    EXPECT_EQ(Count("Workflow"), QStringLiteral("0"));
}

class BusyStrategyStore : public korvale::testing::ShortBusyWait, public StrategyStore
{
};

// Another program holding the database's write lock past the wait: the strategy is neither
// saved (its net included) nor deleted, one message each names it, and its ids, net and Dirty
// stay; once the other program has finished, the same calls work.
TEST_F(BusyStrategyStore, AStrategyThatCanNotGetTheDatabaseStaysAsItWas)
{
    using korvale::testing::BusyMessage;
    const auto trend = Stored("Trend");
    const qint32 recId = trend->RecId;
    const qint32 workflowId = trend->WorkflowId;
    trend->SetDescription("Long only");
    trend->SetDirty(true);
    const auto swing = WithNet("Swing");
    swing->SetDirty(true);
    const QList<QStringList> rows = Rows("SELECT \"Name\", \"Description\" FROM \"Strategy\"");
    {
        korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        EXPECT_FALSE(swing->Save());
        EXPECT_FALSE(trend->Save());
        EXPECT_FALSE(trend->Delete());
        EXPECT_FALSE(AllStrategies().Save());
        EXPECT_EQ(Dialogs.Messages(),
                  (QStringList{BusyMessage("The strategy Swing was not saved"),
                               BusyMessage("The strategy Trend was not saved"),
                               BusyMessage("The strategy Trend was not deleted"),
                               BusyMessage("The strategies Trend, Swing were not saved")}));
        EXPECT_EQ(Dialogs.Prompts.last().style, MsgBox::Exclamation);
        EXPECT_EQ(swing->RecId, 0);
        EXPECT_EQ(swing->WorkflowId, 0);
        EXPECT_EQ(swing->Workflow()->RecId, 0);
        EXPECT_TRUE(swing->Dirty());
        EXPECT_EQ(trend->RecId, recId);
        EXPECT_EQ(trend->WorkflowId, workflowId);
        EXPECT_TRUE(trend->Dirty());
        EXPECT_EQ(Rows("SELECT \"Name\", \"Description\" FROM \"Strategy\""), rows);
        EXPECT_EQ(Count("Workflow"), QStringLiteral("1"));
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    EXPECT_TRUE(AllStrategies().Save());
    EXPECT_FALSE(swing->Dirty());
    EXPECT_EQ(Rows("SELECT \"Name\", \"Description\" FROM \"Strategy\" ORDER BY \"Id\""),
              (QList<QStringList>{{"Trend", "Long only"}, {"Swing", "<null>"}}));
    EXPECT_TRUE(trend->Delete());
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Strategy\""), (QList<QStringList>{{"Swing"}}));
    EXPECT_EQ(Count("Workflow"), QStringLiteral("1"));
    EXPECT_EQ(Dialogs.Messages().size(), 4);
}
