#include "annotations/NoteMarker.h"

#include <QPainter>
#include <QPolygonF>

namespace korvale {

NoteMarker::NoteMarker(Canvas *canvas, const QString &name, int index)
    : SquareItem(canvas, name, index, SizeTwips)
{
}

bool NoteMarker::TakesPointer() const
{
    return true;
}

// A pale yellow sheet with its top-right corner folded down.
void NoteMarker::Paint(QPainter &painter) const
{
    if (!Placed())
        return;
    const QRectF r = Bounds();
    const qreal fold = r.width() / 3;
    const QPolygonF sheet({r.topLeft(), QPointF(r.right() - fold, r.top()),
                           QPointF(r.right(), r.top() + fold), r.bottomRight(), r.bottomLeft()});
    painter.save();
    painter.setPen(QPen(QColor(128, 128, 0), 1));
    painter.setBrush(QColor(255, 255, 160));
    painter.drawPolygon(sheet);
    painter.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    painter.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    painter.restore();
    paintBorder(painter);
}

} // namespace korvale
