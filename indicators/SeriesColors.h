#pragma once

#include <QtGlobal>

namespace korvale::SeriesColors {

// The colours the Insert menu's commands give their series (&HBBGGRR).
constexpr qint32 Black = 0;
constexpr qint32 Red = 0xFF;
constexpr qint32 Green = 0xFF00;
constexpr qint32 Blue = 0xFF0000;

} // namespace korvale::SeriesColors
