#include "annotations/TrendLine.h"
#include "annotations/TrendLineItems.h"
#include "chart/Chart.h"
#include "chart/ChartData.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "market/DSCollection.h"
#include "market/MarketHost.h"
#include "market/PSCollection.h"
#include "market/View.h"
#include "platform/Error.h"

#include <memory>

namespace korvale {

namespace {

using namespace PaneInput;

constexpr int EscapeKey = 27;
constexpr int DeleteKey = 46;

bool isPricePane(const Canvas &pane)
{
    return pane.Name() == ChartNames::Price;
}

std::shared_ptr<TrendLine> heldLine(const TrendLine *line)
{
    const TrendLines *lines = TrendHost().Trendlines();
    if (!line || !lines || !lines->Contains(line->Key()))
        return nullptr;
    return lines->Item(line->Key());
}

void setSelected(QObject *series, bool selected)
{
    if (auto *data = qobject_cast<DataSeries *>(series))
        data->SetSelected(selected);
    else if (auto *prices = qobject_cast<PriceSeries *>(series))
        prices->SetSelected(selected);
}

bool isSelected(const QObject *series)
{
    if (const auto *data = qobject_cast<const DataSeries *>(series))
        return data->Selected();
    const auto *prices = qobject_cast<const PriceSeries *>(series);
    return prices && prices->Selected();
}

} // namespace

// ---- The panes' own events ----

void Chart::PaneClick(Canvas &pane)
{
    // A press that picked a line or a series on this pane named it in the status bar; the
    // click that follows leaves that name.
    const bool picked = CurrentChart() == &pane && (SelectedLine() || m_host->CurrentSeries());
    if (!picked)
        SetCurrentChart(&pane);
    // Only the price pane keeps the line tool on.
    if (!isPricePane(pane) && State.DrawingLine)
        SetDrawingLine(false);
}

void Chart::PaneMouseDown(Canvas &pane, int button, int shift, float x, float y)
{
    if (GrabLineHandle(pane, x, y))
        return;
    if (isPricePane(pane)) {
        ProcessChartMouseDown(pane, button, shift, x, y);
        return;
    }
    if (State.DrawingLine)
        return;
    // Shift and the left button on an indicator pane move series (ChartDrops.cpp).
    if (pane.Name() == ChartNames::Indicator && button == LeftButton && shift == ShiftMask)
        return;
    ProcessChartMouseDown(pane, button, shift, x, y);
}

void Chart::PaneMouseMove(Canvas &pane, int button, int shift, float x, float y)
{
    if (m_grabbedHandle) {
        DragLineHandle(pane, button, x, y);
        return;
    }
    ProcessChartMouseMove(pane, button, shift, x, y);
}

void Chart::PaneMouseUp(Canvas &pane, int button, int shift, float x, float y)
{
    if (m_grabbedHandle) {
        ReleaseLineHandle();
        return;
    }
    if (isPricePane(pane))
        ProcessChartMouseUp(pane, button, shift, x, y);
}

void Chart::PaneKeyUp(Canvas &pane, int keyCode, int shift)
{
    ProcessChartKeyUp(pane, keyCode, shift);
}

void Chart::PaneLostFocus(Canvas &pane)
{
    if (!isPricePane(pane))
        return;
    m_movingLine = false;
    // A line being drawn ends where its end is.
    if (State.DrawingLine && SelectedLine())
        if (const StyledLine *control = SelectedLine()->LineControl())
            ProcessChartMouseDown(pane, LeftButton, 0, control->X2(), control->Y2());
}

// ---- Keys ----

void Chart::ProcessChartKeyUp(Canvas &pane, int keyCode, int shift)
{
    const View *view = CurrentViewOrNull();
    if (keyCode == EscapeKey) {
        const std::shared_ptr<TrendLine> inProgress = heldLine(SelectedLine());
        ResetSelections();
        if (State.DrawingLine) {
            if (inProgress)
                dropLine(*inProgress);
            SetDrawingLine(false);
        }
        Redraw(false);
        return;
    }
    const PriceSeries *main = CurrentPriceSeriesOrNull();
    if (keyCode != DeleteKey || !view || !main)
        return;
    // Each object that goes takes itself out of the property grid; one that stays (its delete
    // refused, or kept at its question) stays there, as after a refused edit.
    {
        std::vector<std::shared_ptr<QObject>> doomed;
        const QString symbol = main->Symbol();
        for (const auto &entry : *view->PSCollection)
            if (entry.value->Selected() && entry.value->Symbol() != symbol)
                doomed.push_back(entry.value);
        const std::size_t overlays = doomed.size();
        const QString volume = symbol + QStringLiteral(".Volume");
        for (const auto &entry : *view->DSCollection)
            if (entry.value->Selected() && entry.value->Formula != volume)
                doomed.push_back(entry.value);
        const bool wasOn = State.RedrawOn;
        State.RedrawOn = false;
        for (std::size_t i = 0; i < doomed.size(); ++i) {
            m_host->DeleteChartObject(doomed[i].get());
            if (i < overlays) {
                State.RedrawOn = true;
                RefreshChart(m_priceChart);
                State.RedrawOn = false;
            }
        }
        State.RedrawOn = wasOn;
    }
    // A line whose row can't be deleted (it has said why) stays.
    if (const std::shared_ptr<TrendLine> line = heldLine(SelectedLine()); line && line->Delete()) {
        Canvas *linePane = line->Chart;
        dropLine(*line);
        RefreshChart(linePane);
    }
    m_host->DeleteSelectedMarkers();
}

// ---- Presses ----

void Chart::ProcessChartMouseDown(Canvas &pane, int button, int shift, float x, float y)
{
    const PriceSeries *main = CurrentPriceSeriesOrNull();
    if (!main || !main->Prices)
        return;
    SetCurrentChart(&pane);
    if (button == RightButton) {
        m_host->PopupMenu(paneMenu());
        return;
    }
    if (State.DrawingLine) {
        if (SelectedLine())
            finishLine(pane, x, y);
        else if (isPricePane(pane))
            startLine(pane, x, y);
        return;
    }
    if (TrendLine *line = TrendLineHit(pane, x, y)) {
        ResetSelections();
        SetSelectedLine(line);
        m_movingLine = true;
        m_moveOffsetX = x - line->X1();
        if (const StyledLine *control = line->LineControl())
            m_moveOffsetY = y - control->Y1();
        return;
    }
    if (QObject *series = SeriesHit(pane, x, y)) {
        if (shift != CtrlMask)
            ResetSelections();
        if (isSelected(series)) {
            setSelected(series, false);
            return;
        }
        setSelected(series, true);
        m_host->SetCurrentSeries(series);
        if (auto *data = qobject_cast<DataSeries *>(series))
            data->BringFront();
        RefreshChart(ObjectsChart(series));
        return;
    }
    if (shift == CtrlMask)
        return;
    ResetSelections();
    m_host->SetStatusPanel(pane.Name());
    SetSelectedLine(nullptr);
    if (isPricePane(pane))
        m_host->MakeWindowCurrent();
}

QString Chart::paneMenu() const
{
    return SelectedLine() ? QStringLiteral("mnuTrendline") : QStringLiteral("mnuStdEdit");
}

void Chart::PaneMenuKey(Canvas &pane, const QPoint &globalPosition)
{
    const PriceSeries *main = CurrentPriceSeriesOrNull();
    if (!main || !main->Prices)
        return;
    SetCurrentChart(&pane);
    m_host->PopupMenuAt(paneMenu(), globalPosition);
}

float Chart::linePrice(const Canvas &pane, float y)
{
    return isPricePane(pane) ? PriceScaling{State.PriceScale, BasePrice()}.Price(y) : y;
}

void Chart::startLine(Canvas &pane, float x, float y)
{
    m_movingLine = false;
    const TrendLines *lines = TrendHost().Trendlines();
    auto line = std::make_shared<TrendLine>();
    line->SetKey(lines ? NextKey(*lines, QStringLiteral("Trendline"))
                       : QStringLiteral("Trendline1"));
    line->SetName(lines ? NewUniqueName(*lines, QStringLiteral("TrendLine"))
                        : QStringLiteral("TrendLine"));
    line->Chart = &pane;
    line->PriceSeries = Current().PriceSeries();
    line->ChartName = pane.Name();
    if (pane.Name() == ChartNames::Indicator)
        line->ChartIndex = qint16(pane.Index());
    StyledLine *control = AddLineControl(pane);
    control->Tag = line->Key();
    line->SetLineControl(control);
    line->SetColor(TrendHost().LineColor());
    line->SetLineWeight(m_host->NewLineWeight());
    line->SetLineType(0);
    line->SetLineStyle(1);
    line->AutoFit = line->Active = line->AutoExtend = true;
    line->SetY1(linePrice(pane, y));
    line->SetY2(line->Y1());
    if (x <= 0)
        x = 1;
    line->SetX1(x);
    line->SetX2(x + 1);
    m_host->AddTrendline(line);
    SetSelectedLine(line.get());
    line->Draw();
}

void Chart::finishLine(Canvas &pane, float x, float y)
{
    m_movingLine = false;
    // The tool is off from here on, so that switching it off below finishes nothing more.
    State.DrawingLine = false;
    TrendLine &line = *SelectedLine();
    line.SetX2(x);
    if (isPricePane(pane))
        line.SetY2(linePrice(pane, y));
    else if (const StyledLine *control = line.LineControl())
        line.SetY2(control->Y2());
    if (LineHandle *end = line.HandleB())
        end->SetVisible(true);
    // A line the database could not take (it has said why) leaves the chart as it was before
    // it was drawn; one of a symbol not followed stays there unsaved.
    if (!line.Save() && line.Followed()) {
        if (const std::shared_ptr<TrendLine> drawn = heldLine(&line))
            dropLine(*drawn);
        SetDrawingLine(false);
        RefreshChart(&pane);
        return;
    }
    SetDrawingLine(false);
    SetSelectedLine(&line);
}

void Chart::dropLine(TrendLine &line)
{
    m_host->RemoveTrendline(line.Key());
    line.SetDirty(false);
    line.UnloadControls();
    SetSelectedLine(nullptr);
}

// ---- Movements and releases ----

void Chart::ProcessChartMouseMove(Canvas &pane, int button, int shift, float x, float y)
{
    TrendLine *line = SelectedLine();
    StyledLine *control = line ? line->LineControl() : nullptr;
    if (!control)
        return;
    if (State.DrawingLine && line->Chart == &pane && x > control->X1() && x > line->X1() &&
        x < pane.ScaleLeft() + pane.ScaleWidth() && y < pane.ScaleTop() &&
        y > pane.ScaleTop() + pane.ScaleHeight())
        control->SetEnds(control->X1(), control->Y1(), x, y);
    if (!m_movingLine || button != LeftButton)
        return;
    const float x1 = x - m_moveOffsetX;
    const float y1 = y - m_moveOffsetY;
    const float x2 = x1 - control->X1() + control->X2();
    const float y2 = y1 - control->Y1() + control->Y2();
    const PriceSeries *main = CurrentPriceSeriesOrNull();
    if (!main || !main->Prices || x1 > float(main->Prices->Count() - 2))
        return;
    control->SetEnds(x1, y1, x2, y2);
    for (const auto &[handle, hx, hy] :
         {std::tuple{line->HandleA(), x1, y1}, std::tuple{line->HandleB(), x2, y2}}) {
        if (!handle)
            continue;
        handle->SetTop(hy + handle->Height() / 2);
        handle->SetLeft(hx - handle->Width() / 2);
    }
    line->SetDirty(true);
    if (View *view = CurrentViewOrNull())
        view->SetDirty(true);
}

void Chart::ProcessChartMouseUp(Canvas &pane, int button, int shift, float x, float y)
{
    TrendLine *line = SelectedLine();
    const StyledLine *control = line ? line->LineControl() : nullptr;
    if (!control)
        return;
    line->SetX1(control->X1());
    line->SetX2(control->X2());
    // The ends are stored in the units of the line's own pane.
    const Canvas &linePane = line->Chart ? *line->Chart : pane;
    line->SetY1(linePrice(linePane, control->Y1()));
    line->SetY2(linePrice(linePane, control->Y2()));
    m_host->ShowLineProperties(line);
}

} // namespace korvale
