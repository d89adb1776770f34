// The Strategy menu: the signal plot, Reset Charts, the case viewer, the step test, and the
// redraw at the end of the current strategy's signal runs.
#include "strategy/StrategyCommands.h"

#include "chart/Chart.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "market/ComputingContext.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/MarketHost.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "strategy/Strategy.h"
#include "strategy/StrategyHost.h"
#include "strategy/StrategyPage.h"
#include "strategy/StrategyRuns.h"
#include "strategy/frmCase.h"
#include "workflow/control/Plexaran.h"
#include "workflow/model/Enumerations.h"

namespace korvale {

namespace {

const QString ResetItem = QStringLiteral("mnuStdStrategyReset");
const QString TestItem = QStringLiteral("mnuStdStrategyTest");

// The strategy's signal over every bar as the view's series "Signal(<name>)"; the series of
// the same formula the view holds is taken out of the view and the explorer first. Null when
// no signal came (the run shows why).
std::shared_ptr<DataSeries> signalSeries(StrategyHost &window, Strategy &strategy, View &view)
{
    const std::shared_ptr<DataSeries> series =
        strategy.GetSignalSeries(ComputingContext(view.shared_from_this()));
    if (!series)
        return nullptr;
    series->Mean = 0;
    series->StdDeviation = 1;
    series->SetViewId(view.RecId);
    series->SetName(QStringLiteral("Signal(") + strategy.Name() + QLatin1Char(')'));
    series->Formula = QStringLiteral("@Signal(") + strategy.Name() + QLatin1Char(')');
    series->SeriesType = QStringLiteral("Data");
    series->Keep = true;
    if (const auto former = view.DSCollection->FindByFormula(series->Formula)) {
        window.RemoveExplorerNode(GetObjectPath(former.get()));
        view.DSCollection->Remove(former->Key());
    }
    return series;
}

// The new series on its pane: selected, current, drawn, in the explorer.
void showPlotted(StrategyHost &window, View &view, const std::shared_ptr<DataSeries> &series)
{
    Chart &chart = window.chart();
    chart.ResetSelections();
    series->SetSelected(true);
    window.SetCurrentSeries(series.get());
    window.SetChartView(0);
    if (Canvas *pane = chart.Pane(series->ChartName(), series->ChartIndex()))
        chart.RefreshChart(pane, false);
    window.Commands().SetEnabled(ResetItem, true);
    window.AddExplorerNode(GetObjectPath(view.DSCollection.get()), series);
    view.SetDirty(true);
}

void showSignal(StrategyHost &window)
{
    StrategyPage &page = StrategyPage::Of(window);
    const std::shared_ptr<Strategy> strategy = page.Current();
    View *view = CurrentViewOrNull();
    if (!strategy || !view) {
        MsgBoxShow(QStringLiteral("No strategy is loaded."));
        return;
    }
    if (!strategy->Loaded())
        page.LoadStrategyWorkflow();
    if (!strategy->Workflow()) {
        MsgBoxShow(QStringLiteral("The strategy is not set-up correctly."));
        return;
    }
    const QString reason = plxr::Plexaran::CheckWorkflow(strategy->Workflow().get());
    if (!reason.isEmpty()) {
        MsgBoxShow(reason);
        return;
    }
    const std::shared_ptr<DataSeries> series = signalSeries(window, *strategy, *view);
    if (!series)
        return;
    // The pane is chosen once the former series has gone, so that a pane it alone used
    // takes the new one.
    const Canvas *pane = window.chart().GetEmptyIndicatorChart();
    if (!pane)
        return;
    series->SetChartName(ChartNames::Indicator);
    series->SetChartIndex(pane->Index());
    if (!view->DSCollection->Add(series))
        return;
    showPlotted(window, *view, series);
}

void resetCharts(StrategyHost &window)
{
    View *view = CurrentViewOrNull();
    Chart &chart = window.chart();
    if (view) {
        DSCollection &collection = *view->DSCollection;
        for (int i = collection.Count(); i >= 1; --i) {
            const auto series = collection.Item(i);
            if (!series || !series->Formula.startsWith(QLatin1Char('@')))
                continue;
            window.RemoveExplorerNode(GetObjectPath(series.get()));
            collection.Remove(series->Key());
        }
        window.SetCurrentSeries(nullptr);
        for (int index = chart.IndicatorChartCount(); index >= 1; --index) {
            bool used = false;
            for (const auto &entry : collection)
                used = used || (entry.value->ChartName() == ChartNames::Indicator &&
                                entry.value->ChartIndex() == index);
            if (!used)
                chart.RemoveIndicatorChart(index);
        }
    }
    chart.ArrangeIndicatorCharts();
    window.Commands().SetEnabled(ResetItem, false);
}

void showCase(StrategyHost &window)
{
    const std::shared_ptr<Strategy> strategy = StrategyPage::Of(window).Current();
    if (!strategy) {
        MsgBoxShow(QStringLiteral("There is no strategy loaded."));
        return;
    }
    frmCase &viewer = frmCase::Instance(&window.MainWidget());
    viewer.setWindowTitle(QStringLiteral("Case details for Strategy ") + strategy->Name());
    viewer.SetStrategy(strategy);
    viewer.MoveChart = [&window](qint32 period) {
        window.SetCurrentPeriod(period);
        window.PositionVCrossHair();
    };
    viewer.SetDisplayPeriod(window.CurrentPeriod());
    viewer.showNormal();
    viewer.raise();
    viewer.activateWindow();
    viewer.MaxPeriods = window.StudyPeriods();
}

void stepTest(StrategyHost &window)
{
    CommandActions &commands = window.Commands();
    plxr::Plexaran &diagram = window.Diagram();
    if (commands.Checked(TestItem)) {
        commands.SetChecked(TestItem, false);
        diagram.SetUseMode(plxr::plxDesign);
        return;
    }
    window.SetChartView(1);
    diagram.SetUseMode(plxr::plxStepTest);
    commands.SetChecked(TestItem, true);
}

// A finished run redraws the pane of its series while the view shows the chart's symbol and
// drawing is on; an aborted one lets its partial series go and spaces the panes again.
void runFinished(StrategyHost &window, Strategy &strategy, const QString &status)
{
    Chart &chart = window.chart();
    if (status == QLatin1String("Normal")) {
        const View *view = CurrentViewOrNull();
        if (!view || view->CurrentSymbol() != window.Symbol() || !chart.State.RedrawOn)
            return;
        if (Canvas *pane = chart.ObjectsChart(strategy.RunDataSeries.get()))
            chart.RefreshChart(pane, false);
    } else if (status == QLatin1String("Aborted")) {
        strategy.RunDataSeries.reset();
        window.DistributeDividers();
        window.Form_Resize();
    }
}

} // namespace

std::shared_ptr<DataSeries> PlotStrategySignal(StrategyHost &window, Strategy &strategy,
                                               const QString &chartName, int chartIndex)
{
    if (chartName != ChartNames::Indicator) {
        MsgBoxShow(QStringLiteral("Strategy signals can only be plotted on Indicator Charts."));
        return nullptr;
    }
    View *view = CurrentViewOrNull();
    if (!view)
        return nullptr;
    const std::shared_ptr<DataSeries> series = signalSeries(window, strategy, *view);
    if (!series)
        return nullptr;
    series->SetChartName(chartName);
    series->SetChartIndex(chartIndex);
    view->DSCollection->Add(series);
    showPlotted(window, *view, series);
    return series;
}

void RegisterStrategyCommands(StrategyHost &window)
{
    CommandActions &commands = window.Commands();
    commands.SetCommand(QStringLiteral("mnuStdStrategyShowSignal"),
                        [&window] { showSignal(window); });
    commands.SetCommand(QStringLiteral("mnuStdStrategyDebug"), [&window] { showCase(window); });
    commands.SetCommand(ResetItem, [&window] { resetCharts(window); });
    commands.SetEnabled(ResetItem, false);
    commands.SetCommand(TestItem, [&window] { stepTest(window); });
    RegisterStrategyRuns(window);
    window.FollowPeriod([](int period) {
        if (frmCase::Loaded() && frmCase::Instance(nullptr).isVisible())
            frmCase::Instance(nullptr).ShowCase(period);
    });
    StrategyPage::Of(window).RunFinished = [&window](Strategy &strategy, const QString &status) {
        runFinished(window, strategy, status);
    };
}

} // namespace korvale
