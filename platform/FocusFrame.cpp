#include "platform/FocusFrame.h"

#include <QPainter>
#include <QPalette>
#include <QPolygon>

namespace korvale {

// Every other pixel of the edges, those whose x + y is even, so the dots of two edges meet
// evenly at the corners whatever the rectangle's size.
void DrawFocusFrame(QPainter &painter, const QRect &rect, const QPalette &palette)
{
    if (rect.isEmpty())
        return;
    QPolygon dots;
    const auto dot = [&dots](int x, int y) {
        if ((x + y) % 2 == 0)
            dots << QPoint(x, y);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        dot(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        dot(rect.right(), y);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(palette.color(QPalette::Highlight), 0));
    painter.drawPoints(dots);
    painter.restore();
}

} // namespace korvale
