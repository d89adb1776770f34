// Deletes that another program's write refuses, however the person asks for them: the object
// stays selected on the chart, the window's current object and the property grid's subject,
// its values shown as before, as after a refused edit; once the other program has finished,
// the Delete key deletes it and the grid lets go of it.
#include "workbench/tests/MainWindowFixture.h"

#include "annotations/Note.h"
#include "annotations/TrendLine.h"
#include "chart/ChartWidget.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/PropertyGrid.h"
#include "platform/CanvasWidget.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/model/Portfolios.h"
#include "testing/WriteLockHolder.h"
#include "workbench/ChartTrades.h"
#include "workbench/MainClientArea.h"

#include <QTest>
#include <functional>

namespace korvale::testing {
namespace {

class RefusedDeleteWindow : public ShortBusyWait, public MainWindowTest
{
protected:
    // IBM charted with its line "Up", its note "Earnings" of 1/5/2024 and, in the current
    // portfolio Growth, a buy of 100 at 10 on 1/3/2024, all marked on the price pane.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Follow(QStringLiteral("IBM"), 30);
        StoreRisingLine();
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Note\" (\"FollowItemId\", \"NoteDate\", "
                                  "\"Note\") VALUES (1, '2024-01-05', 'Earnings')"),
                  0);
        ASSERT_EQ(Db().ExecuteSQL(
                      "INSERT INTO \"Portfolio\" (\"UserId\", \"Name\") VALUES (1, 'Growth')"),
                  0);
        ASSERT_TRUE(Start());
        Main->SetSymbol(QStringLiteral("IBM"));
        ASSERT_TRUE(Main->Commands().Trigger("mnuStdViewNotes"));
        const std::shared_ptr<Portfolio> growth =
            G().Portfolios->Item("Growth")->shared_from_this();
        Main->SetPortfolio(growth);
        Main->chart().State.ViewTrades = true;
        auto buy = std::make_shared<Transaction>();
        buy->Symbol = QStringLiteral("IBM");
        buy->TransDate = QDate(2024, 1, 3);
        buy->Units = 100;
        buy->TransPrice = 10;
        buy->PortfolioId = growth->RecId;
        growth->TransactionsLoaded = true;
        growth->InsertTransaction(buy);
        growth->RecalcPositions();
        ASSERT_TRUE(growth->Save());
        Main->DrawTrades();
        ASSERT_EQ(Main->Trades().Trades().size(), 1u);
        Settle();
    }

    CanvasWidget *PricePane() const
    {
        return Main->Controls().ChartPage->PaneWidget(Main->chart().PriceChart());
    }

    // The grid's rows as "name=value".
    QStringList Grid() const
    {
        QStringList rows;
        for (const auto &entry : Main->Controls().ctlProperties->Items())
            rows << entry.key + "=" + entry.value->Value.toString();
        return rows;
    }

    // One way of asking for the delete: the command, the answer it is given, what it asks.
    struct Way
    {
        const char *Name;
        std::function<void()> Ask;
        int Answer;
        QStringList Questions;
    };

    Way DeleteKey(const QStringList &questions, int answer = MsgBox::Yes)
    {
        return {"the Delete key on the price pane",
                [this] { QTest::keyClick(PricePane(), Qt::Key_Delete); }, answer, questions};
    }
    Way Command(const char *name, const QStringList &questions, int answer)
    {
        return {name, [this, name] { Main->Commands().Trigger(QString::fromLatin1(name)); }, answer,
                questions};
    }

    // Selects the object (`select`), then asks for its delete every way while another
    // program holds the write lock: each says `notDone` after its questions, and `selected`
    // (the object is the chart's selection and the current object) holds on; the grid shows
    // what it showed. Once the other program has finished, the first way deletes the object:
    // the rows `rows` selects change and the grid is empty.
    void RefusedEveryWay(const std::function<void()> &select, const std::vector<Way> &ways,
                         const QString &notDone, const std::function<bool()> &selected,
                         const QString &rows)
    {
        select();
        Settle();
        ASSERT_TRUE(selected());
        const QStringList shown = Grid();
        ASSERT_FALSE(shown.isEmpty());
        const QList<QStringList> stored = Rows(rows);
        {
            WriteLockHolder other(Db().CurrentCatalog());
            ASSERT_TRUE(other.Held()) << other.Output();
            for (const Way &way : ways) {
                SCOPED_TRACE(way.Name);
                Dialogs.Prompts.clear();
                Dialogs.Answer(way.Answer);
                way.Ask();
                Settle();
                EXPECT_EQ(Dialogs.Messages(), way.Questions + QStringList{BusyMessage(notDone)});
                EXPECT_TRUE(selected());
                EXPECT_EQ(Grid(), shown);
            }
            ASSERT_TRUE(other.Release()) << other.Output();
        }
        EXPECT_EQ(Rows(rows), stored);
        Dialogs.Prompts.clear();
        Dialogs.Answer(ways.front().Answer);
        ways.front().Ask();
        Settle();
        EXPECT_EQ(Dialogs.Messages(), ways.front().Questions);
        EXPECT_FALSE(selected());
        EXPECT_EQ(Grid(), QStringList());
        EXPECT_NE(Rows(rows), stored);
    }
};

