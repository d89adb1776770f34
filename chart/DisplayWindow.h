#pragma once

#include <QtGlobal>

namespace korvale {

struct ChartState;

// The window of shown periods after a new length was asked for, and the scroll bar that goes
// with it: the bar ranges over first periods 1 to ScrollMax and pages by half the window.
struct DisplayWindow
{
    qint32 First = 1;
    qint32 Periods = 0;
    qint32 ScrollMax = 1;
    qint32 LargeChange = 0;
};

// The window `requested` periods long over a series of `count` bars, from the window the
// state shows: at least 2 periods; the whole series when it is longer than the series;
// otherwise about the crosshair's period in crosshair mode (its distance from the left edge
// scales with the window) and keeping the right edge without it. The first period always
// lies within the scroll bar's range.
DisplayWindow ResizedDisplayWindow(const ChartState &state, qint32 requested, qint32 count);

// The scroll bar's page for a window of `periods` periods: half of them, halves to even.
qint32 PageOfWindow(qint32 periods);

// The lengths the zoom commands ask for: half the window (halves rounded to even), and twice
// the window, never counted from more periods than the series holds.
qint32 ZoomedInPeriods(qint32 periods);
qint32 ZoomedOutPeriods(qint32 periods, qint32 count);

} // namespace korvale
