/*
 * Collects rows of four texts for a viewer; the headings come first only when Start has run before
 * AddRow.
 */
#include "strategy/CaseLog.h"

namespace korvale {

const QStringList &CaseLog::Headings()
{
    static const QStringList headings{QStringLiteral("Workflow"), QStringLiteral("Transition"),
                                      QStringLiteral("Place"), QStringLiteral("Value")};
    return headings;
}

void CaseLog::Start()
{
    m_rows = {Headings()};
}

QStringList &CaseLog::AddRow()
{
    m_rows.append(QStringList(4));
    // The reference holds only until the next AddRow or Start, which may move or replace the rows.
    return m_rows.last();
}

} // namespace korvale
