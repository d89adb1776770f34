/*
 * Drives the real main window through its menu commands and checks the portfolio trades it marks
 * on the price pane, values and deletes. A test seeds the database, starts the window with the
 * portfolio Growth, books trades in the model or through the entry form, triggers a command, then
 * compares markers, objects in memory and stored rows, which have to agree. A zero timer, set
 * before the command, answers an entry form; the fixture's dialogs record and answer message
 * boxes. The second fixture runs commands while another program holds the write lock: a refused
 * write must lose nothing, and a later attempt must succeed.
 */
#include "workbench/tests/MainWindowFixture.h"

#include "core/ObjectPaths.h"
#include "core/PropertyEditors.h"
#include "portfolio/tests/PortfolioFixture.h"
#include "workbench/Explorer.h"
#include "workbench/StatusPanels.h"

#include "annotations/FollowList.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/PropertyGrid.h"
#include "market/PriceSeries.h"
#include "platform/Canvas.h"
#include "portfolio/TradeMarks.h"
#include "portfolio/forms/PortfolioForm.h"
#include "portfolio/forms/TransactionForm.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/model/Portfolios.h"
#include "workbench/ChartTrades.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainStatusBar.h"
#include "workbench/ObjectHost.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

// The chart window's Portfolio menu and the trades it marks on the price pane.

using namespace korvale;

namespace {

// start() has to run first, because trade() and the tests use the growth pointer it fills. start()
// and trade() return void, as the ASSERT macros of GoogleTest require; a helper that returns a
// value has to make do with EXPECT.
class ChartTradesTest : public korvale::testing::MainWindowTest
{
protected:
    // The chart of AAA (BBB followed too) with the portfolio Growth current and its trades
    // shown.
    void start(bool isProtected = false)
    {
        // The symbols and the portfolio row are stored before Start(), because Growth is looked up
        // in the program's list as soon as the window is up.
        Follow("AAA", 30);
        Follow("BBB", 30);
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Portfolio\" (\"UserId\", \"Name\", "
                                  "\"Protected\") VALUES (1, 'Growth', ?)",
                                  {isProtected ? 1 : 0}),
                  0);
        ASSERT_TRUE(Start());
        Main->SetSymbol("AAA");
        // Takes a share in the ownership, so the tests can still inspect the portfolio after a
        // command has let go of its own reference.
        growth = G().Portfolios->Item("Growth")->shared_from_this();
        Main->SetPortfolio(growth);
        // DrawTrades() marks trades only while this flag is set; with it off, the list of marked
        // trades is empty.
        Main->chart().State.ViewTrades = true;
    }

    // Gives the day's place in the series of the symbol now charted. SetCurrentPeriod() and
    // Prices->Item() take the same number, so a test can move to a bar and change its price with
    // one value.
    int periodOf(const QDate &day) const { return Current().PriceSeries()->Index(day); }

    // Books a trade in the model, without the entry form, and saves it. It draws nothing: a test
    // that looks at markers calls DrawTrades() afterwards. Fees, total, category and memo keep the
    // values of a new Transaction.
    void trade(const char *symbol, const QDate &day, qint32 type, float units, float price)
    {
        auto t = std::make_shared<Transaction>();
        t->Symbol = symbol;
        t->TransDate = day;
        t->TransType = type;
        t->Units = units;
        t->TransPrice = price;
        t->PortfolioId = growth->RecId;
        growth->TransactionsLoaded = true;
        growth->InsertTransaction(t);
        // Done before the save, so the portfolio is saved with positions that already count the
        // new trade.
        growth->RecalcPositions();
        ASSERT_TRUE(growth->Save());
    }

    // A buy of AAA and its sale, marked; the sale's key.
    QString markBuyAndSell()
    {
        start();
        trade("AAA", QDate(2024, 1, 3), TransType::Buy, 100, 10);
        trade("AAA", QDate(2024, 1, 5), TransType::Sell, 100, 12);
        Main->DrawTrades();
        // Both trades are of the charted symbol and come in the order they were booked, so index 1
        // is the sale.
        const auto &marked = Main->Trades().Trades();
        EXPECT_EQ(marked.size(), 2u);
        // EXPECT lets the test go on after a wrong count, so the size is checked again before
        // indexing; an empty key stands for failure.
        return marked.size() == 2 ? marked[1]->Key : QString();
    }

    // Reads the tooltips from the markers themselves, in the order of the marked trades. A trade
    // in the list that has no image on the chart is left out, so a missing marker shows up as a
    // missing text.
    QStringList tips() const
    {
        QStringList all;
        for (const auto &t : Main->Trades().Trades())
            if (const TradeMarker *marker = Main->Trades().Image(t->Key))
                all << marker->ToolTip;
        return all;
    }

    // Null until start() has run.
    std::shared_ptr<Portfolio> growth;
};

} // namespace

