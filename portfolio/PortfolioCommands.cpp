#include "portfolio/PortfolioCommands.h"

#include "annotations/Filter.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "market/PriceSeries.h"
#include "market/Symbol.h"
#include "market/View.h"
#include "market/WorkbenchHost.h"
#include "platform/DialogService.h"
#include "platform/VB.h"
#include "portfolio/formlogic/PortfolioHost.h"
#include "portfolio/forms/PortfolioForm.h"
#include "portfolio/forms/PortfolioReports.h"
#include "portfolio/forms/TransactionForm.h"
#include "portfolio/model/Portfolio.h"

namespace korvale {

namespace {

const QString NoPortfolio = QStringLiteral("There is no portfolio loaded.");

// Portfolio > View: the portfolio window on the chart's portfolio, at the chart's current bar
// and symbol.
void viewPortfolio(WorkbenchHost &window)
{
    const std::shared_ptr<Portfolio> portfolio = Current().Portfolio();
    if (!portfolio) {
        MsgBoxShow(NoPortfolio);
        return;
    }
    const WaitCursor wait;
    PortfolioForm &form = PortfolioForm::Instance();
    const PriceSeries *series = Current().PriceSeries().get();
    const int period = window.CurrentPeriod();
    if (series && period >= 1 && period <= series->Count().toInt())
        form.TransactionDate = series->Item(period)->PeriodDate;
    const bool opening = !PortfolioForm::Loaded();
    if (opening)
        form.show();
    if (form.AutoFilter())
        form.SetSymbolFilter(window.Symbol());
    form.SetSelectedSymbol(window.Symbol());
    form.SetPortfolio(portfolio);
    form.raise();
    form.activateWindow();
}

// Portfolio > Trade: a trade proposed at the chart's current bar, completed by the person in
// the entry window: the units held closed, or the default amount bought.
void trade(WorkbenchHost &window, PortfolioHost &portfolios)
{
    const std::shared_ptr<Portfolio> portfolio = Current().Portfolio();
    if (!portfolio) {
        MsgBoxShow(NoPortfolio);
        return;
    }
    const PriceSeries *series = Current().PriceSeries().get();
    const int period = window.CurrentPeriod();
    if (!series || !Current().Symbol() || period < 1 || period > series->Count().toInt()) {
        MsgBoxShow(QStringLiteral("The chart shows no bar to trade at: its symbol has no prices."),
                   MsgBox::Exclamation);
        return;
    }
    const ProgramSettings &settings = G().Settings;
    const Price &bar = *series->Item(period);
    const auto proposed =
        portfolio->ProposeTrade(Current().Symbol()->Ticker(), bar,
                                settings.DefaultTransactionAmount, settings.DefaultTransactionCost);
    proposed->Symbol = Current().Symbol()->Ticker();
    if (proposed->TransPrice == 0 && proposed->Units == 0)
        MsgBoxShow(QStringLiteral("The bar of ") + vb::CStr(bar.PeriodDate) +
                       QStringLiteral(" has no price: no units are proposed for the default "
                                      "amount."),
                   MsgBox::Exclamation);
    TransactionForm &form = TransactionForm::Instance();
    form.SetTransaction(proposed);
    form.Calculate();
    if (form.ShowModal(&window.MainWidget()) == QLatin1String("Okay")) {
        portfolios.RefreshTrades();
    }
    if (PortfolioForm::Loaded())
        PortfolioForm::Instance().RefreshForm();
}

// Portfolio > Clear Symbol... and Clear All: the transactions and positions of the chart's
// symbol, or of the whole portfolio, after asking; never of a protected portfolio.
void clear(WorkbenchHost &window, PortfolioHost &portfolios, bool all)
{
    if (const std::shared_ptr<Portfolio> portfolio = Current().Portfolio()) {
        if (portfolio->Protected) {
            MsgBoxShow(QStringLiteral("Then current portfolio is protected and cannot be cleared "
                                      "while protected.  To unprotect the portfolio change it's "
                                      "Protected property."));
            return;
        }
        const QString question =
            all ? QStringLiteral("Are you sure you want to delete all transactions in the "
                                 "current portfolio?")
                : QStringLiteral("Are you sure you want to delete all transactions for ") +
                      window.Symbol() + QStringLiteral(" in the current portfolio?");
        if (MsgBoxShow(question, MsgBox::YesNo, QStringLiteral("Clear Portfolio Confirmation")) !=
            MsgBox::Yes)
            return;
        // Clear takes the rows out of the portfolio as it deletes them; what it holds in
        // memory stays true, so nothing is read again (unsaved changes of other symbols stay).
        portfolio->Clear(all ? QString() : window.Symbol());
    }
    if (PortfolioForm::Loaded())
        PortfolioForm::Instance().RefreshForm();
    portfolios.RefreshTrades();
}

void report(WorkbenchHost &window, bool bySymbol)
{
    PortfolioReports &reports = PortfolioReports::Instance();
    if (reports.parentWidget() != &window.MainWidget())
        reports.setParent(&window.MainWidget(), reports.windowFlags());
    reports.show();
    reports.raise();
    if (bySymbol)
        reports.ReturnBySymbol();
    else
        reports.ReturnByPortfolio();
}

} // namespace

void RegisterPortfolioCommands(WorkbenchHost &window, PortfolioHost &portfolios)
{
    // Opening a portfolio makes it the chart's, marks and selects its node, and marks the
    // view changed, since a view keeps the portfolio it was saved with.
    window.SetOpener(QStringLiteral("Portfolio"), [&window, &portfolios](QObject &object) {
        auto *portfolio = qobject_cast<Portfolio *>(&object);
        if (!portfolio || !portfolios.SetPortfolio(portfolio->shared_from_this()))
            return;
        window.MarkNode(GetObjectPath(portfolio), true);
        if (View *view = CurrentViewOrNull())
            view->SetDirty(true);
        MsgBoxShow(portfolio->Name() + QStringLiteral(" is loaded."));
    });
    for (const char *key : {"mnuStdPortfolioView", "Portfolio"})
        window.Commands().SetCommand(QString::fromLatin1(key),
                                     [&window] { viewPortfolio(window); });
    window.RegisterStartupWindow(QStringLiteral("PortfolioForm"),
                                 [&window] { viewPortfolio(window); });
    window.Commands().SetCommand(QStringLiteral("mnuStdPortfolioTrade"),
                                 [&window, &portfolios] { trade(window, portfolios); });
    window.Commands().SetCommand(QStringLiteral("mnuStdPortfolioClear"),
                                 [&window, &portfolios] { clear(window, portfolios, false); });
    window.Commands().SetCommand(QStringLiteral("mnuStdPortfolioClearAll"),
                                 [&window, &portfolios] { clear(window, portfolios, true); });
    window.Commands().SetCommand(QStringLiteral("mnuStdPortfolioReportsReturnsBySymbol"),
                                 [&window] { report(window, true); });
    window.Commands().SetCommand(QStringLiteral("mnuStdPortfolioReportsReturnsByPortfolio"),
                                 [&window] { report(window, false); });
    // A new chart symbol: the window follows it with AutoFilter, and selects its position
    // with Use Auto Seek.
    window.FollowSymbol([&window](const QString &ticker) {
        if (!PortfolioForm::Loaded())
            return;
        PortfolioForm &form = PortfolioForm::Instance();
        if (form.AutoFilter())
            viewPortfolio(window);
        if (form.UseAutoSeek())
            form.SetCurrentSymbol(ticker);
    });
    // The window keeps to the follow-list filter: a screen applied hands it its portfolio
    // again, which reloads its lists; a reset refreshes it.
    if (!GlobalsOrNull())
        return;
    Filter &filter = GlobalFilter();
    QObject::connect(&filter, &Filter::Applied, &window.MainWidget(), [] {
        if (PortfolioForm::Loaded()) {
            PortfolioForm &form = PortfolioForm::Instance();
            form.SetPortfolio(form.Portfolio());
        }
    });
    QObject::connect(&filter, &Filter::Cleared, &window.MainWidget(), [] {
        if (PortfolioForm::Loaded())
            PortfolioForm::Instance().RefreshForm();
    });
}

void RepricePortfolioWindow()
{
    if (!PortfolioForm::Loaded())
        return;
    PortfolioForm &form = PortfolioForm::Instance();
    const bool autoFilter = form.AutoFilter();
    if (const std::shared_ptr<Portfolio> portfolio = form.Portfolio()) {
        portfolio->PriceOpenedPositions();
        form.SetAutoFilter(false);
        form.RefreshForm();
    }
    form.SetAutoFilter(autoFilter);
}

void AutoRefreshPortfolioWindow()
{
    if (PortfolioForm::Loaded() && PortfolioForm::Instance().AutoRefresh)
        PortfolioForm::Instance().RefreshForm();
}

} // namespace korvale
