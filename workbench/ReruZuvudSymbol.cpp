// The symbol the main window shows and the scroll bar over its periods.
#include "workbench/ReruZuvud.h"

#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "chart/ChartData.h"
#include "chart/ChartWidget.h"
#include "chart/DisplayWindow.h"
#include "chart/DrawingSwitch.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/PropertyGrid.h"
#include "core/ctlHScroll.h"
#include "market/DSCollection.h"
#include "market/PSCollection.h"
#include "market/PriceSeries.h"
#include "market/Symbol.h"
#include "market/View.h"
#include "platform/CanvasWidget.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "workbench/ChartTrades.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"

namespace korvale {

namespace {

// Runs one finishing step of a switch; a step that fails is passed over.
template <typename Step> void skipOnError(Step step)
{
    try {
        step();
    } catch (const Error &) {
    }
}

} // namespace

// The steps run in a fixed order and differ in how they treat errors: changed trend lines that
// can't be saved keep the chart as it is; the preparation shows its error and only marks the
// tree; the loading passes its error to the caller once the
// previous symbol's node or trend lines were touched (and shows it otherwise); every
// finishing step is passed over when it fails. The panes stay hidden until the chart is
// drawn, under the wait pointer.
void ReruZuvud::SetSymbol(const QString &symbol)
{
    Globals &g = G();
    ChartState &state = m_chart.State;
    if (state.StudyPeriods == 0)
        state.StudyPeriods = DefaultPeriods;
    if (state.DisplayPeriods == 0)
        m_chart.AssignDisplayPeriods(DefaultPeriods);
    WaitCursor wait;
    const bool viewTrades = state.ViewTrades;
    const bool redrawOn = state.RedrawOn;
    const QString previous = m_symbolText;
    // The lines go with their symbol; changes made to them are kept first. When they can't be
    // (the reason is shown), the chart stays on its symbol with the changed lines.
    if (!previous.isEmpty() && !SaveTrendlines())
        return;
    try {
        setPanesVisible(false, false);
        emit CurrentObjectChanged(nullptr);
        if (!previous.isEmpty()) {
            m_client->ctlProperties->SetSubject(nullptr);
            m_trendlines.reset();
        }
    } catch (const Error &error) {
        MsgBoxShow(error.Description);
        markSymbolNode(true);
        return;
    }
    if (!previous.isEmpty()) {
        try {
            const FollowList::ItemPtr item =
                g.FollowList ? g.FollowList->GetItem(previous) : nullptr;
            if (!item)
                throw Error(ErrorNumber::ObjectVariableNotSet);
            item->Trendlines = nullptr;
        } catch (const Error &error) {
            MsgBoxShow(error.Description);
        }
    }
    m_currentSeries = nullptr;
    const bool lookupRan = !m_initializing && Current().Symbol();
    if (lookupRan)
        markSymbolNode(false);

    try {
        m_symbolText = symbol;
        if (g.InternetConnected && UpdateIntradayPrice)
            UpdateIntradayPrice(symbol);
        Current().SetSymbol(symbol, g.FollowList ? g.FollowList->GetSymbol(symbol) : nullptr);
        View *view = CurrentViewOrNull();
        // The view's main series stays current also for a ticker without a record, so that
        // the view replaces it (and its volume series) instead of adding a second one.
        Current().SetPriceSeries(view && view->PSCollection ? view->PSCollection->ChartSeries
                                                            : nullptr);
        if (view && !symbol.isEmpty()) {
            view->StudyPeriods = state.StudyPeriods;
            view->SetCurrentSymbol(symbol);
            // A view gets its volume series with its first symbol: its node comes with it.
            if (const auto volume = view->DSCollection->VolumeSeries())
                if (!m_explorer->Node(GetObjectPath(volume.get())))
                    m_explorer->AddNode(Explorer::SeriesFolderKey(), volume);
        }
        // The shown periods fit the bars just loaded, not those of the symbol before.
        const PriceSeries *series = CurrentPriceSeriesOrNull();
        m_chart.AssignDisplayPeriods(m_displayFit.Fit(
            state.DisplayPeriods, series && series->Prices ? series->Prices->Count() : 0));
    } catch (const Error &error) {
        failedLoad(redrawOn);
        if (!previous.isEmpty() || lookupRan)
            throw;
        MsgBoxShow(error.Description);
        markSymbolNode(true);
        return;
    }
    finishSymbol(viewTrades, redrawOn);
}

void ReruZuvud::ReloadSymbol()
{
    SetSymbol(m_symbolText);
}

void ReruZuvud::finishSymbol(bool viewTrades, bool redrawOn)
{
    Globals &g = G();
    ChartState &state = m_chart.State;
    skipOnError([&] {
        if (Current().Symbol())
            setWindowTitle(ProgramTitle() + QStringLiteral(": ") +
                           Current().Symbol()->Name().toString());
    });
    const PriceSeries *series = CurrentPriceSeriesOrNull();
    if (series && series->Prices && series->PSMax().value_or(0) != 0) {
        skipOnError([&] {
            if (state.ViewNotes)
                DrawNotes();
        });
        skipOnError([&] {
            // The scroll bar's change draws nothing here: the chart is drawn once, below.
            DrawingSwitch quiet(state.RedrawOn, false);
            const qint32 max = ScrollMax(series->Prices->Count(), state.DisplayPeriods);
            SetScrollBar(max, max, PageOfWindow(state.DisplayPeriods));
        });
        skipOnError([&] {
            const FollowList::ItemPtr item = g.FollowList->GetItem(m_symbolText);
            if (!item)
                return;
            m_trendlines = std::make_unique<TrendLines>(*item->ReadTrendlines());
            ReanchorTrendlines();
        });
        Dialogs().DoEvents();
        skipOnError([&] { SetCurrentPeriod(CurrentPeriod()); });
        skipOnError([&] {
            state.ViewTrades = viewTrades;
            // The trades are read again: the symbol is set again after they changed.
            m_trades->Unload();
            DrawTrades();
            m_commands->SetChecked(QStringLiteral("mnuStdViewTrades"), viewTrades);
        });
        state.RedrawOn = redrawOn;
        skipOnError([&] { m_chart.Redraw(false); });
        setPanesVisible(redrawOn, false);
        skipOnError([&] {
            if (Current().Symbol() && g.FollowList)
                emit CurrentObjectChanged(g.FollowList->Item(Current().Symbol()->Ticker()).get());
        });
        setPanesVisible(redrawOn, redrawOn);
        // Each window that follows the symbol passes over what fails for it.
        Current().AnnounceSymbol();
    } else {
        // No bars: nothing to scroll over.
        m_client->HScroll->SetMax(1);
    }
    markSymbolNode(true);
}

// Nothing of the previous symbol stays: the chart shows no data, drawn at once.
void ReruZuvud::failedLoad(bool redrawOn)
{
    Current().SetPriceSeries(nullptr);
    if (View *view = CurrentViewOrNull(); view && view->DSCollection)
        view->DSCollection->ClearData();
    m_client->HScroll->SetMax(1);
    m_chart.State.RedrawOn = redrawOn;
    m_chart.Redraw(false);
    setPanesVisible(redrawOn, redrawOn);
}

void ReruZuvud::FollowSymbol(std::function<void(const QString &ticker)> follow)
{
    Selection *current = CurrentOrNull();
    if (!current)
        return;
    connect(current, &Selection::SymbolChanged, this,
            [follow = std::move(follow)](const QString &ticker) {
                skipOnError([&] { follow(ticker); });
            });
}

// The explorer node of the current Symbol record's follow item.
void ReruZuvud::markSymbolNode(bool bold)
{
    skipOnError([&] {
        const Globals &g = G();
        if (!Current().Symbol() || !g.FollowList)
            return;
        if (const FollowList::ItemPtr item = g.FollowList->GetItem(Current().Symbol()->Ticker()))
            emit TreeNodeMarked(GetObjectPath(item.get()), bold);
    });
}

// The price and volume panes, and the indicator panes; none while the strategy page is up.
void ReruZuvud::setPanesVisible(bool price, bool indicators)
{
    const ChartWidget &page = *m_client->ChartPage;
    const bool chartPage = m_chartView == 0;
    for (Canvas *pane : {m_chart.PriceChart(), m_chart.VolumeChart()})
        if (QWidget *widget = page.PaneWidget(pane))
            widget->setVisible(price && chartPage);
    for (int i = 1; i <= m_chart.IndicatorChartCount(); ++i)
        if (QWidget *widget = page.PaneWidget(m_chart.IndicatorChart(i)))
            widget->setVisible(indicators && chartPage);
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