// The proposal comes from the settings and the current bar: an amount of 1000 at a price of 25
// gives 1000 / 25 = 40 units, with the default cost as the fee. The posted trade must then appear
// both as a marker and as a row dated by that bar.
TEST_F(ChartTradesTest, TradeProposesTheDefaultAmountAndMarksThePostedTrade)
{
    start();
    G().Settings.DefaultTransactionAmount = 1000;
    G().Settings.DefaultTransactionCost = 5;
    const int period = periodOf(QDate(2024, 1, 10));
    Main->SetCurrentPeriod(period);
    // Replaces the bar's generated price with a round one, so the units come out whole. It has to
    // happen before the command, which reads the price when it fills the form.
    Current().PriceSeries()->Prices->Item(period).AdjustedClose = 25;
    QString proposed;
    // Queued before the trigger, because the command does not return until the form is closed. The
    // timer fires while the form is open, reads the proposal and posts it.
    QTimer::singleShot(0, [&proposed] {
        TransactionForm &form = TransactionForm::Instance();
        proposed = form.cboTransactionType->currentText() + " " + form.tbxUnits->text() + " @ " +
                   form.tbxPrice->text() + " fees " + form.tbxCommission->text();
        form.btnOkay->click();
    });
    Main->Commands().Trigger("mnuStdPortfolioTrade");
    EXPECT_EQ(proposed, "Buy 40 @ 25 fees 5");
    EXPECT_EQ(tips(), QStringList{"Buy 40 @ 25"});
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"TransDate\", \"Units\" FROM \"Transaction\""),
              (QList<QStringList>{{"AAA", "2024-01-10", "40"}}));
}

// With a price of 0 there is nothing to divide the default amount by, so the command warns and
// proposes 0 units instead. The form still opens, and cancelling it books nothing.
TEST_F(ChartTradesTest, TradeAtABarWithoutPriceWarnsAndProposesNoUnits)
{
    start();
    G().Settings.DefaultTransactionAmount = 1000;
    const int period = periodOf(QDate(2024, 1, 10));
    Main->SetCurrentPeriod(period);
    Current().PriceSeries()->Prices->Item(period).AdjustedClose = 0;
    QString units;
    QTimer::singleShot(0, [&units] {
        units = TransactionForm::Instance().tbxUnits->text();
        TransactionForm::Instance().btnCancel->click();
    });
    Main->Commands().Trigger("mnuStdPortfolioTrade");
    EXPECT_EQ(units, "0");
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"The bar of 1/10/2024 has no price: no units are proposed for the "
                          "default amount."});
    EXPECT_TRUE(growth->Transactions.IsEmpty());
}

// A chart without prices has no bar to trade at: the command says so, and nothing is traded.
TEST_F(ChartTradesTest, TradeOnAChartWithoutPricesSaysSo)
{
    Follow("CCC", 0);
    start();
    Main->SetSymbol("CCC");
    // Charting a symbol without prices may already have raised messages, so the ones so far are
    // counted and only those added by the command are compared.
    const QStringList before = Dialogs.Messages();
    Main->Commands().Trigger("mnuStdPortfolioTrade");
    EXPECT_EQ(Dialogs.Messages().mid(before.size()),
              QStringList{"The chart shows no bar to trade at: its symbol has no prices."});
    EXPECT_TRUE(growth->Transactions.IsEmpty());
}

