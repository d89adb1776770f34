#include "annotations/BarLine.h"

#include "annotations/TrendLine.h"
#include "market/MarketHost.h"
#include "market/PriceSeries.h"

#include <algorithm>

namespace korvale {

BarLine BarLine::On(const TrendLine &line, const PriceSeries &series)
{
    BarLine onBars;
    // ClosestPeriod gives nothing for a series without bars: both ends then sit on bar 0.
    onBars.X1 = float(series.ClosestPeriod(line.X1Date()).toInt());
    onBars.X2 = float(series.ClosestPeriod(line.X2Date()).toInt());
    if (onBars.X2 != onBars.X1)
        onBars.Slope = (line.Y2() - line.Y1()) / (onBars.X2 - onBars.X1);
    onBars.Intercept = line.Y1() - onBars.Slope * onBars.X1;
    return onBars;
}

bool IsBreakoutLine(const TrendLine &line)
{
    return line.ChartName == ChartNames::Price && line.Active &&
           (line.LineType() == LineTypeCode::Resistance ||
            line.LineType() == LineTypeCode::Support);
}

QDate EarliestBreakoutStart(const TrendLines &lines)
{
    QDate earliest;
    for (const auto &entry : lines)
        if (IsBreakoutLine(*entry.value) &&
            (!earliest.isValid() || entry.value->X1Date() < earliest))
            earliest = entry.value->X1Date();
    return earliest;
}

int FirstBreakingBar(const TrendLine &line, const BarLine &onBars, const PriceBars &bars, int first)
{
    const bool support = line.LineType() == LineTypeCode::Support;
    for (int i = std::max(first, 1); i <= bars.Count(); ++i) {
        const Price &bar = bars.Item(i);
        if (bar.Missing())
            continue;
        const float value = onBars.At(i);
        if (support ? bar.LowPrice < value : bar.HighPrice > value)
            return i;
    }
    return 0;
}

} // namespace korvale
