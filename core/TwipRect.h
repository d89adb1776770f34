#pragma once

#include "platform/VB.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace korvale {

// Layouts are computed in twips; widgets are placed in pixels. The edges are rounded, not the
// size, so that two controls that meet in twips meet in pixels, neither overlapping nor
// leaving a gap.
inline QRect TwipsToPixelRect(const QRectF &twips)
{
    const int left = qRound(vb::TwipsToPixels(float(twips.left())));
    const int top = qRound(vb::TwipsToPixels(float(twips.top())));
    return QRect(left, top, qRound(vb::TwipsToPixels(float(twips.right()))) - left,
                 qRound(vb::TwipsToPixels(float(twips.bottom()))) - top);
}

inline QRectF PixelsToTwipRect(const QRect &pixels)
{
    return QRectF(vb::PixelsToTwips(float(pixels.left())), vb::PixelsToTwips(float(pixels.top())),
                  vb::PixelsToTwips(float(pixels.width())),
                  vb::PixelsToTwips(float(pixels.height())));
}

inline QSizeF PixelsToTwipSize(const QSize &pixels)
{
    return QSizeF(vb::PixelsToTwips(float(pixels.width())),
                  vb::PixelsToTwips(float(pixels.height())));
}

} // namespace korvale
