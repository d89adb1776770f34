/*
 * Places the parts of the fuzzy-set control by measuring from the bottom edge upward: the gap, the
 * bottom row, the handle bar, and then the function box in whatever height is left. It keeps no
 * state; the result depends on the arguments alone.
 */
#include "fuzzy/FuzzySetControlLayout.h"

#include <algorithm>

namespace korvale {

FuzzySetControlLayout LayOutFuzzySetControl(float width, float height, float rowHeight,
                                            float stripWidth)
{
    namespace S = FuzzySetControlSizes;
    FuzzySetControlLayout layout;
    const float controlsTop = height - rowHeight - S::BottomGap;
    const float barTop = controlsTop - S::SliderBarHeight;
    layout.Controls = QRectF(0, controlsTop, 0, rowHeight);
    layout.SliderBar = QRectF(0, barTop, 0, S::SliderBarHeight);
    const float boxWidth = width - stripWidth;
    if (barTop < 0 || boxWidth < 0)
        return layout;

    layout.Functions = QRectF(stripWidth, 0, boxWidth, barTop);
    layout.ScaleStrip = QRectF(0, 0, stripWidth, barTop);
    layout.SliderBar = QRectF(stripWidth, barTop, boxWidth, S::SliderBarHeight);
    layout.Controls = QRectF(stripWidth, controlsTop, boxWidth, rowHeight);
    // A row shorter than the design height shrinks nothing: at 465 or less grow is 0, while a row
    // of 525 makes the three parts 60 twips taller.
    const float grow = std::max(0.0f, rowHeight - S::ControlsHeight);
    layout.Predicate = S::Predicate.adjusted(0, 0, 0, grow);
    layout.ColorButton = S::ColorButton.adjusted(0, 0, 0, grow);
    layout.DisplayValue =
        QRectF(S::DisplayValueLeft, S::DisplayValueTop,
               std::max(0.0f, boxWidth - S::DisplayValueLeft), S::DisplayValueHeight + grow);
    layout.Complete = true;
    return layout;
}

} // namespace korvale
