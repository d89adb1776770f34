#pragma once

#include <QColor>

namespace korvale {

// Colours are stored and scripted as a long, 0x00BBGGRR (red in the low byte); these convert
// between that and QColor.
QColor OleToColor(quint32 ole);
quint32 ColorToOle(const QColor &color);
// The runtime's RGB(): red, green and blue into 0x00BBGGRR.
constexpr quint32 RGB(int red, int green, int blue)
{
    return quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16);
}

} // namespace korvale
