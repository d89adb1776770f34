#include "chart/DisplayWindow.h"

#include "chart/ChartState.h"
#include "platform/VB.h"

#include <algorithm>
#include <limits>

namespace korvale {

namespace {

constexpr qint32 LeastPeriods = 2;

// Half of a number of periods, halves rounded to even.
qint32 half(qint32 periods)
{
    return qint32(vb::Round(periods / 2.0));
}

} // namespace

DisplayWindow ResizedDisplayWindow(const ChartState &state, qint32 requested, qint32 count)
{
    DisplayWindow window;
    const qint32 periods = std::max(requested, LeastPeriods);
    if (periods > count) {
        window.First = 1;
        window.Periods = std::max(count, 0);
    } else {
        qint64 first;
        if (state.Crosshairs && state.DisplayPeriods > 0) {
            const float ratio = float(periods) / float(state.DisplayPeriods);
            first = qint64(vb::Round((1 - ratio) * float(state.CurrentPeriod) +
                                     ratio * float(state.FirstDisplayPeriod)));
        } else {
            first = qint64(state.FirstDisplayPeriod) + state.DisplayPeriods - periods;
        }
        window.First = qint32(std::max<qint64>(first, 1));
        window.Periods = periods;
    }
    window.ScrollMax = std::max(count - window.Periods + 1, 1);
    window.First = std::min(window.First, window.ScrollMax);
    window.LargeChange = PageOfWindow(window.Periods);
    return window;
}

qint32 PageOfWindow(qint32 periods)
{
    return half(periods);
}

qint32 ZoomedInPeriods(qint32 periods)
{
    return half(periods);
}

qint32 ZoomedOutPeriods(qint32 periods, qint32 count)
{
    return qint32(std::min<qint64>(std::min(periods, std::max(count, 1)) * qint64(2),
                                   std::numeric_limits<qint32>::max()));
}

} // namespace korvale
