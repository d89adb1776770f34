#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace korvale {

class Position;

// The distribution of the positions' returns in percent, as the portfolio window's histogram
// draws it: 27 bars from index -13 to 13 on an axis symmetric around a return of 0, bar b
// holding the returns from b x BinWidth up to (b + 1) x BinWidth.
struct ReturnsHistogram
{
    static constexpr int FirstBar = -13;
    static constexpr int LastBar = 13;
    // Every second bar carries a tick and the lower edge of its bin in percent.
    static constexpr int LabelStep = 2;

    // The number of positions; with none there is nothing to draw and Caption is empty.
    int Positions = 0;
    // "Mean = " and the mean, a line break, "StdDev = " and the sample standard deviation
    // ("N/A" for one position).
    QString Caption;
    // 0 when every return is 0: then only the axis is drawn.
    float BinWidth = 0;
    // The largest count of a bar.
    int Tallest = 0;

    // The positions whose return falls in bar `bar`.
    int Count(int bar) const;
    // The label of a bar: the whole number nearest to its lower edge, a half to the even one.
    int Label(int bar) const;

    // The counts of the bins from LowestBin on.
    int LowestBin = 0;
    std::vector<int> Counts;
};

// The histogram of the returns (Profit / Cost x 100; 0 for a position that cost nothing).
ReturnsHistogram HistogramOfReturns(const std::vector<std::shared_ptr<Position>> &positions);

} // namespace korvale
