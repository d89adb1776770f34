#include "workbench/tests/MainWindowFixture.h"

#include "portfolio/forms/PortfolioForm.h"
#include "portfolio/tests/PortfolioFixture.h"

#include "annotations/Filter.h"
#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "annotations/ProgressReport.h"
#include "chart/Chart.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "core/PropertyGrid.h"
#include "core/Selection.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "platform/PropertyBag.h"
#include "platform/QtDialogService.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/model/Portfolios.h"
#include "strategy/CurrentSignals.h"
#include "strategy/Strategies.h"
#include "strategy/StrategyCommands.h"
#include "strategy/StrategyEngine.h"
#include "strategy/StrategyPage.h"
#include "strategy/frmCase.h"
#include "strategy/tests/NetBuilder.h"
#include "workbench/ChartTrades.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainStatusBar.h"
#include "workbench/StatusPanels.h"
#include "workflow/control/Plexaran.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>

// The Strategy menu and Tools > Current signals on the main window: the signal plotted on a
// pane and reset, the case viewer, the back-tests and the current signals of the follow list.

using namespace korvale;

namespace {

class StrategyCommands : public korvale::testing::MainWindowTest
{
protected:
    // A strategy of the current view whose signal is the bar's close (10 + the bar's number
    // with the fixture's prices); `failing` reads a data series the view lacks, so that its first
    // period fails and every run is aborted.
    std::shared_ptr<Strategy> Make(const QString &name, bool failing = false)
    {
        korvale::testing::Net net(Main->Controls().Plexaran->LibraryContext());
        const auto period = net.Place("Period");
        net.Pass("BeginCase", net.Start(), period);
        const auto read = failing ? net.Transition("Missing DS", "DataSeries", "Missing")
                                  : net.Transition("Chart Price", "PriceSeries", "?");
        net.In(period, read);
        const auto value = net.Place("Value");
        net.Out(read, value, failing ? QString() : QStringLiteral("ClosePrice"));
        net.Pass("Out", value, net.End());
        auto strategy = CurrentStrategies()->CreateNew(name);
        strategy->SetWorkflow(net.Workflow);
        strategy->SetLoaded(true);
        return strategy;
    }
    // A current strategy that trades: Sell while the bar's close is below 25, Buy above it.
    // With the fixture's closes (11 on) a short position opens on the first bar and a Buy
    // reverses it once the close passes 25.
    std::shared_ptr<Strategy> MakeTrading(const QString &name)
    {
        korvale::testing::Net net(Main->Controls().Plexaran->LibraryContext());
        const auto read = net.Transition("Chart Price", "PriceSeries", "?");
        net.In(net.Start(), read);
        const auto close = net.Place("Close");
        net.Out(read, close, QStringLiteral("ClosePrice"));
        // The price arrives as a whole number that the fuzzy set reads in thousandths.
        const auto level = net.Transition("Level FS", "FuzzySet", "Level");
        net.In(close, level);
        const auto signal = net.Transition("Signal FS", "FuzzySet", "Signal");
        for (const auto &[grade, predicate] :
             {std::pair{"Low", "Sell"}, std::pair{"High", "Buy"}}) {
            const auto place = net.Place(QString::fromLatin1(grade));
            net.Out(level, place, QString::fromLatin1(grade));
            net.In(place, signal, QString::fromLatin1(predicate));
        }
        net.Out(signal, net.End());
        korvale::testing::TriangleSet(QStringLiteral("Level"), false,
                                      {{"Low", -1, 0, 0.025f}, {"High", 0.025f, 0.05f, 1}});
        korvale::testing::TriangleSet(QStringLiteral("Signal"), true,
                                      {{"Sell", -2, -1, 0}, {"Buy", 0, 1, 2}});
        auto strategy = CurrentStrategies()->CreateNew(name);
        strategy->SetWorkflow(net.Workflow);
        strategy->SetLoaded(true);
        strategy->IgnoreFirst = false;
        EXPECT_TRUE(StrategyPage::Of(*Main).SetCurrent(strategy));
        return strategy;
    }
    std::shared_ptr<Strategy> MakeCurrent(const QString &name, bool failing = false)
    {
        auto strategy = Make(name, failing);
        EXPECT_TRUE(StrategyPage::Of(*Main).SetCurrent(strategy));
        return strategy;
    }
    QList<std::shared_ptr<DataSeries>> SignalSeries()
    {
        QList<std::shared_ptr<DataSeries>> found;
        for (const auto &entry : *CurrentViewOrNull()->DSCollection)
            if (entry.value->Formula.startsWith(QLatin1Char('@')))
                found << entry.value;
        return found;
    }
    static std::vector<float> Values(const DataSeries &series)
    {
        std::vector<float> values;
        for (const DataPoint &p : series.DataPoints)
            values.push_back(p.Value);
        return values;
    }
    // The empty bars the chart's series holds before the first of the symbol's `bars` bars.
    static int Padding(int bars) { return Current().PriceSeries()->Prices->Count() - bars; }
    std::shared_ptr<FollowItem> Item(const QString &ticker) { return G().FollowList->Item(ticker); }
    // Esc pressed while the next run starts: it is seen before the first symbol.
    void PressEscapeSoon()
    {
        QCoreApplication::postEvent(Main, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
    }
    std::shared_ptr<Portfolio> StoredPortfolio(const char *name)
    {
        EXPECT_EQ(Db().ExecuteSQL("INSERT INTO \"Portfolio\" (\"UserId\", \"Name\") VALUES (1, ?)",
                                  {name}),
                  0);
        G().Portfolios->Read();
        Portfolio *found = G().Portfolios->Item(name);
        return found ? found->shared_from_this() : nullptr;
    }
};

std::vector<float> closes(int first, int last)
{
    std::vector<float> values;
    for (int close = first; close <= last; ++close)
        values.push_back(float(close));
    return values;
}

} // namespace

TEST_F(StrategyCommands, ShowSignalPlotsOneSeriesAndResetChartsTakesItAway)
{
    Follow(QStringLiteral("IBM"), 30);
    ASSERT_TRUE(Start());
    MakeCurrent(QStringLiteral("S"));
    const int panes = Main->chart().IndicatorChartCount();
    CommandActions &commands = Main->Commands();
    EXPECT_FALSE(commands.Enabled("mnuStdStrategyReset"));

    commands.Trigger("mnuStdStrategyShowSignal");
    commands.Trigger("mnuStdStrategyShowSignal");
    const auto plotted = SignalSeries();
    ASSERT_EQ(plotted.size(), 1);
    const DataSeries &series = *plotted[0];
    EXPECT_EQ(series.Name(), "Signal(S)");
    EXPECT_EQ(series.Formula, "@Signal(S)");
    EXPECT_EQ(series.ChartName(), "IndicatorChart");
    EXPECT_EQ(series.ChartIndex(), 1) << "the pane the first plot alone used takes the second";
    EXPECT_EQ(series.StdDeviation, 1);
    EXPECT_TRUE(series.Keep);
    EXPECT_TRUE(series.Selected());
    std::vector<float> expected(std::size_t(Padding(30)), 0.0f);
    const std::vector<float> bars = closes(11, 40);
    expected.insert(expected.end(), bars.begin(), bars.end());
    EXPECT_EQ(Values(series), expected) << "the padding bars before the symbol's first bar give 0";
    EXPECT_EQ(Main->CurrentSeries(), plotted[0].get());
    EXPECT_TRUE(Main->Explorer().Node(GetObjectPath(plotted[0].get())));
    EXPECT_TRUE(commands.Enabled("mnuStdStrategyReset"));
    EXPECT_TRUE(Dialogs.Messages().isEmpty()) << Dialogs.Messages().join('|').toStdString();

    commands.Trigger("mnuStdStrategyReset");
    EXPECT_TRUE(SignalSeries().isEmpty());
    EXPECT_FALSE(Main->Explorer().Node(GetObjectPath(&series)));
    EXPECT_FALSE(commands.Enabled("mnuStdStrategyReset"));
    EXPECT_LE(Main->chart().IndicatorChartCount(), panes);
}

TEST_F(StrategyCommands, ADropPlotsOnItsIndicatorPaneAndThePricePaneRefuses)
{
    Follow(QStringLiteral("IBM"), 30);
    ASSERT_TRUE(Start());
    const auto strategy = Make(QStringLiteral("S"));
    Main->chart().InsertChart();
    Main->chart().InsertChart();

    EXPECT_FALSE(PlotStrategySignal(*Main, *strategy, QStringLiteral("PriceChart"), 0));
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"Strategy signals can only be plotted on Indicator Charts."});
    EXPECT_TRUE(SignalSeries().isEmpty());

    Main->InsertStrategy(strategy.get(), 2);
    const auto plotted = SignalSeries();
    ASSERT_EQ(plotted.size(), 1);
    EXPECT_EQ(plotted[0]->ChartIndex(), 2);
    EXPECT_TRUE(Main->Commands().Enabled("mnuStdStrategyReset"));
}

