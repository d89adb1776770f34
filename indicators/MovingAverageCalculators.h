#pragma once

#include "indicators/IndicatorFunctions.h"

namespace korvale {

// The averages of a series already in hand, as CalcSMA and CalcEMA make them from their
// source (formula, name and the source's statistics included); the calculators that smooth
// an intermediate series (true range, MACD) use them directly.
// SimpleAverageOf returns nothing for a source shorter than `periods`, and shows the
// run-time error and returns nothing where the average can't be formed.
SeriesPtr SimpleAverageOf(const DataSeries &source, int periods, int offsetType,
                          float offsetAmount);
SeriesPtr ExponentialAverageOf(const DataSeries &source, int periods);

} // namespace korvale
