#pragma once

#include "market/DataPoint.h"

#include <vector>

namespace korvale {

class DataSeries;

// The points of PCF from its two inputs, the percent rate of change of the price average
// (prc) and the volume average (vol), one per point of prc: the first `periods` excluded,
// then vol(i-1) * (prc(i) - prc(i-1)) + prc(i-1) * (vol(i) - vol(i-1)) in single precision.
// A period that an input lacks raises "Subscript out of range".
std::vector<DataPoint> PCFPoints(const DataSeries &prc, const DataSeries &vol, qint32 periods);

} // namespace korvale
