#pragma once

#include <QByteArray>

namespace korvale {

class DataSeries;
class PriceBars;

// A series as comma-separated text for the export: a header line of quoted column names, then
// one unquoted line per period in index order; dates as M/d/yyyy, numbers in their shortest
// form, flags as True or False; every line ends with a carriage return and a line feed.
// The periods before the first bar that holds a price (excluded bars that pad the series back
// to the periods a view asks for) are left out: they hold no data.

// "Index","Date","Value","Excluded": each data point with the date of the same period of the
// price bars it was derived from. A point without a bar of its period is left out.
QByteArray DataSeriesCsv(const DataSeries &series, const PriceBars *periods);
// "Index","Date","EndDate","Open","High","Low","Close","Volume","ActualClose","Excluded".
QByteArray PriceSeriesCsv(const PriceBars &bars);

} // namespace korvale