TEST_F(StrategyCommands, CommandsWithoutAStrategySayWhy)
{
    Follow(QStringLiteral("IBM"), 30);
    ASSERT_TRUE(Start());
    for (const char *item : {"mnuStdStrategyShowSignal", "mnuStdStrategyDebug",
                             "mnuStdStrategyBacktest", "mnuStdStrategyBacktestAll"})
        Main->Commands().Trigger(item);
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"No strategy is loaded.", "There is no strategy loaded.",
                           "There is no strategy loaded.", "There is no strategy loaded."}));

    MakeCurrent(QStringLiteral("S"));
    Dialogs.Prompts.clear();
    for (const char *item : {"mnuStdStrategyBacktest", "mnuStdStrategyBacktestAll"})
        Main->Commands().Trigger(item);
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"There is no portfolio loaded to record trades in.",
                           "There is no portfolio loaded to record trades in."}));
}

TEST_F(StrategyCommands, BacktestRefusesAnExcludedSymbol)
{
    Follow(QStringLiteral("IBM"), 30);
    ASSERT_TRUE(Start());
    MakeCurrent(QStringLiteral("S"));
    Main->SetPortfolio(StoredPortfolio("Growth"));
    Item("IBM")->Exclude = true;
    Main->Commands().Trigger("mnuStdStrategyBacktest");
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"The current symbol is excluded from backtesting.  Change it's Exclude "
                          "property to allow testing."});
}

