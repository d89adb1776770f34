#include "strategy/tests/StrategyFixture.h"
#include "testing/WriteLockHolder.h"

#include "strategy/StrategySaveAs.h"

using namespace korvale;

class SaveAs : public korvale::testing::StrategyTest
{
protected:
    // The stored source "Trend": Start -> T1 -> P1, with settings and texts of its own.
    SaveAs()
    {
        const auto start = Drawn.Start();
        Drawn.Pass("T1", start, P1);
        Source = Make("Trend", Drawn);
        Source->SetDescription("Long only");
        Source->Tag = "tag";
        Source->EnabledImageKey = "On";
        Source->DisabledImageKey = "Off";
        Source->MinDuration = 3;
        Source->UseCovers = true;
        Source->SetStopStrategy(2);
        EXPECT_TRUE(Source->Save());
        StoredRows = Snapshot();
    }

    // Every row of the tables a strategy is written to.
    QList<QStringList> Snapshot()
    {
        QList<QStringList> rows;
        for (const char *table : {"Strategy", "Workflow", "Transition", "Place", "Arc"})
            rows += Rows(
                QStringLiteral("SELECT * FROM \"%1\" ORDER BY \"Id\"").arg(QLatin1String(table)));
        return rows;
    }
    QStringList NamesOf(qint32 workflowId, const char *table)
    {
        QStringList names;
        for (const QStringList &row :
             Rows(QStringLiteral("SELECT \"Name\" FROM \"%1\" WHERE \"WorkflowId\" = ? ORDER BY "
                                 "\"Name\"")
                      .arg(QLatin1String(table)),
                  {workflowId}))
            names << row.value(0);
        return names;
    }

    // The copy was not made and the source keeps its net, changed, with the ids of its rows.
    void ExpectNoCopy(const std::shared_ptr<plxr::Workflow> &net, qint32 netId, qint32 t1)
    {
        EXPECT_EQ(Snapshot(), StoredRows);
        EXPECT_EQ(Source->Workflow(), net);
        EXPECT_EQ(net->RecId, netId);
        EXPECT_EQ(net->Transitions.Item(1)->RecId, t1);
        EXPECT_TRUE(Source->Dirty());
        EXPECT_FALSE(AllStrategies().Item("Copy"));
    }

    korvale::testing::Net Drawn{Library};
    const std::shared_ptr<plxr::Place> P1 = Drawn.Place("P1");
    std::shared_ptr<Strategy> Source;
    QList<QStringList> StoredRows;
};

TEST_F(SaveAs, CopyTakesTheEditedNetAsNewRowsAndTheSourceIsReadAgain)
{
    // An edit of the net not yet saved: a second transition.
    const auto edited = Source->Workflow();
    Drawn.In(P1, Drawn.Transition("T2"));
    edited->SetDirty(true);

    const auto copy = SaveStrategyAs("Copy", *Source);
    ASSERT_TRUE(copy) << Dialogs.Messages().join('|').toStdString();
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());

    // The copy: stored, with the net object that was edited, every part in rows of its own.
    EXPECT_EQ(AllStrategies().Item("Copy"), copy);
    EXPECT_EQ(copy->Workflow(), edited);
    EXPECT_NE(copy->RecId, Source->RecId);
    EXPECT_NE(copy->WorkflowId, Source->WorkflowId);
    EXPECT_EQ(copy->WorkflowId, edited->RecId);
    EXPECT_FALSE(copy->Dirty());
    EXPECT_EQ(NamesOf(copy->WorkflowId, "Transition"), QStringList({"T1", "T2"}));
    EXPECT_EQ(NamesOf(copy->WorkflowId, "Place"), QStringList({"P1", "Start"}));
    for (const auto &entry : edited->Transitions)
        EXPECT_EQ(Rows("SELECT \"WorkflowId\" FROM \"Transition\" WHERE \"Id\" = ?",
                       {entry.value->RecId}),
                  (QList<QStringList>{{QString::number(copy->WorkflowId)}}));
    // Its texts are the source's, its back-test settings those of a new strategy.
    EXPECT_EQ(copy->Description(), QStringLiteral("Long only"));
    EXPECT_EQ(copy->Tag, QStringLiteral("tag"));
    EXPECT_EQ(copy->EnabledImageKey, QStringLiteral("On"));
    EXPECT_EQ(copy->DisabledImageKey, QStringLiteral("Off"));
    EXPECT_EQ(copy->MinDuration, 0);
    EXPECT_FALSE(copy->UseCovers);
    EXPECT_EQ(copy->StopStrategy(), 0);
    EXPECT_TRUE(copy->IgnoreFirst);

    // The source: its rows as they were, and a net read from them, without the edit.
    const QList<QStringList> after = Snapshot();
    for (const QStringList &row : StoredRows)
        EXPECT_TRUE(after.contains(row)) << row.join('|').toStdString();
    EXPECT_EQ(NamesOf(Source->WorkflowId, "Transition"), QStringList({"T1"}));
    ASSERT_TRUE(Source->Workflow());
    EXPECT_NE(Source->Workflow(), edited);
    EXPECT_EQ(Source->Workflow()->Transitions.Count(), 1);
    EXPECT_FALSE(Source->Dirty());
}

