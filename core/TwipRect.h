#pragma once

#include "platform/VB.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace korvale {

// Layouts are computed in twips; widgets are placed in pixels.
inline QRect TwipsToPixelRect(const QRectF &twips)
{
    return QRect(qRound(vb::TwipsToPixels(float(twips.left()))),
                 qRound(vb::TwipsToPixels(float(twips.top()))),
                 qRound(vb::TwipsToPixels(float(twips.width()))),
                 qRound(vb::TwipsToPixels(float(twips.height()))));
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