// The trade markers follow the back-test: each run's trades replace the last run's on the
// chart, so that no marker stands for a trade the portfolio no longer holds.
TEST_F(StrategyCommands, BacktestMarksTheTradesOfTheRunOnTheChart)
{
    Follow(QStringLiteral("IBM"), 30);
    ASSERT_TRUE(Start());
    const auto strategy = MakeTrading(QStringLiteral("S"));
    const auto portfolio = StoredPortfolio("Growth");
    ASSERT_TRUE(portfolio);
    Main->SetPortfolio(portfolio);
    G().Settings.DefaultTransactionAmount = 1000;
    Main->chart().State.ViewTrades = true;
    Main->DrawTrades();
    const auto marked = [this] {
        QStringList keys;
        for (const auto &trade : Main->Trades().Trades())
            if (Main->Trades().Image(trade->Key))
                keys << trade->Key + QLatin1Char(' ') + trade->TransDate.toString(Qt::ISODate);
        return keys;
    };

    Main->Commands().Trigger("mnuStdStrategyBacktest");
    EXPECT_EQ(marked(), (QStringList{"Transaction1 2024-01-02", "Transaction2 2024-01-23"}));

    // Each signal must now last three bars: both trades come two bars later.
    strategy->MinDuration = 2;
    Dialogs.Answer(MsgBox::OK);
    Main->Commands().Trigger("mnuStdStrategyBacktest");
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Current portfolio will be cleared for symbol IBM."});
    ASSERT_EQ(portfolio->Transactions.Count(), 2);
    EXPECT_EQ(marked(), (QStringList{"Transaction1 2024-01-04", "Transaction2 2024-01-25"}));
}

// Backtest clears the chart's selections first, which leaves nothing current: the grid is
// empty and the tree highlights no node, not the portfolio's that the person had clicked (it
// stays bold). A click on it shows the portfolio in the grid again.
TEST_F(StrategyCommands, AfterABacktestTheGridIsEmptyAndTheTreeHighlightsNoNode)
{
    Follow(QStringLiteral("IBM"), 30);
    ASSERT_TRUE(Start());
    Main->show();
    MakeTrading(QStringLiteral("S"));
    const auto portfolio = StoredPortfolio("Growth");
    ASSERT_TRUE(portfolio);
    Main->RefreshTreeView();
    Main->SetPortfolio(portfolio);
    G().Settings.DefaultTransactionAmount = 1000;
    PropertyGrid &grid = *Main->Controls().ctlProperties;
    const QString key = GetObjectPath(portfolio.get());
    ClickNode(key);
    ASSERT_EQ(HighlightedNode(), key);
    ASSERT_EQ(dynamic_cast<QObject *>(grid.Subject().get()), portfolio.get());

    Main->Commands().Trigger("mnuStdStrategyBacktest");
    ASSERT_EQ(portfolio->Transactions.Count(), 2);
    EXPECT_EQ(HighlightedNode(), "");
    EXPECT_EQ(Main->CurrentObject(), nullptr);
    EXPECT_EQ(grid.Subject(), nullptr);
    EXPECT_TRUE(Main->Explorer().Bold(Main->Explorer().Node(key)));

    ClickNode(key);
    EXPECT_EQ(HighlightedNode(), key);
    EXPECT_EQ(dynamic_cast<QObject *>(grid.Subject().get()), portfolio.get());
}

TEST_F(StrategyCommands, BacktestAllClearsThePortfolioAndBringsTheChartsSymbolBack)
{
    for (const char *ticker : {"AAA", "BBB", "CCC"})
        Follow(QString::fromLatin1(ticker), 30);
    ASSERT_TRUE(Start());
    Main->SetSymbol(QStringLiteral("BBB"));
    MakeCurrent(QStringLiteral("S"));
    const auto portfolio = StoredPortfolio("Growth");
    ASSERT_TRUE(portfolio);
    Main->SetPortfolio(portfolio);
    G().Settings.DefaultTransactionAmount = 1000;
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Transaction\" (\"PortfolioId\", \"Symbol\") "
                              "VALUES (?, 'ZZZ')",
                              {portfolio->RecId}),
              0);

    Main->Commands().Trigger("mnuStdStrategyBacktestAll");
    EXPECT_TRUE(Dialogs.Messages().isEmpty()) << Dialogs.Messages().join('|').toStdString();
    EXPECT_TRUE(Rows("SELECT \"Symbol\" FROM \"Transaction\"").isEmpty());
    EXPECT_TRUE(portfolio->TransactionsLoaded);
    EXPECT_EQ(CurrentViewOrNull()->CurrentSymbol(), "BBB");
    EXPECT_EQ(Main->Symbol(), "BBB");

    // Esc before the first symbol: the portfolio is cleared, no symbol is tested, and the
    // view comes back to the chart's symbol all the same.
    PressEscapeSoon();
    Main->Commands().Trigger("mnuStdStrategyBacktestAll");
    EXPECT_EQ(CurrentViewOrNull()->CurrentSymbol(), "BBB");
    EXPECT_EQ(Main->chart().State.RedrawOn, true);
}