// Four trades are booked and two get a marker: the dividend is neither a buy nor a sale, and the
// BBB trade belongs to another symbol. The price 25.5 also shows that a fraction is kept in the
// tooltip while 10 is written without decimals.
TEST_F(ChartTradesTest, OnlyBuysAndSellsOfTheChartsSymbolAreMarked)
{
    start();
    trade("AAA", QDate(2024, 1, 3), TransType::Buy, 100, 10);
    trade("AAA", QDate(2024, 1, 4), TransType::Dividend, 0, 0);
    trade("AAA", QDate(2024, 1, 5), TransType::Sell, 100, 25.5f);
    trade("BBB", QDate(2024, 1, 5), TransType::Buy, 10, 10);
    Main->Trades().Refresh();
    Main->DrawTrades();
    EXPECT_EQ(tips(), (QStringList{"Buy 100 @ 10", "Sell 100 @ 25.5"}));
    // Turning the flag off takes effect at the next draw, which must empty the list and also take
    // the images off the price pane. The lookup of the first image under the shared name proves
    // the second part.
    Main->chart().State.ViewTrades = false;
    Main->DrawTrades();
    EXPECT_TRUE(Main->Trades().Trades().empty());
    EXPECT_EQ(Main->chart().PriceChart()->Item(ChartTrades::ImageName, 1), nullptr);
}

// Refuses the question once, then accepts it. The marker, the stored transaction and the stored
// position are checked separately, because a deletion has to reach them all.
TEST_F(ChartTradesTest, DeletingAMarkedTradeAsksAndSavesTheSymbolsPositions)
{
    const QString sellKey = markBuyAndSell();
    Main->Trades().Click(sellKey);
    // The answer serves one question. The second deletion sets none and still goes through, so an
    // unanswered question counts as agreed.
    Dialogs.Answer(MsgBox::No);
    Main->Commands().Trigger("mnuTradesDelete");
    EXPECT_EQ(Main->Trades().Trades().size(), 2u);

    // Selects the sale again, so the test does not depend on the selection surviving the refused
    // deletion.
    Main->Trades().Click(sellKey);
    Main->Commands().Trigger("mnuTradesDelete");
    EXPECT_EQ(Dialogs.Prompts.last().text, "Are you sure you want to delete the selected trade?");
    EXPECT_EQ(tips(), QStringList{"Buy 100 @ 10"});
    EXPECT_EQ(Rows("SELECT \"TransType\" FROM \"Transaction\""), QList<QStringList>{{"0"}});
    // The buy of 100 and the sale of 100 had closed the position. Without the sale, the
    // recalculated position is open again with the 100 units bought.
    EXPECT_EQ(Rows("SELECT \"Status\", \"Units\" FROM \"Position\""),
              (QList<QStringList>{{"Open", "100"}}));
}

// A click makes the trade the window's current object: named in the status bar, shown in the
// grid, what Open edits, and what Edit > Delete removes, from its portfolio too.
TEST_F(ChartTradesTest, AClickedTradeIsCurrentOpensInTheEntryWindowAndLeavesThePortfolioOnDelete)
{
    const QString sellKey = markBuyAndSell();
    Main->Controls().ctlProperties->show();
    Main->Trades().Click(sellKey);

    QObject *current = Main->CurrentObject();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->property("Class").toString(), "KRLA.Transaction.1");
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), sellKey);
    QStringList rows;
    // Flattens each grid entry to key, value and read-only mark, so a single comparison covers the
    // entries, their order, their text and whether they can be edited.
    for (const auto &entry : Main->Controls().ctlProperties->Items())
        rows << entry.key + "=" + entry.value->Value.toString() +
                    (entry.value->ReadOnly ? " (read-only)" : "");
    // Fees and total are 0 and category and memo are empty because trade() sets none of them.
    EXPECT_EQ(rows, QStringList({"Symbol=AAA (read-only)", "TransDate=2024-01-05 (read-only)",
                                 "TransType=Sell (read-only)", "Units=100 (read-only)",
                                 "TransPrice=12 (read-only)", "TransFees=0 (read-only)",
                                 "TransTotal=0 (read-only)", "TransCategory= (read-only)",
                                 "Memo= (read-only)"}));

    // Open edits it in the entry window, as a double click on its marker; the markers are
    // made anew after.
    QString edited;
    // Cancels the form, so opening the trade leaves it unchanged for the deletion that follows.
    QTimer::singleShot(0, [&edited] {
        TransactionForm &form = TransactionForm::Instance();
        edited = form.cboTransactionType->currentText() + " " + form.tbxUnits->text();
        form.btnCancel->click();
    });
    Main->Objects().OpenObject(current);
    EXPECT_EQ(edited, "Sell 100");

    // Here the refusal is Cancel, where the chart's own delete command was refused with No. The
    // portfolio must still hold both trades.
    Dialogs.Answer(MsgBox::Cancel);
    Main->Commands().Trigger("mnuStdEditDelete");
    EXPECT_EQ(Dialogs.Prompts.last().text,
              "Are you sure you want to delete Transaction " + sellKey + "?");
    EXPECT_EQ(growth->Transactions.Count(), 2);

    // The same command with no answer set is agreed to. The trade then leaves the portfolio and
    // the database, the current object is cleared so that nothing points to the deleted trade, and
    // Growth is reported as loaded.
    Main->Commands().Trigger("mnuStdEditDelete");
    EXPECT_EQ(Dialogs.Messages().last(), "Growth is loaded.");
    EXPECT_EQ(Main->CurrentObject(), nullptr);
    EXPECT_EQ(growth->Transactions.Count(), 1);
    EXPECT_EQ(tips(), QStringList{"Buy 100 @ 10"});
    EXPECT_EQ(Rows("SELECT \"TransType\" FROM \"Transaction\""), QList<QStringList>{{"0"}});
    EXPECT_EQ(Rows("SELECT \"Status\", \"Units\" FROM \"Position\""),
              (QList<QStringList>{{"Open", "100"}}));
}

