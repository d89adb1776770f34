#include "fuzzy/SliderHandle.h"

#include <QPainter>
#include <QPolygonF>

namespace korvale {

SliderHandle::SliderHandle(Canvas *canvas, const QString &name, int index)
    : CanvasItem(canvas, name, index)
{
}

void SliderHandle::SetPixelRect(const QRectF &rect)
{
    m_rect = rect;
    changed();
}

void SliderHandle::Paint(QPainter &painter) const
{
    if (m_rect.isEmpty())
        return;
    // The point on top, square shoulders a third of the way down.
    const QRectF r = m_rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal shoulder = r.top() + r.height() / 3;
    const QPolygonF outline{{r.center().x(), r.top()},
                            {r.right(), shoulder},
                            {r.right(), r.bottom()},
                            {r.left(), r.bottom()},
                            {r.left(), shoulder}};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(192, 192, 192));
    painter.drawPolygon(outline);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawPolyline(QPolygonF{
        {r.left() + 1, r.bottom() - 1}, {r.left() + 1, shoulder}, {r.center().x(), r.top() + 1}});
    painter.restore();
}

bool SliderHandle::HitTest(const QPointF &pixel) const
{
    // A little more than the picture, which is small to aim at with a mouse.
    return m_rect.adjusted(-GripMargin, -2 * GripMargin, GripMargin, GripMargin).contains(pixel);
}

} // namespace korvale
