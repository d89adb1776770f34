/*
 * Binds the zoom, scale, tool, note and macro commands of the main window to calls on its chart.
 * Which tool is active is not stored here: the three tool buttons are worked out from two flags in
 * the chart's State. Each toolbar command therefore runs first and the buttons are set again after
 * it, as they are when the chart reports a changed tool. The commands hold references to the
 * window and its chart, which must outlive them.
 */
#include "workbench/ChartCommands.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "platform/DialogService.h"
#include "workbench/MainWindowHost.h"

#include <QAction>

namespace korvale {

namespace {

// The margins of the price range change by a tenth of it per click.
constexpr double ScaleStep = 0.1;

const QString PointerKey = QStringLiteral("Pointer");
const QString CrosshairsKey = QStringLiteral("Crosshairs");
const QString LineKey = QStringLiteral("Line");

// Exactly one of the three tool buttons shows pressed: the active tool's.
void showActiveTool(MainWindowHost &window)
{
    const ChartState &state = window.chart().State;
    CommandActions &commands = window.Commands();
    // Line drawing is looked at first: with both flags set, Line shows pressed and Crosshairs does
    // not, while the menu item below still follows Crosshairs alone.
    commands.SetChecked(LineKey, state.DrawingLine);
    commands.SetChecked(CrosshairsKey, !state.DrawingLine && state.Crosshairs);
    commands.SetChecked(PointerKey, !state.DrawingLine && !state.Crosshairs);
    commands.SetChecked(QStringLiteral("mnuStdToolsCrosshair"), state.Crosshairs);
}

void runToolbarMacro(const ChartState &state)
{
    if (state.ToolbarMacro.isEmpty())
        return;
    // The runner may be unset; that ends in the same message as a macro it could not run.
    const auto &run = G().RunMacro;
    if (run && run(state.ToolbarMacro))
        return;
    MsgBoxShow(QStringLiteral("The macro refrenced by your toolbar setting can not be found."),
               MsgBox::OKOnly | MsgBox::Exclamation);
}

void selectPointer(Chart &chart)
{
    if (chart.State.Crosshairs)
        chart.SetCrosshairs(false);
    if (chart.State.DrawingLine)
        chart.SetDrawingLine(false);
}

void selectCrosshairs(Chart &chart)
{
    // The other mode goes off before this one comes on, so that the two flags are not set
    // together.
    if (chart.State.DrawingLine)
        chart.SetDrawingLine(false);
    chart.SetCrosshairs(true);
}

void selectLine(Chart &chart)
{
    if (chart.State.Crosshairs)
        chart.SetCrosshairs(false);
    chart.SetDrawingLine(true);
}

} // namespace

void RegisterChartCommands(MainWindowHost &window)
{
    Chart &chart = window.chart();
    CommandActions &commands = window.Commands();
    commands.SetCommand(QStringLiteral("mnuStdViewZoomIn"), [&chart] { chart.ZoomIn(); });
    commands.SetCommand(QStringLiteral("mnuStdViewZoomOut"), [&chart] { chart.ZoomOut(); });

    const std::pair<QString, std::function<void()>> buttons[] = {
        {QStringLiteral("ZoomIn"), [&chart] { chart.ZoomIn(); }},
        {QStringLiteral("ZoomOut"), [&chart] { chart.ZoomOut(); }},
        {QStringLiteral("ScaleUp"), [&chart] { chart.ChangeScaleZoom(-ScaleStep); }},
        {QStringLiteral("ScaleDown"), [&chart] { chart.ChangeScaleZoom(ScaleStep); }},
        {PointerKey, [&chart] { selectPointer(chart); }},
        {CrosshairsKey, [&chart] { selectCrosshairs(chart); }},
        {LineKey, [&chart] { selectLine(chart); }},
        {QStringLiteral("Note"), [&commands] { commands.Run(QStringLiteral("mnuStdInsertNote")); }},
        {QStringLiteral("Macro"), [&chart] { runToolbarMacro(chart.State); }},
    };
    for (const auto &[key, command] : buttons)
        commands.SetCommand(key, [&window, command] {
            command();
            // Qt flips a checkable action when it is clicked, so a click on the active tool would
            // release its button; this presses it again.
            showActiveTool(window);
        });

    for (const QString &key : {PointerKey, CrosshairsKey, LineKey})
        commands.Action(key)->setCheckable(true);
    QObject::connect(&chart, &Chart::ToolChanged, &window.MainWidget(),
                     [&window] { showActiveTool(window); });
    showActiveTool(window);
}

} // namespace korvale