// Checks the refusal, the question and both extents of clearing in turn. Clear removes the trades
// of the charted symbol AAA and leaves BBB, and Clear All then removes the rest.
TEST_F(ChartTradesTest, ClearAsksForTheSymbolAndNeverClearsAProtectedPortfolio)
{
    start(true);
    trade("AAA", QDate(2024, 1, 3), TransType::Buy, 100, 10);
    trade("BBB", QDate(2024, 1, 3), TransType::Buy, 100, 10);
    Main->Commands().Trigger("mnuStdPortfolioClear");
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"Then current portfolio is protected and cannot be cleared while "
                          "protected.  To unprotect the portfolio change it's Protected "
                          "property."});
    // Changed on the object alone and not saved: the command goes by the flag in memory.
    growth->Protected = false;
    Dialogs.Answer(MsgBox::No);
    Main->Commands().Trigger("mnuStdPortfolioClear");
    EXPECT_EQ(Dialogs.Prompts.last().text,
              "Are you sure you want to delete all transactions for AAA in the current "
              "portfolio?");
    EXPECT_EQ(Dialogs.Prompts.last().title, "Clear Portfolio Confirmation");
    EXPECT_EQ(growth->Transactions.Count(), 2);

    Main->Commands().Trigger("mnuStdPortfolioClear");
    EXPECT_EQ(Rows("SELECT \"Symbol\" FROM \"Transaction\""), QList<QStringList>{{"BBB"}});
    Main->Commands().Trigger("mnuStdPortfolioClearAll");
    EXPECT_EQ(Dialogs.Prompts.last().text,
              "Are you sure you want to delete all transactions in the current portfolio?");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Transaction\""), QList<QStringList>{{"0"}});
    EXPECT_TRUE(Main->Trades().Trades().empty());
}

// The followed symbols' rows keep no last bar (their prices came in before they were followed,
// as an import leaves them): Portfolio > View values the open positions at the newest stored
// close, 40, never at 0, whether the symbol is charted (AAA) or not (BBB).
TEST_F(ChartTradesTest, OpenPositionsAreValuedAtTheNewestStoredClose)
{
    start();
    trade("AAA", QDate(2024, 1, 3), TransType::Sell, 100, 52);
    trade("BBB", QDate(2024, 1, 3), TransType::Buy, 100, 10);
    Main->Commands().Trigger("mnuStdPortfolioView");
    // Checked before Instance() is used, so the test stops here if the command did not open the
    // form.
    ASSERT_TRUE(PortfolioForm::Loaded());
    QStringList valued;
    // ExitPrice of an open position holds the price it is valued at. The short AAA gains (52 - 40)
    // * 100 = 1200 and the long BBB gains (40 - 10) * 100 = 3000, so a wrong sign or a price of 0
    // would show in either.
    for (const auto &position : PortfolioForm::Instance().Portfolio()->Positions)
        valued << QStringLiteral("%1 %2 %3 %4")
                      .arg(position->Symbol, position->PositionType)
                      .arg(double(position->ExitPrice))
                      .arg(double(position->Profit));
    EXPECT_EQ(valued, (QStringList{"AAA Short 40 1200", "BBB Long 40 3000"}));
    // The form is a shared instance that outlives the command, so it is closed before the test
    // ends.
    PortfolioForm::Instance().close();
}