// Backtest All computes each followed symbol apart from the chart: the chart's series stay
// the very objects they were, and each symbol's trades come from its own prices.
TEST_F(StrategyCommands, BacktestAllLeavesTheChartAsItWas)
{
    Follow(QStringLiteral("AAA"), 30);
    Follow(QStringLiteral("BBB"), 20);
    // BBB's prices lie 10 above AAA's: its closes run from 21 to 40.
    ASSERT_EQ(Db().ExecuteSQL("UPDATE \"Price\" SET \"OpenPrice\" = \"OpenPrice\" + 10, "
                              "\"HighPrice\" = \"HighPrice\" + 10, \"LowPrice\" = "
                              "\"LowPrice\" + 10, \"ClosePrice\" = \"ClosePrice\" + 10, "
                              "\"AdjustedClose\" = \"AdjustedClose\" + 10 WHERE \"Symbol\" = "
                              "'BBB'"),
              0);
    ASSERT_TRUE(Start());
    Main->SetSymbol(QStringLiteral("AAA"));
    MakeTrading(QStringLiteral("S"));
    const auto portfolio = StoredPortfolio("Growth");
    Main->SetPortfolio(portfolio);
    G().Settings.DefaultTransactionAmount = 1000;
    const std::shared_ptr<PriceSeries> chart = Current().PriceSeries();
    QList<DataSeries *> series;
    for (const auto &entry : *CurrentViewOrNull()->DSCollection)
        series << entry.value.get();

    Main->Commands().Trigger("mnuStdStrategyBacktestAll");
    EXPECT_TRUE(Dialogs.Messages().isEmpty()) << Dialogs.Messages().join('|').toStdString();
    EXPECT_EQ(Current().PriceSeries(), chart);
    QList<DataSeries *> after;
    for (const auto &entry : *CurrentViewOrNull()->DSCollection)
        after << entry.value.get();
    EXPECT_EQ(after, series);
    // Both sell (1) short on their first close and buy (0) once their own close passes 25.
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"TransType\", \"TransDate\", \"TransPrice\" FROM "
                   "\"Transaction\" ORDER BY \"Id\""),
              (QList<QStringList>{{"AAA", "1", "2024-01-02", "11"},
                                  {"AAA", "0", "2024-01-23", "26"},
                                  {"BBB", "1", "2024-01-02", "21"},
                                  {"BBB", "0", "2024-01-09", "26"}}));
}

// A new database's Default Transaction Amount is 0: a back-test would store positions of 0
// units. Both back-tests say where to set the amount and store nothing.
TEST_F(StrategyCommands, BacktestsWithoutAnAmountSayWhereToSetItAndStoreNothing)
{
    Follow(QStringLiteral("IBM"), 30);
    ASSERT_TRUE(Start());
    MakeTrading(QStringLiteral("S"));
    const auto portfolio = StoredPortfolio("Growth");
    Main->SetPortfolio(portfolio);
    ASSERT_EQ(G().Settings.DefaultTransactionAmount, 0);
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Transaction\" (\"PortfolioId\", \"Symbol\") "
                              "VALUES (?, 'ZZZ')",
                              {portfolio->RecId}),
              0);

    Main->Commands().Trigger("mnuStdStrategyBacktest");
    Main->Commands().Trigger("mnuStdStrategyBacktestAll");
    const QString said = "The Default Transaction Amount is 0, so a back-test would trade 0 "
                         "units.  Set the amount under View > Settings ... first.";
    EXPECT_EQ(Dialogs.Messages(), (QStringList{said, said}));
    EXPECT_EQ(Rows("SELECT \"Symbol\" FROM \"Transaction\""), QList<QStringList>{{"ZZZ"}});
    EXPECT_TRUE(Rows("SELECT \"Id\" FROM \"Position\"").isEmpty());
}

