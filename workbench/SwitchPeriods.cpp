#include "workbench/SwitchPeriods.h"

#include <algorithm>

namespace korvale {

int ScrollMax(int bars, int display)
{
    return std::max(1, bars - display + 1);
}

qint32 DisplayFit::Fit(qint32 current, int bars)
{
    const qint32 chosen = Chosen(current);
    m_lowered.reset();
    if (bars < 1 || bars >= chosen)
        return chosen;
    m_lowered = Lowered{chosen, bars};
    return bars;
}

qint32 DisplayFit::Chosen(qint32 current) const
{
    return m_lowered && m_lowered->Shown == current ? m_lowered->Chosen : current;
}

} // namespace korvale