// Sends the list's activated signal instead of a mouse double click. AAA is charted at the start
// and the only position is in BBB, so the symbol can change only through the activated row.
TEST_F(ChartTradesTest, ADoubleClickOnAPositionChartsItsSymbolAndShowsItsFollowItem)
{
    start();
    trade("BBB", QDate(2024, 1, 3), TransType::Buy, 100, 10);
    Main->Commands().Trigger("mnuStdPortfolioView");
    PortfolioForm &form = PortfolioForm::Instance();
    ASSERT_EQ(form.PositionsList->model()->rowCount(), 1);
    const QModelIndex row = form.PositionsList->model()->index(0, 1);
    form.PositionsList->setCurrentIndex(row);
    emit form.PositionsList->activated(row);
    EXPECT_EQ(Main->Symbol(), "BBB");
    ASSERT_TRUE(G().FollowList);
    // Compares addresses: the current object has to be the follow list's own item, not another
    // object for the same symbol.
    EXPECT_EQ(Main->CurrentObject(), G().FollowList->Item("BBB").get());
    form.close();
}

// ---- The commands beside another program that holds the database's write lock ----

namespace {

using korvale::testing::BusyMessage;

// ShortBusyWait comes first among the bases, so it is constructed before the window fixture and
// destroyed after it. The class adds two snapshots, Held() for the memory and the window and
// Stored() for the rows, which are compared to show that a refused command changed nothing.
class ChartTradesBesideALongWrite : public korvale::testing::ShortBusyWait, public ChartTradesTest
{
protected:
    // What the window shows of the portfolios and the program holds of Growth.
    QStringList Held() const
    {
        QStringList held = tips();
        const std::shared_ptr<Portfolio> current = Main->Portfolio();
        held << "current " + (current ? current->Name() : QString())
             << "panel " + Main->Status().PanelText(StatusKeys::Portfolio);
        // A portfolio is listed only if the tree has a node for it, so a test that wants to watch
        // the bold mark has to fill the tree first.
        for (const auto &entry : *G().Portfolios)
            if (auto *node = Main->Explorer().Node(GetObjectPath(entry.value.get())))
                held << entry.key + (Main->Explorer().Bold(node) ? " bold" : "");
        const std::shared_ptr<Transaction> selected = Main->Trades().SelectedTrade();
        held << "selected " + (selected ? selected->Key : QString());
        return held + korvale::testing::HeldRecords(*growth);
    }
    QList<QStringList> Stored() { return korvale::testing::StoredRecords(Db()); }
    void BesideALongWrite(const QStringList &told, const std::function<void()> &command)
    {
        // The snapshots are passed as functions because they have to be taken at several moments
        // around the command. The tests look for the finished change right after this returns, so
        // by then the command has also run without the lock.
        korvale::testing::RunBesideALongWrite(
            Db(), Dialogs, told, [this] { return Held(); }, [this] { return Stored(); }, command);
    }
};

} // namespace

TEST_F(ChartTradesBesideALongWrite, DeletingATradeChangesNothingUntilTheOtherHasFinished)
{
    // The sale is clicked before the snapshots begin, so its key is part of what a refused
    // deletion has to keep.
    const QString sellKey = markBuyAndSell();
    Main->Trades().Click(sellKey);
    BesideALongWrite({"Are you sure you want to delete the selected trade?",
                      BusyMessage("The trade of AAA on 1/5/2024 was not deleted")},
                     [this] { Main->Commands().Trigger("mnuTradesDelete"); });
    EXPECT_EQ(tips(), QStringList{"Buy 100 @ 10"});
    EXPECT_EQ(Rows("SELECT \"TransType\" FROM \"Transaction\""), QList<QStringList>{{"0"}});
    EXPECT_EQ(Rows("SELECT \"Status\", \"Units\" FROM \"Position\""),
              (QList<QStringList>{{"Open", "100"}}));
}

