#pragma once

#include <QRectF>

namespace korvale {

// The fixed sizes of the fuzzy-set control's parts, in twips.
namespace FuzzySetControlSizes {
constexpr float ScaleStripWidth = 375; // the grade strip left of the function box, at least
// The grade strip's parts across: a label ends a gap before its tick, which runs to the box; a
// margin stays left of the widest label.
constexpr float GradeTickLength = 75;
constexpr float GradeLabelGap = 30;
constexpr float GradeLabelMargin = 30;
constexpr float SliderBarHeight = 465;
constexpr float ControlsHeight = 465; // the bottom row at the design font
constexpr float BottomGap = 200;      // free under the bottom row
constexpr float HandleWidth = 135;
constexpr float HandleHeight = 150;
constexpr float HandleTop = 330; // inside the handle bar
// The bottom row's parts, relative to the row.
constexpr QRectF Predicate{30, 90, 1815, 330};
constexpr QRectF ColorButton{2190, 120, 285, 255};
constexpr float DisplayValueLeft = 2640;
constexpr float DisplayValueTop = 120;
constexpr float DisplayValueHeight = 255;
} // namespace FuzzySetControlSizes

// Where the parts of the fuzzy-set control go for a control size, in twips: the function box
// fills the control above the handle bar, right of the grade strip; the handle bar and the
// bottom row have their own heights and the box's width; a gap stays under the bottom row.
// The row's parts are relative to the row.
struct FuzzySetControlLayout
{
    QRectF Functions;    // pbxFunctions
    QRectF ScaleStrip;   // VScale
    QRectF SliderBar;    // HSliderBar
    QRectF Controls;     // grpControls
    QRectF Predicate;    // tbxPredicate
    QRectF ColorButton;  // EclipseButton
    QRectF DisplayValue; // lblDisplayValue
    // False when the control is too small for a function box (under 1130 twips high at the
    // design font, or narrower than the grade strip): only the row and the bar were placed.
    bool Complete = false;
};

// The layout of a control of `width` by `height` twips. `rowHeight` is the bottom row's
// height (the design height, or more when the font needs it); the predicate box, the button
// and the read-out grow with it by the same amount. `stripWidth` is the grade strip's width
// (the design width, or more when its labels need it); the box starts right of it.
FuzzySetControlLayout
LayOutFuzzySetControl(float width, float height,
                      float rowHeight = FuzzySetControlSizes::ControlsHeight,
                      float stripWidth = FuzzySetControlSizes::ScaleStripWidth);

} // namespace korvale
