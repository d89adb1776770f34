#pragma once

#include <QtGlobal>

namespace korvale {

// The colours the chart draws with, 0x00BBGGRR.
namespace ChartColours {
constexpr quint32 Black = 0;
constexpr quint32 White = 0xFFFFFF;
// Grid of the price pane and period grid of every pane.
constexpr quint32 Grid = 0xC0C0C0;
constexpr quint32 IndicatorGrid = 0x808080;
// Candles and volume bars that closed above their open, and all others.
constexpr quint32 Rising = 0x8000;
constexpr quint32 Falling = 0xC0;
constexpr quint32 VolumeBackground = 0xE0E0E0;
} // namespace ChartColours

} // namespace korvale