TEST_F(ChartTradesBesideALongWrite, ClearingChangesNothingUntilTheOtherHasFinished)
{
    start();
    trade("AAA", QDate(2024, 1, 3), TransType::Buy, 100, 10);
    trade("BBB", QDate(2024, 1, 3), TransType::Buy, 100, 10);
    // Puts the AAA marker on the chart, so that a marker lost in a refused clearing would be
    // noticed.
    Main->DrawTrades();
    BesideALongWrite(
        {"Are you sure you want to delete all transactions for AAA in the current portfolio?",
         BusyMessage("The transactions of AAA in the portfolio Growth were not deleted")},
        [this] { Main->Commands().Trigger("mnuStdPortfolioClear"); });
    EXPECT_EQ(Rows("SELECT \"Symbol\" FROM \"Transaction\""), QList<QStringList>{{"BBB"}});
    // The BBB trade is still there, but it gets no marker on the chart of AAA.
    EXPECT_TRUE(tips().isEmpty());

    BesideALongWrite({"Are you sure you want to delete all transactions in the current portfolio?",
                      BusyMessage("The transactions of the portfolio Growth were not deleted")},
                     [this] { Main->Commands().Trigger("mnuStdPortfolioClearAll"); });
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Transaction\""), QList<QStringList>{{"0"}});
    EXPECT_TRUE(growth->Transactions.IsEmpty());
}

// Portfolio > Trade: the entry window stays open with the proposed trade until it is posted.
TEST_F(ChartTradesBesideALongWrite, ATradeIsPostedOnceTheOtherHasFinished)
{
    // Locks the database directly instead of using BesideALongWrite(), because the second attempt
    // has to come from the same open form and not from a second run of the command. The proposal
    // is 1000 / 20 = 50 units.
    start();
    G().Settings.DefaultTransactionAmount = 1000;
    const int period = periodOf(QDate(2024, 1, 10));
    Main->SetCurrentPeriod(period);
    Current().PriceSeries()->Prices->Item(period).AdjustedClose = 20;
    Main->DrawTrades();
    const QStringList held = Held();
    const QList<QStringList> stored = Stored();
    korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
    ASSERT_TRUE(other.Held()) << other.Output();
    QStringList during;
    // The captured references stay valid because the form is opened and closed within the
    // Trigger() call below. The first click meets the lock; the form must stay visible with its 50
    // units, and the rest of the window must be unchanged.
    QTimer::singleShot(0, [&] {
        TransactionForm &form = TransactionForm::Instance();
        form.btnOkay->click();
        during << QString::number(form.isVisible()) << form.tbxUnits->text();
        during += Held();
        // The lock goes before the rows are compared and before the second click. The unchanged
        // rows prove that the first click stored nothing, not even in part.
        EXPECT_TRUE(other.Release()) << other.Output();
        EXPECT_EQ(Stored(), stored);
        form.btnOkay->click();
    });
    Main->Commands().Trigger("mnuStdPortfolioTrade");
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{BusyMessage("The transaction of AAA on 1/10/2024 was not saved")});
    // The leading "1" is the form's visibility and "50" its units; what follows must equal the
    // snapshot taken before the command.
    EXPECT_EQ(during, QStringList({"1", "50"}) + held);
    EXPECT_EQ(tips(), QStringList{"Buy 50 @ 20"});
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"TransDate\", \"Units\" FROM \"Transaction\""),
              (QList<QStringList>{{"AAA", "2024-01-10", "50"}}));
}

