// Back-tests and current signals of the current strategy over the chart's or every followed
// symbol.
#include "strategy/StrategyRuns.h"

#include "annotations/Filter.h"
#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "chart/Chart.h"
#include "core/CommandActions.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "core/Selection.h"
#include "market/ComputingContext.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "portfolio/model/Portfolio.h"
#include "strategy/CurrentSignals.h"
#include "strategy/FollowListProgress.h"
#include "strategy/Strategy.h"
#include "strategy/StrategyHost.h"
#include "strategy/StrategyPage.h"

namespace korvale {

namespace {

const QString NoStrategy = QStringLiteral("There is no strategy loaded.");
const QString NoPortfolio = QStringLiteral("There is no portfolio loaded to record trades in.");

// The amount of one position is set: a back-test sized by 0 would trade 0 units and store
// them. False after telling the person where to set it.
bool amountSet()
{
    if (G().Settings.DefaultTransactionAmount != 0)
        return true;
    MsgBoxShow(QStringLiteral("The Default Transaction Amount is 0, so a back-test would trade 0 "
                              "units.  Set the amount under View > Settings ... first."));
    return false;
}

// The options of a back-test into the portfolio. A portfolio valued at actual prices is
// offered the adjusted basis first; nullopt when the person cancels. `switchToAdjusted` tells
// whether the portfolio takes the adjusted basis once a run is stored.
std::optional<BacktestOptions> askOptions(const Portfolio &portfolio, bool &switchToAdjusted)
{
    BacktestOptions options;
    options.Amount = G().Settings.DefaultTransactionAmount;
    switchToAdjusted = false;
    // A protected portfolio is refused by the back-test before anything is asked.
    if (portfolio.SummaryType != 1 || portfolio.Protected)
        return options;
    const int answer = MsgBoxShow(
        QStringLiteral("The current portfolio is using the Actual Price summary method.  The "
                       "Adjusted Price summary method is more appropriate for back-testing.  "
                       "Would you like it changed?"),
        MsgBox::YesNoCancel);
    if (answer == MsgBox::Cancel)
        return std::nullopt;
    switchToAdjusted = answer == MsgBox::Yes;
    options.Adjusted = switchToAdjusted;
    return options;
}

// One symbol back-tested into the portfolio in the view's series computed for it; what the
// run has to say is shown. True when the run was stored.
bool backtestSymbol(Strategy &strategy, const std::shared_ptr<const View> &view,
                    const QString &symbol, Portfolio &portfolio, const BacktestOptions &options,
                    bool switchToAdjusted)
{
    const BacktestResult result =
        strategy.Backtest(ComputingContext::Of(view, symbol), portfolio, options);
    if (!result.Message.isEmpty())
        MsgBoxShow(result.Message);
    if (result.Stored() && switchToAdjusted && portfolio.SummaryType != 0) {
        portfolio.SummaryType = 0;
        portfolio.SetDirty(true);
    }
    return result.Stored();
}

bool inRun(const FollowItem &item, bool filterOn)
{
    return (!filterOn || item.Filtered) && !item.Exclude;
}

// The trade markers read again and the portfolio window shown afresh: a run replaces the
// trades the markers stood for.
void showTrades(StrategyHost &window)
{
    window.RefreshTrades();
    window.RefreshPortfolioWindow();
}

// The end of a run over the follow list: drawing on, and "Done" when the run went through (a run
// the person stopped keeps what it stored, and is done too); a run that another program or a
// failure stopped says nothing there, its message has said why.
void finishRun(StrategyHost &window, ProgressReport &progress, bool completed)
{
    window.chart().State.RedrawOn = true;
    progress.End();
    window.SetStatusPanel(completed ? QStringLiteral("Done") : QString());
}

void backtest(StrategyHost &window)
{
    window.chart().ResetSelections();
    const QString symbol = window.Symbol();
    const FollowList *list = G().FollowList.get();
    if (const auto item = list ? list->Item(symbol) : nullptr; item && item->Exclude) {
        MsgBoxShow(QStringLiteral("The current symbol is excluded from backtesting.  Change it's "
                                  "Exclude property to allow testing."));
        return;
    }
    StrategyPage &page = StrategyPage::Of(window);
    const std::shared_ptr<Strategy> strategy = page.Current();
    if (!strategy) {
        MsgBoxShow(NoStrategy);
        return;
    }
    const std::shared_ptr<Portfolio> portfolio = window.Portfolio();
    if (!portfolio) {
        MsgBoxShow(NoPortfolio);
        return;
    }
    const std::shared_ptr<const View> view = Current().View();
    if (!view || !amountSet())
        return;
    // A strategy that could not be saved has said why: the person tries again.
    if (strategy->Dirty() && !strategy->Save())
        return;
    if (!strategy->Loaded())
        page.LoadStrategyWorkflow();
    if ((portfolio->TransactionCount() > 0 || !portfolio->TransactionsLoaded) &&
        MsgBoxShow(QStringLiteral("Current portfolio will be cleared for symbol ") + symbol +
                       QLatin1Char('.'),
                   MsgBox::OKCancel) == MsgBox::Cancel)
        return;
    bool switchToAdjusted = false;
    const std::optional<BacktestOptions> options = askOptions(*portfolio, switchToAdjusted);
    if (!options)
        return;
    try {
        const WaitCursor wait;
        backtestSymbol(*strategy, view, symbol, *portfolio, *options, switchToAdjusted);
        showTrades(window);
        window.Redraw();
    } catch (const Error &error) {
        MsgBoxShow(error.Description);
    }
}

// The portfolio emptied for a back-test of every followed symbol; false when it could not
// be (the person was told).
bool clearForRun(Portfolio &portfolio)
{
    DBConnection &db = *G().MainConnection;
    const QString notDone =
        QStringLiteral("The back-test of the followed symbols was not stored in the portfolio %1")
            .arg(portfolio.Name());
    DBConnection::Transaction clearing(db);
    if (!clearing.Begun(notDone) || !portfolio.Clear())
        return false;
    return clearing.Committed(notDone);
}

// Each followed symbol in the run back-tested into the emptied portfolio; false when the run
// ended before the last (a back-test that ended early or was not stored).
bool backtestFollowed(StrategyHost &window, const FollowList &list, Strategy &strategy,
                      const std::shared_ptr<const View> &view, Portfolio &portfolio,
                      const BacktestOptions &options, bool switchToAdjusted,
                      ProgressReport &progress)
{
    try {
        showTrades(window);
        window.chart().State.RedrawOn = false;
        const bool filterOn = GlobalFilter().FilterOn;
        int n = 0;
        for (const auto &entry : list) {
            const FollowItem &item = *entry.value;
            if (!inRun(item, filterOn))
                continue;
            if (progress.Cancelled())
                break;
            progress.SetMessage(QStringLiteral("Back-testing ") + item.Symbol);
            progress.SetValue(++n);
            // A back-test that ended early (a net that can't be cast, a failed evaluation, a
            // store that did not go in) ends the command with the symbols done so far.
            if (!backtestSymbol(strategy, view, item.Symbol, portfolio, options, switchToAdjusted))
                return false;
        }
    } catch (const Error &) {
        return false;
    }
    return true;
}

void backtestAll(StrategyHost &window)
{
    window.ResetMarkerSelections();
    const std::shared_ptr<Strategy> strategy = StrategyPage::Of(window).Current();
    const std::shared_ptr<Portfolio> portfolio = window.Portfolio();
    if (!strategy) {
        MsgBoxShow(NoStrategy);
        return;
    }
    if (!portfolio) {
        MsgBoxShow(NoPortfolio);
        return;
    }
    if (portfolio->Protected) {
        MsgBoxShow(QStringLiteral(
            "The current portfolio can't be used for back-testing because it is protected."));
        return;
    }
    const std::shared_ptr<const View> view = Current().View();
    if (!view || !amountSet())
        return;
    if (!strategy->Loaded())
        StrategyPage::Of(window).LoadStrategyWorkflow();
    const std::shared_ptr<FollowList> list = G().FollowList;
    if (!list)
        return;
    bool switchToAdjusted = false;
    const std::optional<BacktestOptions> options = askOptions(*portfolio, switchToAdjusted);
    if (!options)
        return;
    FollowListProgress progress(window);
    progress.Begin(list->Count());
    const bool complete =
        clearForRun(*portfolio) && backtestFollowed(window, *list, *strategy, view, *portfolio,
                                                    *options, switchToAdjusted, progress);
    if (complete) {
        portfolio->TransactionsLoaded = true;
        portfolio->SetDirty(false);
    }
    finishRun(window, progress, complete);
    showTrades(window);
}

void currentSignals(StrategyHost &window)
{
    const std::shared_ptr<FollowList> list = G().FollowList;
    if (!list)
        return;
    FollowListProgress progress(window);
    progress.Begin(list->Count());
    window.chart().State.RedrawOn = false;
    const std::optional<int> written = RefreshCurrentSignals(
        *list, Current().View(), GlobalFilter().FilterOn, StrategyPage::Of(window).Current(),
        progress,
        [&window](FollowItem &item) { window.RefreshExplorerNode(GetObjectPath(&item)); });
    finishRun(window, progress, written.has_value());
}

} // namespace

void RegisterStrategyRuns(StrategyHost &window)
{
    CommandActions &commands = window.Commands();
    commands.SetCommand(QStringLiteral("mnuStdStrategyBacktest"), [&window] { backtest(window); });
    commands.SetCommand(QStringLiteral("mnuStdStrategyBacktestAll"),
                        [&window] { backtestAll(window); });
    commands.SetCommand(QStringLiteral("mnuStdToolsCurrentSignals"),
                        [&window] { currentSignals(window); });
}

} // namespace korvale
