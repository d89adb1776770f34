#pragma once

#include <QRect>

class QPainter;
class QPalette;

namespace korvale {

// The mark of a control that paints its own surface and holds the keyboard focus: a one-pixel
// frame along the rectangle's edges, dotted (every other pixel, the top left one drawn)
// in the palette's highlight colour. It is drawn over the picture only while the control has
// the focus, so the picture itself stays as drawn.
void DrawFocusFrame(QPainter &painter, const QRect &rect, const QPalette &palette);

} // namespace korvale
