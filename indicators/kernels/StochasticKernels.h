#pragma once

#include "indicators/IndicatorChoices.h"
#include "indicators/kernels/KernelSupport.h"

namespace korvale::kernels {

// Stochastic %K: for each bar i after the first `periods`, 100 x (close - lowest low) over
// (highest high - lowest low) of bars i - periods to i, in Double; excluded where that
// lowest low is 0 or below or the span is empty. Bars count whatever their flag.
Result StochasticK(Floats high, Floats low, Floats close, int periods);

// The span (highest high - lowest low) of bars i - periods to i in Single, or that span as a
// fraction of the close; excluded where the close is 0.
Result StochasticRange(Floats high, Floats low, Floats close, int periods, bool asFraction);

// The stochastic of a series' values over source points k - periods to k, from its first
// included point on, in Single; a window whose values are all equal gives 0.
Result DataStochastic(PointSpan source, int periods);

// The Donchian line (the choices::Range code `option`) of the window of `periods` bars
// ending at each bar: the highest high, the lowest low that is not 0 (the bar's own low
// always counts), or their mean. Points before bar `periods` are excluded, and so are the
// excluded bars from there to the first included one; any other code gives included points
// of value 0.
Result DonchianChannel(Floats high, Floats low, Flags excluded, int periods, int option);

} // namespace korvale::kernels
