#include "workbench/PriceUpdateCommands.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "market/PSCollection.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "portfolio/PortfolioCommands.h"
#include "portfolio/model/Portfolio.h"
#include "webdata/ImportForm.h"
#include "webdata/QuoteReportCommands.h"
#include "webdata/WebServices.h"
#include "workbench/MainStatusBar.h"
#include "workbench/MainWindowHost.h"

#include <QPointer>
#include <QProgressBar>

namespace korvale {

namespace {

// The window's single instance, its requests' states shown in the main window's first panel.
ImportForm *dataManagementWindow(MainWindowHost &window)
{
    ImportForm *form = ImportForm::Instance(&window.MainWidget());
    form->Logic().MainStatus = [&window](const QString &text) { window.SetStatusPanel(text); };
    form->Logic().PortfolioWindowRepriced = RepricePortfolioWindow;
    form->Logic().OtherSeriesReread = [] {
        const std::shared_ptr<View> view = Current().View();
        if (!view || !view->PSCollection)
            return;
        for (const auto &series : *view->PSCollection)
            if (series.value != view->PSCollection->ChartSeries)
                series.value->Read();
    };
    return form;
}

// Shows the window modally; true when it imported prices. The window is unloaded afterwards
// when `unload` is set or the person left it with Exit.
bool showModally(ImportForm *form, bool unload)
{
    QPointer<ImportForm> guard(form);
    form->exec();
    if (!guard)
        return false;
    const bool dirty = form->Logic().Dirty;
    form->Logic().AutoRun = false;
    if (unload || form->UnloadRequested())
        delete form;
    return dirty;
}

// After a download the chart's portfolio values its open positions at the new last closes,
// and the chart shows the new prices: the symbol loaded again, or the whole view read again;
// the view's changes flag stays as it was.
void showNewPrices(MainWindowHost &window, bool viewAgain)
{
    if (const std::shared_ptr<Portfolio> portfolio = window.Portfolio())
        portfolio->PriceOpenedPositions();
    const std::shared_ptr<View> view = window.CurrentView();
    const bool dirty = view && view->Dirty();
    if (view)
        view->SetDirty(false);
    if (viewAgain)
        window.SetView(view);
    else if (view)
        emit view->SeriesChanged();
    if (const std::shared_ptr<View> shown = window.CurrentView())
        shown->SetDirty(dirty);
    window.SelectTreeViewNode(QStringLiteral("FollowItem.") + window.Symbol());
}

void updateCurrentSymbol(MainWindowHost &window)
{
    if (!G().InternetConnected) {
        MsgBoxShow(
            QStringLiteral("Price updates are not available right now.  Please try again later."));
        return;
    }
    ImportForm *form = dataManagementWindow(window);
    form->Logic().SetSelectedSymbol(window.Symbol());
    form->Logic().AutoRun = false;
    if (showModally(form, false))
        showNewPrices(window, false);
}

} // namespace

void UpdateAllPrices(MainWindowHost &window)
{
    ImportForm *form = dataManagementWindow(window);
    form->Logic().PopulateSymbolList();
    form->Logic().AutoRun = true;
    form->Logic().RunAll = true;
    if (showModally(form, true))
        showNewPrices(window, true);
}

bool PriceDownloadOffered()
{
    return !ServiceAddress(WebService::History).isEmpty() && ServiceReachable(WebService::History);
}

bool ImportNewSymbolHistory(MainWindowHost &window, const QString &ticker)
{
    ImportForm *form = dataManagementWindow(window);
    form->Logic().SetSelectedSymbol(ticker);
    form->Logic().Dirty = true;
    form->Logic().AutoRun = true;
    form->Logic().RunAll = false;
    if (!showModally(form, true))
        return false;
    if (const std::shared_ptr<View> view = window.CurrentView())
        emit view->SeriesChanged();
    return true;
}

void CheckHistoryOnStart(MainWindowHost &window,
                         const std::function<void(const QString &)> &startupMessage)
{
    Globals &g = G();
    const QDate today = window.Today();
    if (!PriceDownloadOffered() || g.Settings.MultiUser || g.LastHistoryUpdate >= today)
        return;
    if (startupMessage)
        startupMessage(QStringLiteral("Checking history status"));
    if (!g.Settings.CheckPricesOnStart)
        return;
    QPointer<ImportForm> form = dataManagementWindow(window);
    if (form->Logic().HistoryOutOfDate()) {
        if (MsgBoxShow(QStringLiteral("It appears historical prices may need updating.  Would you "
                                      "like to update now?"),
                       MsgBox::YesNo) == MsgBox::Yes)
            window.UpdatePrices();
    } else {
        g.LastHistoryUpdate = today;
    }
    // Loaded for the question only.
    delete form.data();
}

void RefreshIntraday(MainWindowHost &window,
                     const std::function<QString(DataManagement &)> &requestQuotes)
{
    if (!G().InternetConnected && !DataManagement::IntradayQuotesOff()) {
        MsgBoxShow(
            QStringLiteral("Price updates are not available right now.  Please try again later."));
        return;
    }
    window.SetStatusPanel(QStringLiteral("Refreshing intraday prices"));
    QProgressBar *bar = window.Status().ProgressBar();
    bar->setRange(0, 4);
    window.DisplayProgressBar(true);
    bar->setValue(1);
    QPointer<ImportForm> form = dataManagementWindow(window);
    const QString result = requestQuotes(form->Logic());
    bar->setValue(2);
    if (result == QLatin1String("Failed"))
        window.DisplayProgressBar(false);
    bar->setValue(3);
    if (const std::shared_ptr<View> view = window.CurrentView())
        emit view->SeriesChanged();
    AutoRefreshPortfolioWindow();
    UpdateQuoteReport();
    delete form.data();
    window.SetStatusPanel(QStringLiteral("Done"));
    window.DisplayProgressBar(false);
}

void RefreshIntradayQuotes(MainWindowHost &window)
{
    RefreshIntraday(window, [](DataManagement &logic) { return logic.RequestIntradayPrices(); });
}

void RegisterPriceUpdateCommands(MainWindowHost &window)
{
    window.Commands().SetCommand(QStringLiteral("mnuStdToolsUpdatePrices"),
                                 [&window] { updateCurrentSymbol(window); });
    window.Commands().SetCommand(QStringLiteral("mnuStdToolsRefeshIntraday"),
                                 [&window] { window.RefreshIntraday(); });
    // Asked only of a quote service the person named; the window is loaded for it unseen. The
    // switch names its symbol in the status bar when it ends, so what the request has to say
    // is shown after that.
    window.SetIntradayPriceUpdate([&window](const QString &ticker) {
        if (ServiceAddress(WebService::Quotes).isEmpty())
            return;
        DataManagement &logic = dataManagementWindow(window)->Logic();
        logic.MainStatus = [&window](const QString &text) {
            QMetaObject::invokeMethod(
                &window.MainWidget(),
                [guard = QPointer<QWidget>(&window.MainWidget()), &window, text] {
                    if (guard)
                        window.SetStatusPanel(text);
                },
                Qt::QueuedConnection);
        };
        logic.UpdateIntradayPrice(ticker);
    });
}

} // namespace korvale
