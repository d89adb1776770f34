#include "annotations/NoteMarker.h"

#include "platform/Canvas.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>

namespace korvale {

NoteMarker::NoteMarker(Canvas *canvas, const QString &name, int index)
    : CanvasItem(canvas, name, index)
{
}

qreal NoteMarker::pixelSize() const
{
    return SizeTwips / Container().TwipsPerPixel();
}

float NoteMarker::Width() const
{
    const Canvas &c = Container();
    return std::fabs(c.ScaleX(float(pixelSize())) - c.ScaleX(0));
}

float NoteMarker::Height() const
{
    const Canvas &c = Container();
    return std::fabs(c.ScaleY(float(pixelSize())) - c.ScaleY(0));
}

void NoteMarker::Place(float left, float top)
{
    m_topLeft = Container().ToPixel(left, top);
    changed();
}

void NoteMarker::SetBorder(bool border)
{
    m_border = border;
    changed();
}

QRectF NoteMarker::Bounds() const
{
    return QRectF(m_topLeft, QSizeF(pixelSize(), pixelSize()));
}

// A pale yellow sheet with its top-right corner folded down.
void NoteMarker::Paint(QPainter &painter) const
{
    const QRectF r = Bounds();
    if (!std::isfinite(r.x()) || !std::isfinite(r.y()))
        return;
    const qreal fold = r.width() / 3;
    const QPolygonF sheet({r.topLeft(), QPointF(r.right() - fold, r.top()),
                           QPointF(r.right(), r.top() + fold), r.bottomRight(), r.bottomLeft()});
    painter.save();
    painter.setPen(QPen(QColor(128, 128, 0), 1));
    painter.setBrush(QColor(255, 255, 160));
    painter.drawPolygon(sheet);
    painter.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    painter.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    if (m_border) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(-2, -2, 2, 2));
    }
    painter.restore();
}

bool NoteMarker::HitTest(const QPointF &pixel) const
{
    return Bounds().contains(pixel);
}

} // namespace korvale
