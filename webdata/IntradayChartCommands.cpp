#include "webdata/IntradayChartCommands.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "market/WorkbenchHost.h"
#include "platform/FormRegistry.h"
#include "webdata/IntradayChart.h"

namespace korvale {

namespace {

// Shows the window (loaded when it is not) and fetches.
void showIntradayChart(WorkbenchHost &window)
{
    IntradayChart *chart = IntradayChart::Instance(&window.MainWidget());
    chart->MainSymbol = [&window] { return window.Symbol(); };
    chart->Model().DataRange = IntradayChartModel::Days;
    chart->show();
    chart->raise();
    chart->Update();
    window.RefreshWindowsMenu();
}

} // namespace

void RegisterIntradayChartCommands(WorkbenchHost &window)
{
    window.Commands().SetCommand(QStringLiteral("mnuStdViewIntradayChart"),
                                 [&window] { showIntradayChart(window); });
    window.RegisterStartupWindow(QStringLiteral("IntradayChart"),
                                 [&window] { showIntradayChart(window); });
    window.FollowSymbol([](const QString &ticker) {
        auto *chart = qobject_cast<IntradayChart *>(FindForm(QStringLiteral("IntradayChart")));
        if (!chart)
            return;
        chart->Model().Symbol = ticker;
        if (G().InternetConnected)
            chart->Update();
    });
}

} // namespace korvale