// A portfolio valued at actual prices is offered the adjusted basis before the run: Cancel
// runs nothing, Yes switches the portfolio once the run is stored.
TEST_F(StrategyCommands, BacktestAsksForTheAdjustedBasisFirst)
{
    Follow(QStringLiteral("IBM"), 30);
    ASSERT_TRUE(Start());
    MakeTrading(QStringLiteral("S"));
    const auto portfolio = StoredPortfolio("Growth");
    Main->SetPortfolio(portfolio);
    G().Settings.DefaultTransactionAmount = 1000;
    portfolio->SummaryType = 1;
    const QString question =
        "The current portfolio is using the Actual Price summary method.  The Adjusted Price "
        "summary method is more appropriate for back-testing.  Would you like it changed?";

    Dialogs.Answer(MsgBox::OK);
    Dialogs.Answer(MsgBox::Cancel);
    Main->Commands().Trigger("mnuStdStrategyBacktest");
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"Current portfolio will be cleared for symbol IBM.", question}));
    EXPECT_EQ(portfolio->SummaryType, 1);
    EXPECT_TRUE(Rows("SELECT \"Id\" FROM \"Transaction\"").isEmpty());

    Dialogs.Prompts.clear();
    Dialogs.Answer(MsgBox::OK);
    Dialogs.Answer(MsgBox::Yes);
    Main->Commands().Trigger("mnuStdStrategyBacktest");
    EXPECT_EQ(Dialogs.Messages().size(), 2);
    EXPECT_EQ(portfolio->SummaryType, 0);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Transaction\""), QList<QStringList>{{"2"}});
}

TEST_F(StrategyCommands, CurrentSignalsWriteTheLastSignalOfEveryFollowedSymbol)
{
    Follow(QStringLiteral("AAA"), 30);
    Follow(QStringLiteral("BBB"), 20);
    ASSERT_TRUE(Start());
    Main->SetSymbol(QStringLiteral("AAA"));
    MakeCurrent(QStringLiteral("S"));

    Main->Commands().Trigger("mnuStdToolsCurrentSignals");
    for (const char *ticker : {"AAA", "BBB"}) {
        const auto item = Item(QString::fromLatin1(ticker));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->CurrentSignal, "Buy") << ticker;
        EXPECT_EQ(item->LastStrategy, "S");
    }
    // The last period's date: 30 and 20 weekdays from 2 January 2024.
    EXPECT_EQ(
        Rows("SELECT \"Symbol\", \"LastSignal\", \"LastStrategy\", \"LastSignalDate\" "
             "FROM \"FollowItem\" ORDER BY \"Symbol\""),
        (QList<QStringList>{{"AAA", "Buy", "S", "2024-02-12"}, {"BBB", "Buy", "S", "2024-01-29"}}));
    EXPECT_EQ(CurrentViewOrNull()->CurrentSymbol(), "AAA");
    EXPECT_EQ(Main->Symbol(), "AAA");
}

TEST_F(StrategyCommands, CurrentSignalsKeepWhatAnAbortedRunOrAnEscLeaves)
{
    Follow(QStringLiteral("AAA"), 30);
    Follow(QStringLiteral("BBB"), 30);
    ASSERT_TRUE(Start());
    MakeCurrent(QStringLiteral("Broken"), true);
    for (const char *ticker : {"AAA", "BBB"})
        Item(QString::fromLatin1(ticker))->CurrentSignal = QStringLiteral("Sell");

    Main->Commands().Trigger("mnuStdToolsCurrentSignals");
    EXPECT_EQ(Item("AAA")->CurrentSignal, "Sell");
    EXPECT_EQ(Item("BBB")->CurrentSignal, "Sell");
    EXPECT_EQ(Rows("SELECT \"LastStrategy\" FROM \"FollowItem\" WHERE \"LastStrategy\" <> ''"),
              QList<QStringList>{});

    MakeCurrent(QStringLiteral("S"));
    PressEscapeSoon();
    Main->Commands().Trigger("mnuStdToolsCurrentSignals");
    EXPECT_EQ(Item("AAA")->CurrentSignal, "Sell") << "Esc stops before the first evaluation";
}

TEST_F(StrategyCommands, CurrentSignalsKeepToTheFilterAndThePreferredStrategy)
{
    for (const char *ticker : {"AAA", "BBB", "CCC"})
        Follow(QString::fromLatin1(ticker), 30);
    ASSERT_TRUE(Start());
    MakeCurrent(QStringLiteral("S"));
    Item("AAA")->Filtered = true;
    Item("CCC")->Filtered = true;
    Item("CCC")->PrefStrategyId = 4711; // a strategy of another view
    GlobalFilter().FilterOn = true;

    Main->Commands().Trigger("mnuStdToolsCurrentSignals");
    GlobalFilter().FilterOn = false;
    EXPECT_EQ(Item("AAA")->CurrentSignal, "Buy");
    EXPECT_EQ(Item("BBB")->CurrentSignal, "") << "outside the filter";
    EXPECT_EQ(Item("CCC")->CurrentSignal, "") << "its strategy is not in this view";
}

// ---- The runs beside another program that holds the database's write lock ----

