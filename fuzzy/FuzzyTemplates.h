#pragma once

#include <QtGlobal>
#include <span>

namespace korvale {

// One function of a full-set template: its predicate, style, colour (0x00BBGGRR) and points.
struct FuzzyTemplateFunction
{
    const char *Predicate;
    qint32 Style;
    qint32 Color;
    float A;
    float B;
    float C;
    float D;
};

// The full-set templates of the editor, by their number of functions (2, 3 or 5), in the
// order their functions are created; empty for any other number.
std::span<const FuzzyTemplateFunction> FuzzyTemplate(int functions);

} // namespace korvale
