// The periods the main window studies and the scroll bar over the ones it shows.
#include "workbench/ReruZuvud.h"

#include "chart/ChartData.h"
#include "chart/DrawingSwitch.h"
#include "core/Globals.h"
#include "core/ctlHScroll.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "workbench/MainClientArea.h"
#include "workbench/ObjectHost.h"

namespace korvale {

void ReruZuvud::SetStudyPeriods(qint32 periods)
{
    ChartState &state = m_chart.State;
    if (periods < state.DisplayPeriods)
        m_chart.AssignDisplayPeriods(periods);
    state.StudyPeriods = periods;
    View *view = CurrentViewOrNull();
    const bool viewDirty = view && view->Dirty();
    {
        DrawingSwitch quiet(state.RedrawOn, false);
        if (view)
            view->SetDirty(false);
        // Loading the symbol again reads the main series over the new number of periods.
        SetSymbol(m_symbolText);
        if (view)
            view->SetDirty(viewDirty);
        const PriceSeries *series = CurrentPriceSeriesOrNull();
        const qint32 count = series && series->Prices ? qint32(series->Prices->Count()) : 0;
        if (state.FirstDisplayPeriod + state.DisplayPeriods > count) {
            if (state.DisplayPeriods > count)
                m_chart.SetDisplayPeriods(count);
            state.FirstDisplayPeriod = std::max(1, count - state.DisplayPeriods + 1);
        }
        // The symbol made its follow item current; the window's settings, where the periods
        // are edited, are what the grid shows again, and the tree highlights no node.
        m_objects->MakeWindowCurrent();
        state.RedrawOn = true;
        m_chart.Redraw(false);
        // The symbol was read with drawing off, which left its panes hidden.
        setPanesVisible(true, true);
    }
}

// The bar ranges over the first periods; its thumb is as long as the share of the bars the
// panes show, while a page is half of them.
void ReruZuvud::SetScrollBar(qint32 value, qint32 max, qint32 largeChange)
{
    ctlHScroll &scroll = *m_client->HScroll;
    scroll.SetShownSpan(m_chart.State.DisplayPeriods);
    scroll.SetLargeChange(largeChange);
    scroll.SetMax(max);
    scroll.SetMin(1);
    scroll.SetValue(value);
}

} // namespace korvale