namespace {

using korvale::testing::BusyMessage;

class StrategyCommandsBesideALongWrite : public korvale::testing::ShortBusyWait,
                                         public StrategyCommands
{
protected:
    // The chart of the first ticker, a trading strategy and the portfolio Growth holding a
    // trade of ZZZ, stored and read (as the chart's trade markers read it).
    void StartTrading(std::initializer_list<const char *> tickers)
    {
        for (const char *ticker : tickers)
            Follow(QString::fromLatin1(ticker), 30);
        ASSERT_TRUE(Start());
        Main->SetSymbol(QString::fromLatin1(*tickers.begin()));
        MakeTrading(QStringLiteral("S"));
        portfolio = StoredPortfolio("Growth");
        ASSERT_TRUE(portfolio);
        Main->SetPortfolio(portfolio);
        G().Settings.DefaultTransactionAmount = 1000;
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Transaction\" (\"PortfolioId\", \"Symbol\", "
                                  "\"TransDate\", \"TransType\") VALUES (?, 'ZZZ', "
                                  "'2024-01-03', 0)",
                                  {portfolio->RecId}),
                  0);
        portfolio->ReadTransactions();
        portfolio->ReadPositions();
    }
    // What the program holds of the portfolio and the follow items.
    QStringList Held() const
    {
        QStringList held = korvale::testing::HeldRecords(*portfolio);
        for (const auto &entry : *G().FollowList) {
            const FollowItem &item = *entry.value;
            held << QStringLiteral("%1 %2 %3 %4 %5 dirty %6")
                        .arg(item.Symbol, item.CurrentSignal, item.LastSignal, item.LastStrategy,
                             item.LastSignalDate.toString(Qt::ISODate))
                        .arg(item.Dirty());
        }
        return held;
    }
    QList<QStringList> Stored()
    {
        return korvale::testing::StoredRecords(Db()) +
               Rows("SELECT \"Symbol\", \"LastSignal\", \"LastStrategy\" FROM \"FollowItem\" "
                    "ORDER BY \"Id\"");
    }
    void BesideALongWrite(const QStringList &told, const std::function<void()> &command)
    {
        korvale::testing::RunBesideALongWrite(
            Db(), Dialogs, told, [this] { return Held(); }, [this] { return Stored(); }, command);
    }
    QList<QStringList> StoredTrades()
    {
        return Rows("SELECT \"Symbol\", \"TransType\" FROM \"Transaction\" ORDER BY \"Id\"");
    }
    // The runs over the follow list of StartTrading({"AAA", "BBB"}), each with what it says
    // when another program keeps the database past the wait.
    struct RefusedRun
    {
        const char *command;
        QString told;
    };
    static std::vector<RefusedRun> RefusedRuns()
    {
        return {
            {"mnuStdStrategyBacktestAll",
             BusyMessage("The back-test of the followed symbols was not stored in the "
                         "portfolio Growth")},
            {"mnuStdToolsCurrentSignals", BusyMessage("The current signal of AAA was not saved")}};
    }

    std::shared_ptr<Portfolio> portfolio;
};

// Shows the program's messages in real message boxes, as the person sees them, and answers each
// by pressing Return in it; what each said is kept. A box the key did not reach is closed by the
// program instead, and counted, so that a test fails rather than waits for ever.
class MessagesAnsweredByReturn : public QObject
{
public:
    MessagesAnsweredByReturn() : m_former(&Dialogs())
    {
        SetDialogService(&m_shown);
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~MessagesAnsweredByReturn() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        SetDialogService(m_former);
    }

