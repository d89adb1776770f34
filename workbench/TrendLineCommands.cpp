#include "workbench/TrendLineCommands.h"

#include "annotations/FollowList.h"
#include "annotations/Note.h"
#include "annotations/TrendLine.h"
#include "annotations/TrendLineCommands.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/MemoForm.h"
#include "market/MarketHost.h"
#include "market/PSCollection.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "platform/Canvas.h"
#include "platform/DialogService.h"
#include "platform/VB.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainWindowHost.h"
#include "workbench/ObjectCommands.h"
#include "workbench/SeriesRemoval.h"

#include <QPlainTextEdit>

namespace korvale {

namespace Cmd = TrendLineCommands;

namespace {

qint32 rightEdge(MainWindowHost &window)
{
    const ChartState &state = window.chart().State;
    return state.FirstDisplayPeriod + state.DisplayPeriods;
}

int seriesCount()
{
    const PriceSeries *series = Current().PriceSeries().get();
    return series && series->Prices ? series->Prices->Count() : 0;
}

void extendAll(MainWindowHost &window)
{
    if (TrendLines *lines = window.ChartTrendlines())
        Cmd::ExtendAll(*lines, rightEdge(window), seriesCount(), window.TrendlineOffset());
}

void fit(MainWindowHost &window)
{
    if (const std::shared_ptr<TrendLine> line = window.SelectedLine()) {
        Cmd::Fit(*line, window.TrendlineOffset());
        window.SetCurrentObject(line);
    }
}

void resistanceSupport(MainWindowHost &window)
{
    const std::shared_ptr<TrendLine> source = window.SelectedLine();
    TrendLines *lines = window.ChartTrendlines();
    if (!source || !lines)
        return;
    window.SetSelectedLine(Cmd::ResistanceSupport(*lines, *source, window.TrendlineOffset()));
}

void fibonacci(MainWindowHost &window, Cmd::Fibonacci kind)
{
    const std::shared_ptr<TrendLine> source = window.SelectedLine();
    TrendLines *lines = window.ChartTrendlines();
    if (!source || !lines)
        return;
    Cmd::AddFibonacci(*lines, *source, kind, float(rightEdge(window)));
    window.RefreshToolbar();
}

// An answer that is not a number, and no answer, leave the offset as it is.
void settings(MainWindowHost &window)
{
    const std::optional<QString> answer = Dialogs().InputBox(
        QStringLiteral("Number of sigmas that the lines will be offset from the line of best fit."),
        QStringLiteral("Trendline Default Offset"), vb::CStr(window.TrendlineOffset()));
    if (!answer || answer->isEmpty())
        return;
    if (const std::optional<double> offset = vb::ParseNumber(*answer))
        window.SetTrendlineOffset(float(*offset));
}

// Whether the property grid shows one of the lines a clear takes away: it lets go of it once
// they are gone, so nothing is left there to edit, undo or delete once more.
bool showsClearedLine(MainWindowHost &window, const TrendLines &lines, bool fibonacciOnly)
{
    for (const auto &entry : lines)
        if (entry.value.get() == window.CurrentObject() &&
            (!fibonacciOnly || entry.value->LineType() == LineTypeCode::Fibonacci))
            return true;
    return false;
}

// The lines go only once their rows are deleted; until then the chart, the selection and the
// grid stay as they are.
bool clearTrendlines(MainWindowHost &window)
{
    TrendLines *lines = window.ChartTrendlines();
    // Held until it is no longer selected.
    const std::shared_ptr<TrendLine> selected = window.SelectedLine();
    const bool shown = lines && showsClearedLine(window, *lines, false);
    if (lines && !Cmd::ClearTrendlines(*lines))
        return false;
    window.SetSelectedLine(nullptr);
    if (shown)
        window.SetCurrentObject(nullptr);
    return true;
}

void clearFibonacci(MainWindowHost &window)
{
    TrendLines *lines = window.ChartTrendlines();
    const std::shared_ptr<TrendLine> selected = window.SelectedLine();
    const bool shown = lines && showsClearedLine(window, *lines, true);
    if (lines && !Cmd::ClearFibonacci(*lines))
        return;
    if (selected && selected->LineType() == LineTypeCode::Fibonacci)
        window.SetSelectedLine(nullptr);
    if (shown)
        window.SetCurrentObject(nullptr);
}

SeriesRemoval seriesRemoval(MainWindowHost &window)
{
    return SeriesRemoval(MainObjectHost::Of(window), window.chart());
}

// The view keeps what is left, so its next save forgets the overlays.
void clearOverlays(MainWindowHost &window)
{
    View *view = CurrentViewOrNull();
    const int before = view ? view->PSCollection->Count() : 0;
    seriesRemoval(window).ClearOverlays();
    if (view && view->PSCollection->Count() != before)
        view->SetDirty(true);
}

void clearDataSeries(MainWindowHost &window)
{
    if (Canvas *pane = window.chart().CurrentChart())
        seriesRemoval(window).ClearDataSeries(pane);
}

// The current pane loses its data series; the price pane also its lines and overlays.
void clearChart(MainWindowHost &window)
{
    Canvas *pane = window.chart().CurrentChart();
    if (!pane)
        return;
    if (pane->Name() == ChartNames::Price) {
        if (!clearTrendlines(window))
            return;
        clearOverlays(window);
    }
    clearDataSeries(window);
}

void drawLine(MainWindowHost &window)
{
    window.SetSelectedLine(nullptr);
    if (window.chart().State.Crosshairs)
        window.chart().SetCrosshairs(false);
    window.chart().SetDrawingLine(true);
}

// Insert > "Note...": a note on the period under the crosshair, unless the symbol already has
// one on that day.
void insertNote(MainWindowHost &window)
{
    const PriceSeries *series = Current().PriceSeries().get();
    const int period = window.CurrentPeriod();
    if (!series || !series->Prices || period < 1 || period > series->Prices->Count())
        return;
    auto note = std::make_shared<Note>();
    note->NoteDate = series->Prices->Item(period).PeriodDate;
    const FollowList::ItemPtr item =
        G().FollowList ? G().FollowList->GetItem(window.Symbol()) : nullptr;
    const Notes *shown = window.NoteList();
    if ((shown && ChartNotes::HasNoteOn(*shown, note->NoteDate)) ||
        (item && ChartNotes::StoredOn(item->RecId, note->NoteDate))) {
        MsgBoxShow(ChartNotes::ExistsMessage(note->NoteDate));
        return;
    }
    MemoForm *memo = MemoForm::Instance();
    memo->SetText(QString());
    memo->SetAction(QString());
    // A new note takes no link: the row an earlier edit showed would take one and lose it.
    memo->LinkEnabled = false;
    const auto store = [&note, memo] {
        note->Text = memo->TextBox->toPlainText();
        return note->Save();
    };
    if (memo->ShowModal(store) != QLatin1String("OK") || !window.AddNote(note))
        return;
    window.chart().ResetSelections();
    window.SetSelectedNote(note);
    window.DrawNotes();
}

} // namespace

void RegisterTrendLineCommands(MainWindowHost &window)
{
    CommandActions &commands = window.Commands();
    const auto set = [&commands, &window](const char *name, void (*command)(MainWindowHost &)) {
        commands.SetCommand(QString::fromLatin1(name), [&window, command] { command(window); });
    };
    set("mnuTrendlineFit", fit);
    set("mnuTrendlineExtend", [](MainWindowHost &w) {
        if (const std::shared_ptr<TrendLine> line = w.SelectedLine())
            Cmd::Extend(*line, rightEdge(w));
    });
    for (const char *name :
         {"mnuTrendlineExtendAll", "mnuStdEditExtendTrendlines", "mnuCrosshairExtendTrendlines"})
        set(name, extendAll);
    set("mnuTrendlineDelete", [](MainWindowHost &w) {
        if (const std::shared_ptr<TrendLine> line = w.SelectedLine())
            w.DeleteObject(line.get());
    });
    for (const char *name : {"mnuTrendlineDeleteAll", "mnuStdEditClearTrendLines"})
        set(name, [](MainWindowHost &w) { clearTrendlines(w); });
    set("mnuStdEditClearFibonacci", clearFibonacci);
    set("mnuStdEditClearChart", clearChart);
    set("mnuStdEditClearDataSeries", clearDataSeries);
    set("mnuStdEditClearOverlays", clearOverlays);
    for (const char *name : {"mnuTrendlineNewTrendline", "mnuStdInsertTrendline"})
        set(name, drawLine);
    set("mnuTrendlineNewResistanceSupport", resistanceSupport);
    set("mnuTrendlineNewFibonacciRetracement",
        [](MainWindowHost &w) { fibonacci(w, Cmd::Fibonacci::Retracement); });
    set("mnuTrendlineNewFibonacciExtensions",
        [](MainWindowHost &w) { fibonacci(w, Cmd::Fibonacci::Extensions); });
    set("mnuTrendlineSettings", settings);
    set("mnuStdToolsExtendTrendlines",
        [](MainWindowHost &w) { Cmd::ExtendFollowList(w, w.TrendlineOffset()); });
    window.Menus().SetOpening(QStringLiteral("mnuTrendline"), [&window] {
        const TrendLines *lines = window.Trendlines();
        window.Commands().SetEnabled(QStringLiteral("mnuTrendlineExtendAll"),
                                     lines && lines->Count() > 0);
    });
    // Fit and Resistance/Support wait for a selected line: showing a line's properties
    // switches them.
    for (const char *name : {"mnuTrendlineFit", "mnuTrendlineNewResistanceSupport"})
        commands.SetEnabled(QString::fromLatin1(name), false);

    set("mnuStdInsertNote", insertNote);
    // Insert > "Note..." is offered while the markers are shown (DrawNotes keeps it in step).
    commands.SetVisible(QStringLiteral("mnuStdInsertNote"), window.chart().State.ViewNotes);
    set("mnuNotesEdit", [](MainWindowHost &w) {
        if (const std::shared_ptr<Note> note = w.SelectedNote())
            w.NoteImage_DblClick(note->Key());
    });
    set("mnuNotesDelete", [](MainWindowHost &w) { w.DeleteSelectedNote(); });
}

} // namespace korvale
