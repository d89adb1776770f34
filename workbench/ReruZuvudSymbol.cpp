// The symbol the main window shows and the scroll bar over its periods.
#include "workbench/ReruZuvud.h"

#include "annotations/FollowList.h"
#include "chart/ChartData.h"
#include "core/Globals.h"
#include "core/ctlHScroll.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "workbench/MainClientArea.h"

#include <algorithm>

namespace korvale {

namespace {
// The number of periods studied and shown while none is set.
constexpr qint32 DefaultPeriods = 250;
} // namespace

// The follow list gives the symbol's record, the current view loads its prices and derives
// every series from them, and the scroll bar ranges over the periods with the most recent
// ones shown, which draws the chart.
void ReruZuvud::SetSymbol(const QString &symbol)
{
    Globals &g = G();
    ChartState &state = m_chart.State;
    if (state.StudyPeriods == 0)
        state.StudyPeriods = DefaultPeriods;
    if (state.DisplayPeriods == 0)
        state.DisplayPeriods = DefaultPeriods;
    m_symbolText = symbol;
    g.CurrentSymbol = g.FollowList ? g.FollowList->GetSymbol(symbol) : nullptr;
    View *view = CurrentViewOrNull();
    if (view && !symbol.isEmpty()) {
        view->StudyPeriods = state.StudyPeriods;
        view->SetCurrentSymbol(symbol);
    }
    const PriceSeries *series = CurrentPriceSeriesOrNull();
    const int count = series && series->Prices ? series->Prices->Count() : 0;
    ctlHScroll &scroll = *m_client->HScroll;
    scroll.SetMin(1);
    scroll.SetMax(std::max(1, count - state.DisplayPeriods + 1));
    scroll.SetValue(scroll.Max());
}

void ReruZuvud::HScroll_Change()
{
    // After a scroll a resize of the window redraws at once.
    m_chart.State.TimeRedraw = false;
    m_chart.State.FirstDisplayPeriod = m_client->HScroll->Value();
    if (m_chart.State.RedrawOn)
        m_chart.Redraw();
    Dialogs().DoEvents();
}

} // namespace korvale
