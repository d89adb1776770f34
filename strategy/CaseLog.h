#pragma once

#include <QList>
#include <QStringList>

namespace korvale {

// What strategy evaluations with Debugging on write, for the case viewer: one row of four
// texts per number written (the strategy, the transition, the place, the value), in the
// order written. One log serves every strategy of the run.
class CaseLog
{
public:
    // "Workflow", "Transition", "Place", "Value".
    static const QStringList &Headings();

    // Starts afresh with the headings row alone.
    void Start();
    // A new last row of four empty texts, for the caller to fill.
    QStringList &AddRow();
    const QList<QStringList> &Rows() const { return m_rows; }

private:
    QList<QStringList> m_rows;
};

} // namespace korvale
