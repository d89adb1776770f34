#pragma once

#include "platform/CanvasItems.h"

namespace korvale {

// A drag handle of the fuzzy-set control's handle bar: a small pentagon pointing up, silver
// with a black outline and a white highlight along its left edges. Placed by its pixel
// rectangle on the bar; hit anywhere inside that rectangle.
class SliderHandle : public CanvasItem
{
public:
    SliderHandle(Canvas *canvas, const QString &name, int index);

    QRectF PixelRect() const { return m_rect; }
    void SetPixelRect(const QRectF &rect);

    void Paint(QPainter &painter) const override;
    bool HitTest(const QPointF &pixel) const override;

private:
    QRectF m_rect;
};

} // namespace korvale