    QStringList Texts;
    int Unanswered = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (!box || event->type() != QEvent::Show)
            return false;
        Texts << box->text();
        QCoreApplication::postEvent(
            box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        QMetaObject::invokeMethod(
            box,
            [this, box] {
                if (box->isVisible()) {
                    ++Unanswered;
                    box->hide();
                }
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QtDialogService m_shown;
    DialogService *m_former;
};

} // namespace

// A back-test whose run can't be stored leaves the portfolio's records, its basis and the file
// as they were.
TEST_F(StrategyCommandsBesideALongWrite, BacktestStoresNothingUntilTheOtherHasFinished)
{
    StartTrading({"IBM"});
    portfolio->SummaryType = 1;
    const QString cleared = "Current portfolio will be cleared for symbol IBM.";
    const QString adjusted =
        "The current portfolio is using the Actual Price summary method.  The Adjusted Price "
        "summary method is more appropriate for back-testing.  Would you like it changed?";
    BesideALongWrite({cleared, adjusted,
                      BusyMessage("The back-test of IBM was not stored in the portfolio Growth")},
                     [this] {
                         Dialogs.Answer(MsgBox::OK);
                         Dialogs.Answer(MsgBox::Yes);
                         Main->Commands().Trigger("mnuStdStrategyBacktest");
                     });
    EXPECT_EQ(StoredTrades(), (QList<QStringList>{{"ZZZ", "0"}, {"IBM", "1"}, {"IBM", "0"}}));
    EXPECT_EQ(portfolio->SummaryType, 0);
    EXPECT_EQ(portfolio->TransactionCount(), 3);
}

// Backtest All says once that the run was not stored, and stores nothing, while the portfolio
// can't be cleared for it.
TEST_F(StrategyCommandsBesideALongWrite, BacktestAllClearsNothingUntilTheOtherHasFinished)
{
    StartTrading({"AAA", "BBB"});
    BesideALongWrite({BusyMessage("The back-test of the followed symbols was not stored in the "
                                  "portfolio Growth")},
                     [this] { Main->Commands().Trigger("mnuStdStrategyBacktestAll"); });
    EXPECT_EQ(StoredTrades(),
              (QList<QStringList>{{"AAA", "1"}, {"AAA", "0"}, {"BBB", "1"}, {"BBB", "0"}}));
    EXPECT_TRUE(portfolio->TransactionsLoaded);
    EXPECT_EQ(Main->chart().State.RedrawOn, true);
}

// When another program takes the database once the run has cleared the portfolio, the first
// symbol's store says so, once, and the run stops: the portfolio holds what the file holds.
TEST_F(StrategyCommandsBesideALongWrite, BacktestAllStopsAtTheFirstRunNotStored)
{
    StartTrading({"AAA", "BBB"});
    Main->Commands().Trigger("mnuStdPortfolioView");
    ASSERT_TRUE(PortfolioForm::Loaded());
    // The portfolio window is shown again as the run has cleared the portfolio.
    std::optional<korvale::testing::WriteLockHolder> other;
    QMetaObject::Connection cleared;
    cleared = QObject::connect(PortfolioForm::Instance().TransactionsList->model(),
                               &QAbstractItemModel::modelReset, [&] {
                                   QObject::disconnect(cleared);
                                   other.emplace(Db().CurrentCatalog());
                               });
    Main->Commands().Trigger("mnuStdStrategyBacktestAll");
    ASSERT_TRUE(other && other->Held());
    EXPECT_EQ(
        Dialogs.Messages(),
        QStringList{BusyMessage("The back-test of AAA was not stored in the portfolio Growth")});
    EXPECT_TRUE(portfolio->Transactions.IsEmpty());
    EXPECT_TRUE(portfolio->Positions.IsEmpty());
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "");
    EXPECT_TRUE(other->Release()) << other->Output();
    EXPECT_EQ(StoredTrades(), QList<QStringList>{});
    EXPECT_EQ(Main->chart().State.RedrawOn, true);

    Dialogs.Prompts.clear();
    Main->Commands().Trigger("mnuStdStrategyBacktestAll");
    EXPECT_TRUE(Dialogs.Messages().isEmpty()) << Dialogs.Messages().join('|').toStdString();
    EXPECT_EQ(StoredTrades(),
              (QList<QStringList>{{"AAA", "1"}, {"AAA", "0"}, {"BBB", "1"}, {"BBB", "0"}}));
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "Done");
    PortfolioForm::Instance().close();
}

// A run over the follow list that can't store its result says so in a message box that the
// person can answer from the keyboard while the run shows its progress; the run then stops.
TEST_F(StrategyCommandsBesideALongWrite, ARunsMessageIsAnsweredByAKeyAndTheRunStops)
{
    StartTrading({"AAA", "BBB"});
    for (const auto &[command, told] : RefusedRuns()) {
        korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        MessagesAnsweredByReturn answered;
        Main->Commands().Trigger(command);
        EXPECT_EQ(answered.Texts, QStringList{told}) << command;
        EXPECT_EQ(answered.Unanswered, 0) << command;
        EXPECT_FALSE(Main->Progress().Cancelled()) << command;
        EXPECT_TRUE(other.Release()) << other.Output();
    }
    EXPECT_EQ(StoredTrades(), (QList<QStringList>{{"ZZZ", "0"}}));
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"LastSignal\" FROM \"FollowItem\" ORDER BY \"Symbol\""),
              (QList<QStringList>{{"AAA", "<null>"}, {"BBB", "<null>"}}));
}

// A run over the follow list that another program's write stopped leaves the status bar empty,
// whatever it said before; the same run once the other program has finished says "Done".
TEST_F(StrategyCommandsBesideALongWrite, OnlyARunThatWentThroughSaysDone)
{
    StartTrading({"AAA", "BBB"});
    Main->SetStatusPanel(QStringLiteral("Done"));
    for (const auto &[command, told] : RefusedRuns()) {
        SCOPED_TRACE(command);
        {
            korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
            ASSERT_TRUE(other.Held()) << other.Output();
            Dialogs.Prompts.clear();
            Main->Commands().Trigger(command);
            EXPECT_EQ(Dialogs.Messages(), QStringList{told});
            EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "");
            ASSERT_TRUE(other.Release()) << other.Output();
        }
        Dialogs.Prompts.clear();
        Main->Commands().Trigger(command);
        EXPECT_EQ(Dialogs.Messages(), QStringList());
        EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "Done");
    }
}

