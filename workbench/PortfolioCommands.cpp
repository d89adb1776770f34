#include "workbench/PortfolioCommands.h"

#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "portfolio/forms/PortfolioForm.h"
#include "portfolio/forms/PortfolioReports.h"
#include "portfolio/model/Portfolio.h"
#include "workbench/CommandActions.h"
#include "workbench/Explorer.h"
#include "workbench/ObjectHost.h"
#include "workbench/ReruZuvud.h"

namespace korvale {

namespace {

// Portfolio > View: the portfolio window on the chart's portfolio, at the chart's current bar
// and symbol.
void viewPortfolio(ReruZuvud &window)
{
    const std::shared_ptr<Portfolio> portfolio = window.Portfolio();
    if (!portfolio) {
        MsgBoxShow(QStringLiteral("There is no portfolio loaded."));
        return;
    }
    const WaitCursor wait;
    PortfolioForm &form = PortfolioForm::Instance();
    const PriceSeries *series = G().CurrentPriceSeries.get();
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

} // namespace

void RegisterPortfolioCommands(ReruZuvud &window)
{
    // Opening a portfolio makes it the chart's, marks and selects its node, and marks the
    // view changed, since a view keeps the portfolio it was saved with.
    window.Objects().SetOpener(QStringLiteral("Portfolio"), [&window](QObject &object) {
        auto *portfolio = qobject_cast<Portfolio *>(&object);
        if (!portfolio)
            return;
        window.SetPortfolio(portfolio->shared_from_this());
        window.Explorer().MarkNode(GetObjectPath(portfolio), true);
        if (View *view = CurrentViewOrNull())
            view->SetDirty(true);
        MsgBoxShow(portfolio->Name() + QStringLiteral(" is loaded."));
    });
    for (const char *key : {"mnuStdPortfolioView", "Portfolio"})
        window.Commands().SetCommand(QString::fromLatin1(key),
                                     [&window] { viewPortfolio(window); });
    // A new chart symbol: the window follows it with AutoFilter, and selects its position
    // with Use Auto Seek.
    window.Receivers().PortfolioWindow = [&window](const QString &ticker) {
        if (!PortfolioForm::Loaded())
            return;
        PortfolioForm &form = PortfolioForm::Instance();
        if (form.AutoFilter())
            viewPortfolio(window);
        if (form.UseAutoSeek())
            form.SetCurrentSymbol(ticker);
    };
}

} // namespace korvale
