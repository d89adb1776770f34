#pragma once

#include <QtGlobal>
#include <optional>

namespace korvale {

// The number of periods studied and shown while none is set.
constexpr qint32 DefaultPeriods = 250;

// The scroll bar's maximum for a series of `bars` bars with `display` periods shown: the
// first period of the most recent ones, never below 1.
int ScrollMax(int bars, int display);

// Fits the shown periods to a symbol with fewer bars than the person chose to show, and gives
// the chosen count back to the next symbol that has enough bars. A count the person changes
// in between (a zoom) is kept as the new choice.
class DisplayFit
{
public:
    // The count to show for a symbol of `bars` bars (0 for none) when `current` is shown now.
    qint32 Fit(qint32 current, int bars);
    // The count the person chose: `current`, or what it was before a fit lowered it.
    qint32 Chosen(qint32 current) const;

private:
    struct Lowered
    {
        qint32 Chosen = 0;
        qint32 Shown = 0;
    };
    std::optional<Lowered> m_lowered;
};

} // namespace korvale