TEST_F(SaveAs, RefusedNamesCreateNothing)
{
    AllStrategies().CreateNew("Swing");
    const std::pair<const char *, const char *> cases[] = {{"", "Invalid name."},
                                                           {"Trend", "Name is already in use."},
                                                           {"Swing", "Name is already in use."},
                                                           {"swing", "Name is already in use."}};
    for (const auto &[name, message] : cases) {
        Dialogs.Prompts.clear();
        EXPECT_FALSE(SaveStrategyAs(QString::fromLatin1(name), *Source)) << name;
        EXPECT_EQ(Dialogs.Messages(), QStringList{message}) << name;
    }
    EXPECT_EQ(AllStrategies().Count(), 2);
    EXPECT_EQ(Snapshot(), StoredRows);
}

TEST_F(SaveAs, FailedSaveLeavesTheSourceWithItsNet)
{
    // A row of the copy's name written elsewhere makes the copy's save fail.
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Strategy\" (\"ViewId\", \"Name\") VALUES (0, 'Copy')"),
              0);
    StoredRows = Snapshot();
    const auto net = Source->Workflow();
    const qint32 netId = net->RecId;
    const qint32 t1 = net->Transitions.Item(1)->RecId;
    net->SetDirty(true);

    EXPECT_FALSE(SaveStrategyAs("Copy", *Source));
    EXPECT_EQ(Dialogs.Messages().size(), 1);
    ExpectNoCopy(net, netId, t1);

    // The source still saves onto its own rows.
    ASSERT_TRUE(Source->Save());
    EXPECT_EQ(Source->Workflow()->RecId, netId);
}

class BusySaveAs : public korvale::testing::ShortBusyWait, public SaveAs
{
};

// Another program holding the database's write lock past the wait: no copy is made, one
// message names it, and the source keeps its net with its edits and ids; afterwards the copy is
// made.
TEST_F(BusySaveAs, ACopyThatCanNotGetTheDatabaseIsNotMade)
{
    const auto net = Source->Workflow();
    const qint32 netId = net->RecId;
    const qint32 t1 = net->Transitions.Item(1)->RecId;
    net->SetDirty(true);
    {
        korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        EXPECT_FALSE(SaveStrategyAs("Copy", *Source));
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList{korvale::testing::BusyMessage("The strategy Copy was not saved")});
        ExpectNoCopy(net, netId, t1);
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    const auto copy = SaveStrategyAs("Copy", *Source);
    ASSERT_TRUE(copy);
    EXPECT_EQ(AllStrategies().Item("Copy"), copy);
    EXPECT_NE(copy->WorkflowId, netId);
    EXPECT_EQ(Dialogs.Messages().size(), 1);
}