TEST_F(RefusedDeleteWindow, ALineWhoseDeleteIsRefusedStaysInTheGrid)
{
    const std::shared_ptr<TrendLine> line = Main->ChartTrendlines()->Item(1);
    const QStringList question{"Are you sure you want to delete Trendline Up?"};
    RefusedEveryWay(
        [&] {
            Main->SetSelectedLine(line);
            Settle();
            // Every row but the slope, which is measured on the pane.
            const QStringList shown = Grid();
            EXPECT_EQ(shown.mid(0, 10),
                      (QStringList{"Name=Up", "LineType=0", "TrendTerm=0", "TradeSetup=0",
                                   "AutoFit=false", "AutoExtend=false", "Active=false", "Color=255",
                                   "LineStyle=1", "LineWeight=2"}));
            EXPECT_EQ(shown.mid(11),
                      (QStringList{"LengthX=5", "Y1=100.00", "Y2=120.00", "Y%=20.%", "Tag="}));
        },
        {DeleteKey({}), Command("mnuStdEditDelete", question, MsgBox::OK),
         Command("mnuTrendlineDelete", question, MsgBox::OK)},
        "The trend line Up was not deleted",
        [&] {
            return Main->SelectedLine() == line && Main->CurrentObject() == line.get() &&
                   Main->ChartTrendlines()->Count() == 1;
        },
        "SELECT \"Name\" FROM \"TrendLine\"");
}

TEST_F(RefusedDeleteWindow, ANoteWhoseDeleteIsRefusedStaysInTheGrid)
{
    const std::shared_ptr<Note> note = Main->NoteList()->Item(1);
    const QStringList question{"Are you sure you want delete the selected note?"};
    RefusedEveryWay(
        [&] {
            Main->NoteImage_Click(note->Key());
            Settle();
            EXPECT_EQ(Grid(), (QStringList{"NoteDate=2024-01-05", "Text=Earnings"}));
        },
        {DeleteKey(question), Command("mnuStdEditDelete", question, MsgBox::Yes),
         Command("mnuNotesDelete", question, MsgBox::Yes)},
        "The note of IBM for 1/5/2024 was not deleted",
        [&] {
            return Main->SelectedNote() == note && Main->CurrentObject() == note.get() &&
                   Main->NoteList()->Count() == 1;
        },
        "SELECT \"Note\" FROM \"Note\"");
}

TEST_F(RefusedDeleteWindow, ATradeWhoseDeleteIsRefusedStaysInTheGrid)
{
    const std::shared_ptr<Transaction> buy = Main->Trades().Trades().front();
    const QStringList question{"Are you sure you want to delete the selected trade?"};
    RefusedEveryWay(
        [&] {
            Main->Trades().Click(buy->Key);
            Settle();
            EXPECT_EQ(Grid().mid(0, 5),
                      (QStringList{"Symbol=IBM", "TransDate=2024-01-03", "TransType=Buy",
                                   "Units=100", "TransPrice=10"}));
        },
        {DeleteKey(question),
         Command("mnuStdEditDelete",
                 {"Are you sure you want to delete Transaction " + buy->Key + "?"}, MsgBox::OK),
         Command("mnuTradesDelete", question, MsgBox::Yes)},
        "The trade of IBM on 1/3/2024 was not deleted",
        [&] {
            const QObject *current = Main->CurrentObject();
            return Main->Trades().SelectedTrade() == buy && current &&
                   current->property("Key").toString() == buy->Key;
        },
        "SELECT \"Symbol\" FROM \"Transaction\"");
}

} // namespace
} // namespace korvale::testing
