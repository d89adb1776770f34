#pragma once

#include <QtGlobal>
#include <array>

namespace korvale {

class Canvas;
class DataSeries;

// How the normalised values of a series spread over the axis of the fuzzy sets: bins of half
// a standard deviation, bin k (-6 to 6, at index k + 6) for the values from k / 2 up to
// (k + 1) / 2. A value from 3 up to 3.5 joins the bin below 3, so the last bin stays empty;
// values below -3 or from 3.5 up are not counted, and neither are excluded points. An empty
// normalised value (a series without spread) counts as 0.
using FuzzyHistogramBins = std::array<int, 13>;
FuzzyHistogramBins CountHistogramBins(const DataSeries &series);

// Draws the bins as boxes filled in `color` (0x00BBGGRR) with outlines in the canvas'
// foreground colour, bin k from k to k + 1 on a scale from -6 to 6 across (the value axis -3
// to 3 in bin widths) and from 0 to the largest count up. With nothing counted no box shows.
void DrawHistogramBins(Canvas &canvas, const FuzzyHistogramBins &bins, quint32 color);

} // namespace korvale
