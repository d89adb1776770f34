/*
 * Holds the ready-made full sets as constant arrays and picks one by its number of functions. The
 * result is a view of static data, so it stays valid for the whole run and is not to be freed.
 */
#include "fuzzy/FuzzyTemplates.h"

#include "fuzzy/FuzzyFunction.h"

#include <array>

namespace korvale {

namespace {

// Points a style does not use.
constexpr float Unused = 1E+17f;
constexpr qint32 Black = 0x000000;
// Blue sits in the high byte and red in the low one, the reverse of the usual RGB order.
constexpr qint32 Blue = 0xFF0000;
constexpr qint32 Red = 0x0000FF;
constexpr qint32 Cyan = 0xFFFF00;
constexpr qint32 Magenta = 0xFF00FF;

using namespace FuncStyle;

constexpr std::array<FuzzyTemplateFunction, 2> TwoFunctions{{
    {"Negative", LeftShoulder, Blue, -0.5f, 0.5f, Unused, Unused},
    {"Positive", RightShoulder, Red, -0.5f, 0.5f, Unused, Unused},
}};

constexpr std::array<FuzzyTemplateFunction, 3> ThreeFunctions{{
    {"Low", LeftShoulder, Blue, -1, -0.5f, Unused, Unused},
    {"High", RightShoulder, Red, 0.5f, 1, Unused, Unused},
    {"Medium", Trapezoid, Black, -1, -0.5f, 0.5f, 1},
}};

// Neighbours share points: Low runs -2, -1, 0 and Medium -1, 0, 1, so each starts at the other's
// middle point.
constexpr std::array<FuzzyTemplateFunction, 5> FiveFunctions{{
    {"Very Low", LeftShoulder, Blue, -2, -1, Unused, Unused},
    {"Low", Triangle, Cyan, -2, -1, 0, Unused},
    {"Medium", Triangle, Black, -1, 0, 1, Unused},
    {"High", Triangle, Magenta, 0, 1, 2, Unused},
    {"Very High", RightShoulder, Red, 1, 2, Unused, Unused},
}};

} // namespace

std::span<const FuzzyTemplateFunction> FuzzyTemplate(int functions)
{
    switch (functions) {
    case 2:
        return TwoFunctions;
    case 3:
        return ThreeFunctions;
    case 5:
        return FiveFunctions;
    default:
        return {};
    }
}

} // namespace korvale
