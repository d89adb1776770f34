#include "annotations/TrendLine.h"
#include "annotations/TrendLineItems.h"
#include "chart/Chart.h"
#include "chart/ChartData.h"
#include "chart/HitTest.h"
#include "core/Globals.h"
#include "market/MarketHost.h"
#include "market/PriceSeries.h"
#include "platform/DialogService.h"
#include "platform/Error.h"

#include <algorithm>

namespace korvale {

namespace {

using namespace PaneInput;

LineHandle *handleOf(const TrendLine &line, int index)
{
    return index == 1 ? line.HandleA() : index == 2 ? line.HandleB() : nullptr;
}

void reportFailure(const std::exception &failure)
{
    MsgBoxShow(QString::fromUtf8(failure.what()), MsgBox::OKOnly | MsgBox::Critical);
}

} // namespace

bool Chart::GrabLineHandle(Canvas &pane, float x, float y)
{
    TrendLine *line = SelectedLine();
    if (!line || line->Chart != &pane)
        return false;
    const CanvasItem *item = pane.ItemAt(pane.ToPixel(x, y));
    for (int index : {1, 2}) {
        const LineHandle *handle = handleOf(*line, index);
        if (handle && handle == item) {
            m_grabbedHandle = index;
            m_handleOffsetX = x - handle->Left();
            m_handleOffsetY = y - handle->Top();
            return true;
        }
    }
    return false;
}

void Chart::DragLineHandle(Canvas &pane, int button, float x, float y)
{
    TrendLine *line = SelectedLine();
    LineHandle *handle = line ? handleOf(*line, m_grabbedHandle) : nullptr;
    if (!handle || button != LeftButton)
        return;
    const LineHandle *other = handleOf(*line, 3 - m_grabbedHandle);
    const float left = x - m_handleOffsetX;
    if (left > 1 && left > pane.ScaleLeft() &&
        left + handle->Width() < pane.ScaleLeft() + pane.ScaleWidth()) {
        // Handle 1 stays left of handle 2: a move onto the other is ignored whole.
        if (other && (m_grabbedHandle == 1 ? left >= other->Left() : left <= other->Left()))
            return;
        handle->SetLeft(left);
    }
    const float top = y - m_handleOffsetY;
    if (top - handle->Height() > pane.ScaleTop() + pane.ScaleHeight() && top < pane.ScaleTop())
        handle->SetTop(top);

    const float centre = handle->Top() - handle->Height() / 2;
    const float value = pane.Name() == ChartNames::Price
                            ? PriceScaling{State.PriceScale, BasePrice()}.Price(centre)
                            : centre;
    float period = handle->Left() + handle->Width() / 2;
    if (State.StudyPeriods > 0)
        period = std::min(period, float(State.StudyPeriods + 1));
    try {
        if (m_grabbedHandle == 1) {
            line->SetX1(period);
            line->SetY1(value);
        } else {
            line->SetX2(period);
            line->SetY2(value);
        }
    } catch (const Error &failure) {
        reportFailure(failure);
    }
    line->SetDirty(true);
    line->Draw();
}

void Chart::ReleaseLineHandle()
{
    const int index = m_grabbedHandle;
    m_grabbedHandle = 0;
    TrendLine *line = SelectedLine();
    const PriceSeries *main = CurrentPriceSeriesOrNull();
    if (!line || !main || !main->Prices || main->Prices->Count() == 0)
        return;
    // Either end is kept within the bars, so that it always has a date.
    const int count = main->Prices->Count();
    const float x = index == 1 ? line->X1() : line->X2();
    const int period = std::clamp(PeriodAt(x), 1, count);
    const QDate date = BarAt(*main, period)->PeriodDate;
    if (index == 1)
        line->SetX1Date(date);
    else
        line->SetX2Date(date);
    m_host->ShowLineProperties(line);
}

} // namespace korvale
