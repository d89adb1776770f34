#pragma once

#include "platform/CanvasItems.h"

namespace korvale {

// A drag handle of the fuzzy-set control's handle bar: a small pentagon pointing up, silver
// with a black outline and a white highlight along its left edges. Placed by its pixel
// rectangle on the bar; hit inside that rectangle or within a few pixels of it (twice as far
// above it, where the bar has room).
class SliderHandle : public CanvasItem
{
public:
    static constexpr qreal GripMargin = 3;

    SliderHandle(Canvas *canvas, const QString &name, int index);

    QRectF PixelRect() const { return m_rect; }
    void SetPixelRect(const QRectF &rect);

    void Paint(QPainter &painter) const override;
    bool HitTest(const QPointF &pixel) const override;

private:
    QRectF m_rect;
};

} // namespace korvale
