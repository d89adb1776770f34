#pragma once

#include "market/DataSeries.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <vector>

namespace korvale {

// Draws a data series as a line over the periods first to last: a segment joins period j - 1
// to period j when point j - 1 is not excluded, in the colour colourOf(j), each value placed
// by place(value). Consecutive segments of one colour become one polyline, gathered in `run`
// (cleared first; its storage is the caller's to keep). Only points of the series are read.
template <typename Place, typename ColourOf>
void DrawSeriesLine(Canvas &pane, const DataSeries &series, int first, int last, Place place,
                    ColourOf colourOf, std::vector<QPointF> &run)
{
    run.clear();
    quint32 runColour = 0;
    auto flush = [&] {
        if (run.size() >= 2)
            pane.Polyline(run, runColour);
        run.clear();
    };
    const int to = std::min(last, series.Count());
    for (int j = std::max(first + 1, 2); j <= to; ++j) {
        const DataPoint &before = series.Item(j - 1);
        if (before.Excluded()) {
            flush();
            continue;
        }
        const quint32 colour = colourOf(j);
        if (!run.empty() && colour != runColour) {
            const QPointF joint = run.back();
            flush();
            run.push_back(joint);
        }
        if (run.empty())
            run.emplace_back(j - 1, place(before.Value));
        runColour = colour;
        run.emplace_back(j, place(series.Item(j).Value));
    }
    flush();
}

} // namespace korvale
