#pragma once

#include "market/DataPoint.h"

#include <cstddef>
#include <vector>

namespace korvale {

// The storage of long point vectors, kept for the next series of the same length. A view
// derives its series again on every symbol switch and recompute: without these, each long
// result would be given back to the system when its series goes and faulted in afresh for
// the next one, page by page. Only vectors of at least SparePointsFrom points are kept (the
// heap reuses shorter ones by itself), and no more than a few dozen megabytes in all, the
// oldest given back first.
inline constexpr std::size_t SparePointsFrom = 16384;

// An empty vector with room for exactly `count` points: kept storage when some has that
// room, else newly reserved.
std::vector<DataPoint> TakeSparePoints(std::size_t count);

// Keeps the storage of `points` for a later TakeSparePoints (when it is long enough), and
// leaves `points` empty either way.
void KeepSparePoints(std::vector<DataPoint> &points);

} // namespace korvale
