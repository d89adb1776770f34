#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace korvale {

// One value per bar of a price series, with the bar's Excluded flag: what the series derives
// as its representative prices and its volume. The data-series class wraps it: Formula is
// its key, Name its display name, and it works out Mean and StdDeviation itself.
struct SeriesValues
{
    QString Formula;
    QString Name;
    std::vector<float> Values;
    std::vector<std::uint8_t> Excluded; // 1 where the bar is excluded
};

} // namespace korvale
