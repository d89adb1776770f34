#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace korvale {

// The value scale under the function box of the fuzzy-set control: `Intervals` ticks from the
// left end (none on the end itself, the last on the right end up to rounding), every fifth
// longer and every tenth longer still, and number labels on the long ticks counted from the
// middle of the range, each meant to end at its tick.
struct ValueScale
{
    struct Tick
    {
        float X = 0;
        // How far down the bar the tick reaches, as a part of the bar's height.
        float Length = 0;
    };
    struct Label
    {
        float Value = 0;
        QString Text;
    };

    std::vector<Tick> Ticks;
    // Labels for every tenth tick from the middle; those beyond the ends are included (they
    // fall outside the bar).
    std::vector<Label> Labels;
};

// The scale of the range `min` to `max` (numbers as variants; Empty counts as 0) in
// `intervals` steps. A range of 0 or fewer than one interval gives no ticks and no labels.
ValueScale ComputeValueScale(const QVariant &min, const QVariant &max, int intervals);

// The grade labels left of the function box and the grades of the grid lines across it, from
// the top down.
struct GradeLabel
{
    float Grade;
    const char *Text;
};
inline constexpr std::array<GradeLabel, 5> GradeLabels{{
    {1.0f, "1.0"},
    {0.75f, ".75"},
    {0.5f, ".50"},
    {0.25f, ".25"},
    {0.0f, "   0"},
}};

} // namespace korvale
