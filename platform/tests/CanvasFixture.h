#pragma once

#include "platform/Canvas.h"
#include "platform/Colors.h"

#include <gtest/gtest.h>

namespace korvale::testing {

// Pixels of a colour (0x00BBGGRR) in an image.
inline int CountOf(const QImage &image, quint32 colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += ColorToOle(image.pixelColor(x, y)) == colour;
    return n;
}

// A 100 x 60 pixel canvas with x from 0 to 10 and y from +3 at the top to -3 at the bottom:
// ten pixels a unit across, ten pixels a unit down.
class ScaledCanvasTest : public ::testing::Test
{
protected:
    ScaledCanvasTest()
    {
        canvas.Resize(QSize(100, 60));
        canvas.SetScaleLeft(0);
        canvas.SetScaleWidth(10);
        canvas.SetScaleTop(3);
        canvas.SetScaleHeight(-6);
    }

    Canvas canvas{QStringLiteral("Pane")};
};

} // namespace korvale::testing
