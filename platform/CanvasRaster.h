#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <optional>

namespace korvale {

// From a canvas' scale to its pixels, worked out once for a batch of shapes: x grows by
// XFactor pixels a unit from Left, y by YFactor from Top. A scale of zero width or height
// gives NaN factors, and so no placeable point.
struct ScaleMapping
{
    qreal Left = 0;
    qreal Top = 0;
    qreal XFactor = 0;
    qreal YFactor = 0;

    QPointF operator()(qreal x, qreal y) const
    {
        return {(x - Left) * XFactor, (y - Top) * YFactor};
    }
    // The whole pixel a point falls on; nothing for a point that can't be placed. Far-off
    // points are brought within a million pixels, so they still give shapes in the right
    // direction without overflowing integer geometry.
    std::optional<QPoint> Pixel(qreal x, qreal y) const;
    // The pixels of the box with opposite corners (x1, y1) and (x2, y2), both corners'
    // pixels included.
    std::optional<QRect> Box(qreal x1, qreal y1, qreal x2, qreal y2) const;
};

// The centre of a whole pixel, where antialiased strokes are placed.
inline QPointF PixelCentre(const QPoint &pixel)
{
    return {pixel.x() + 0.5, pixel.y() + 0.5};
}

// Writes solid rectangles of whole pixels straight into an image of 32-bit pixels, clipped
// to the image. An image being painted on must have its painter begun before the writer is
// made, so that both write the same (detached) pixels.
class PixelWriter
{
public:
    explicit PixelWriter(QImage &image);
    // The pixels from (left, top) to (right, bottom), both included.
    void Fill(int left, int top, int right, int bottom, QRgb value);
    void Fill(const QRect &area, QRgb value)
    {
        Fill(area.left(), area.top(), area.right(), area.bottom(), value);
    }

private:
    uchar *m_bits;
    qsizetype m_stride;
    int m_width;
    int m_height;
};

} // namespace korvale