// Opening another portfolio saves the changes of the current one first: while they can't be
// saved, the current portfolio stays the chart's, bold in the tree and named in the status bar.
TEST_F(ChartTradesBesideALongWrite, OpeningAnotherPortfolioWaitsForTheChangesOfTheCurrentOne)
{
    start();
    // Growth is set once more after the tree is filled, because Held() reads the bold mark from
    // the portfolio's node.
    Main->RefreshTreeView();
    Main->SetPortfolio(growth);
    Portfolio *income = G().Portfolios->CreateNew("Income");
    // Saved while the lock is still free, so the change to Growth is the only write that can be
    // refused.
    ASSERT_TRUE(income->Save());
    Main->RefreshTreeView();
    growth->SetDescription("Long only");
    growth->SetDirty(true);
    BesideALongWrite({BusyMessage("The portfolio Growth was not saved")},
                     [&] { Main->Objects().OpenObject(income); });
    EXPECT_EQ(Main->Portfolio().get(), income);
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Income is loaded."});
    // Growth's description was stored on the way to opening Income. Ordering by Id keeps the rows
    // in the order of creation.
    EXPECT_EQ(Rows("SELECT \"Name\", \"Description\" FROM \"Portfolio\" ORDER BY \"Id\""),
              (QList<QStringList>{{"Growth", "Long only"}, {"Income", "<null>"}}));
}

// A name typed into the grid that can't be saved stays, changed: the portfolio goes by it, under
// its key and node, as the chart, the status bar and the grid show it, while its row keeps the
// name stored; once the other program has finished, the next edit stores the new name with it.
TEST_F(ChartTradesBesideALongWrite, ARenameInTheGridThatCanNotBeSavedStaysChanged)
{
    start();
    Main->show();
    Portfolio *income = G().Portfolios->CreateNew("Income");
    ASSERT_TRUE(income->Save());
    Main->RefreshTreeView();
    ClickNode("Portfolio.Growth");
    PropertyGrid &grid = *Main->Controls().ctlProperties;
    // Makes sure the grid edits this very portfolio object; otherwise the edits below would prove
    // nothing about growth.
    ASSERT_EQ(dynamic_cast<QObject *>(grid.Subject().get()), growth.get());
    // Asks the grid for its editor at each call, so no pointer is kept across an edit that may
    // rebuild the editors.
    const auto shownName = [&grid] {
        auto *editor = qobject_cast<TextPropertyEditor *>(grid.Editor("Name"));
        return editor ? editor->Edit->text() : QStringLiteral("<no editor>");
    };
    // Pairs the list's key with the portfolio's name, because a rename has to change both without
    // moving the entry.
    const auto keys = [] {
        QStringList keys;
        for (const auto &entry : *G().Portfolios)
            keys << entry.key + "=" + entry.value->Name();
        return keys;
    };
    // The state expected after the refused save and again after the successful one: what the user
    // sees is the same, and only the dirty flag and the stored row differ.
    const auto renamed = [&] {
        EXPECT_EQ(growth->Name(), "Value");
        EXPECT_EQ(shownName(), "Value");
        EXPECT_EQ(keys(), (QStringList{"Value=Value", "Income=Income"}));
        EXPECT_EQ(HighlightedNode(), "Portfolio.Value");
        EXPECT_EQ(Main->Explorer().Node("Portfolio.Growth"), nullptr);
        EXPECT_EQ(Main->Portfolio(), growth);
        EXPECT_EQ(Main->Status().PanelText(StatusKeys::Portfolio), "Value");
    };
    {
        korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        emit grid.Editor("Name")->Edited(QStringLiteral("Value"));
        Settle();
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList{BusyMessage("The portfolio Growth was not renamed")});
        renamed();
        EXPECT_TRUE(growth->Dirty());
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    // Releasing the lock saves nothing by itself, so the row still has the old name here.
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Portfolio\" ORDER BY \"Id\""),
              (QList<QStringList>{{"Growth"}, {"Income"}}));

    // Empties the record, so the check below sees just the messages of the second edit.
    Dialogs.Prompts.clear();
    // Edits another property on purpose: saving the tag must carry the pending name along, after
    // which the portfolio is no longer dirty.
    emit grid.Editor("Tag")->Edited(QStringLiteral("Long only"));
    Settle();
    EXPECT_EQ(Dialogs.Messages(), QStringList());
    renamed();
    EXPECT_FALSE(growth->Dirty());
    EXPECT_EQ(Rows("SELECT \"Name\", \"Tag\" FROM \"Portfolio\" ORDER BY \"Id\""),
              (QList<QStringList>{{"Value", "Long only"}, {"Income", "<null>"}}));
}
