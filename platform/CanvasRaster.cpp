#include "platform/CanvasRaster.h"

#include <algorithm>
#include <cmath>

namespace korvale {

namespace {

constexpr qreal PixelLimit = 1e6;

int wholePixel(qreal coordinate)
{
    return qRound(qBound(-PixelLimit, coordinate, PixelLimit));
}

} // namespace

std::optional<QPoint> ScaleMapping::Pixel(qreal x, qreal y) const
{
    const QPointF p = (*this)(x, y);
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
        return std::nullopt;
    return QPoint(wholePixel(p.x()), wholePixel(p.y()));
}

std::optional<QRect> ScaleMapping::Box(qreal x1, qreal y1, qreal x2, qreal y2) const
{
    const auto a = Pixel(x1, y1);
    const auto b = Pixel(x2, y2);
    if (!a || !b)
        return std::nullopt;
    return QRect(QPoint(std::min(a->x(), b->x()), std::min(a->y(), b->y())),
                 QPoint(std::max(a->x(), b->x()), std::max(a->y(), b->y())));
}

PixelWriter::PixelWriter(QImage &image)
    : m_bits(image.bits()), m_stride(image.bytesPerLine()), m_width(image.width()),
      m_height(image.height())
{
}

void PixelWriter::Fill(int left, int top, int right, int bottom, QRgb value)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_width - 1);
    bottom = std::min(bottom, m_height - 1);
    if (left > right)
        return;
    for (int y = top; y <= bottom; ++y)
        std::fill_n(reinterpret_cast<QRgb *>(m_bits + y * m_stride) + left, right - left + 1,
                    value);
}

} // namespace korvale
