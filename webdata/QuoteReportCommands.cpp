/*
 * Connects the quote report window and the report configurator to the main window.
 * RegisterQuoteReportCommands gives the host its callbacks: opening and start-up go through
 * reportWindow, while symbol changes and refreshes use loadedReportWindow and do nothing when it
 * finds no window. Callbacks that capture the host hold it by reference, so it must outlive them.
 */
#include "webdata/QuoteReportCommands.h"

#include "annotations/Filter.h"
#include "annotations/FollowList.h"
#include "core/Globals.h"
#include "market/WorkbenchHost.h"
#include "platform/FormRegistry.h"
#include "webdata/QuoteReports.h"
#include "webdata/YahooReport.h"
#include "webdata/frmReportConfigurator.h"

namespace korvale {

namespace {

YahooReport *loadedReportWindow()
{
    return qobject_cast<YahooReport *>(FindForm(QStringLiteral("YahooReport")));
}

YahooReport *reportWindow(WorkbenchHost &window)
{
    YahooReport *report = YahooReport::Instance(&window.MainWidget());
    // Set again on each call. The symbol is switched first; an entry is made current only when the
    // follow list has one for it.
    report->SymbolChosen = [&window](const QString &symbol) {
        window.SetSymbol(symbol);
        if (G().FollowList)
            if (const auto item = G().FollowList->GetItem(symbol))
                window.MakeCurrent(item.get());
    };
    return report;
}

void openReport(WorkbenchHost &window, const QString &key)
{
    YahooReport *report = reportWindow(window);
    // The key goes in before the update because the model looks the report up by it; the host's
    // symbol then selects its row among the new ones.
    report->Model().ReportKey = key;
    report->Update();
    report->Model().SetCurrentSymbol(window.Symbol());
    report->show();
    report->raise();
    window.RefreshWindowsMenu();
}

void editReport(WorkbenchHost &window, Report &report)
{
    const std::shared_ptr<Reports> reports = CurrentReports();
    // The configurator takes a shared pointer, so the report is looked up again by its key; one no
    // longer in the collection is not edited. The pointer also keeps the report alive while the
    // dialog runs.
    const std::shared_ptr<Report> shared = reports ? reports->Find(report.Key()) : nullptr;
    if (!shared)
        return;
    frmReportConfigurator configurator(&window.MainWidget());
    configurator.SetReport(shared);
    configurator.exec();
}

} // namespace

void RegisterQuoteReportCommands(WorkbenchHost &window)
{
    window.SetOpener(QStringLiteral("Report"), [&window](QObject &object) {
        if (auto *report = qobject_cast<Report *>(&object))
            openReport(window, report->Key());
    });
    window.SetEditor(QStringLiteral("Report"), [&window](QObject &object) {
        if (auto *report = qobject_cast<Report *>(&object))
            editReport(window, *report);
    });
    window.RegisterStartupWindow(QStringLiteral("YahooReport"), [&window] {
        YahooReport *report = reportWindow(window);
        report->show();
        report->Update();
    });
    window.FollowSymbol([](const QString &ticker) {
        if (YahooReport *report = loadedReportWindow())
            report->Model().SetCurrentSymbol(ticker);
    });
    // A screen applied: the open report asks for its quotes again, of the passing symbols
    // when it keeps to the filter.
    if (GlobalsOrNull())
        QObject::connect(&GlobalFilter(), &Filter::Applied, &window.MainWidget(),
                         &UpdateQuoteReport);
}

void UpdateQuoteReport()
{
    if (YahooReport *report = loadedReportWindow())
        report->Update();
}

} // namespace korvale
