#pragma once

#include "market/DataPoint.h"

#include <cstddef>
#include <vector>

namespace korvale {

// The storage of point vectors, kept for the next series of the same length. A view derives
// its series again on every symbol switch and recompute: without these, each result would go
// back to the heap when its series goes, the heap would give the pages at its top back to
// the system once they pass its trim threshold (about a dozen series of a daily history),
// and the next series would fault them in afresh, page by page. Only vectors of at least
// SparePointsFrom points are kept (the heap keeps shorter ones among its own free chunks),
// and no more than a few dozen megabytes in all, the oldest given back first.
inline constexpr std::size_t SparePointsFrom = 1024;

// An empty vector with room for exactly `count` points: kept storage when some has that
// room, else newly reserved.
std::vector<DataPoint> TakeSparePoints(std::size_t count);

// Keeps the storage of `points` for a later TakeSparePoints (when it is long enough), and
// leaves `points` empty either way.
void KeepSparePoints(std::vector<DataPoint> &points);

} // namespace korvale
