#pragma once

namespace korvale {

class DataSeries;
class PriceSeries;
struct DataPoint;
struct Price;

// What the chart draws from: the current price series (an application global) and single
// bars and points of series, read without ever reaching outside a series.

// The current view's main price series; nullptr before a symbol is loaded.
PriceSeries *CurrentPriceSeriesOrNull();
// The bar or point at a 1-based period; nullptr outside the series.
const Price *BarAt(const PriceSeries &series, int period);
const DataPoint *PointAt(const DataSeries &series, int period);

} // namespace korvale
