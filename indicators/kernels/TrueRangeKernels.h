#pragma once

#include "indicators/kernels/KernelSupport.h"

namespace korvale::kernels {

// The range of each bar against the last included bar before it: the higher of the two
// highs less the lower of the two lows, Single. Bar 1 and excluded bars give excluded
// points; a remembered high or low of 0 counts as absent, so the bar's own is used. The
// points live in a buffer of the kernels, valid until the next call.
PointSpan TrueRanges(Floats high, Floats low, Flags excluded);

// The exponential average of the true ranges over `periods` (as ExponentialAverage of
// TrueRanges makes it), in one pass.
Result AverageTrueRange(Floats high, Floats low, Flags excluded, int periods);

enum class Direction
{
    Index,
    Positive,
    Negative
};

// The directional indicators in Single precision, every quantity smoothed exponentially with
// the factor of `periods` from 0: Positive and Negative give 100 x the smoothed plus- or
// minus-movement over the smoothed true range; Index gives the smoothed directional index,
// restarted from 0 after each excluded point. A point is excluded for bar 1, for a bar that
// or whose previous bar is excluded, and where the smoothed true range is 0.
Result DirectionalMovement(Floats high, Floats low, Flags excluded, int periods,
                           Direction direction);

} // namespace korvale::kernels