// Tools > Current signals says once that a signal was not saved and stops: every follow item
// keeps its signal, in memory and in the file.
TEST_F(StrategyCommandsBesideALongWrite, CurrentSignalsStopAtTheFirstSignalNotSaved)
{
    StartTrading({"AAA", "BBB"});
    BesideALongWrite({BusyMessage("The current signal of AAA was not saved")},
                     [this] { Main->Commands().Trigger("mnuStdToolsCurrentSignals"); });
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"LastSignal\", \"LastStrategy\" FROM \"FollowItem\" "
                   "ORDER BY \"Symbol\""),
              (QList<QStringList>{{"AAA", "Buy", "S"}, {"BBB", "Buy", "S"}}));
    EXPECT_EQ(Item("BBB")->CurrentSignal, "Buy");
    EXPECT_EQ(Main->chart().State.RedrawOn, true);
}

TEST(CurrentSignalText, FollowsTheSignOfTheLastSignal)
{
    const std::pair<float, const char *> cases[] = {
        {0.5f, "Buy"}, {1200, "Buy"}, {-0.001f, "Sell"}, {-999998, "Sell"}, {0, ""}};
    for (const auto &[signal, text] : cases)
        EXPECT_EQ(CurrentSignalText(signal), QString::fromLatin1(text)) << signal;
}

TEST_F(StrategyCommands, TheCaseViewerShowsThePeriodsCaseAndStepsTheChart)
{
    Follow(QStringLiteral("IBM"), 30);
    ASSERT_TRUE(Start());
    MakeCurrent(QStringLiteral("S"));
    // The chart's periods begin with the padding bars before the symbol's first bar.
    const int padding = Padding(30);
    Main->SetCurrentPeriod(padding + 5);
    Main->Commands().Trigger("mnuStdStrategyDebug");
    ASSERT_TRUE(frmCase::Loaded());
    frmCase &viewer = frmCase::Instance(Main);
    EXPECT_EQ(viewer.windowTitle(), "Case details for Strategy S");
    EXPECT_EQ(viewer.DisplayPeriod(), padding + 5);
    EXPECT_EQ(viewer.MaxPeriods, Main->StudyPeriods());
    const QString p5 = QString::number(padding + 5);
    EXPECT_EQ(viewer.Rows(), (QList<QStringList>{{"Row2", "S", "", "Start", p5},
                                                 {"Row3", "S", "BeginCase", "Period", p5},
                                                 {"Row4", "S", "Chart Price", "Value", "15"},
                                                 {"Row5", "S", "Out", "End", "15"}}));

    viewer.btnMoveNext->click();
    EXPECT_EQ(Main->CurrentPeriod(), padding + 6);
    EXPECT_EQ(viewer.txtPeriod->text(), QString::number(padding + 6));
    EXPECT_EQ(viewer.Rows().at(2).at(4), "16");
    // The chart moving on shows its period; Next steps from the display period.
    Main->SetCurrentPeriod(padding + 20);
    EXPECT_EQ(viewer.Rows().at(2).at(4), "30");
    viewer.btnMoveNext->click();
    EXPECT_EQ(Main->CurrentPeriod(), padding + 7);
    viewer.btnMoveLast->click();
    viewer.btnMoveNext->click();
    EXPECT_EQ(viewer.DisplayPeriod(), Main->StudyPeriods());
    EXPECT_EQ(viewer.Rows().at(2).at(4), "40");
    viewer.btnMoveFirst->click();
    viewer.btnMovePrevious->click();
    EXPECT_EQ(viewer.DisplayPeriod(), 1);
    EXPECT_EQ(Main->CurrentPeriod(), 1);

    // Another strategy with another path through its net: the rows are built anew.
    viewer.SetStrategy(Make(QStringLiteral("Broken"), true));
    viewer.SetDisplayPeriod(3);
    EXPECT_NE(viewer.Rows().size(), 4);
    EXPECT_EQ(viewer.Rows().at(0).at(1), "Broken");
}

TEST_F(StrategyCommands, TheCaseViewerKeepsItsColumnWidths)
{
    {
        PropertyBag bag;
        bag.WriteProperty("Col1Width", 2400);
        bag.WriteProperty("Col2Width", 0);
        bag.WriteToProgramFolder("frmCase");
    }
    auto *viewer = new frmCase;
    EXPECT_EQ(viewer->List->columnWidth(0), 160);
    EXPECT_EQ(viewer->List->columnWidth(1), 80) << "0 reads as 1200 twips";
    EXPECT_EQ(viewer->List->columnWidth(3), 80);
    viewer->List->setColumnWidth(2, 100);
    viewer->close();
    const PropertyBag saved = PropertyBag::ReadFromProgramFolder("frmCase");
    EXPECT_EQ(saved.ReadProperty("Col1Width").toFloat(), 2400);
    EXPECT_EQ(saved.ReadProperty("Col3Width").toFloat(), 1500);
    EXPECT_EQ(saved.ReadProperty("Col4Width").toFloat(), 1200);
    EXPECT_TRUE(saved.Contains("Width"));
}
