#pragma once

#include <QString>
#include <QStringList>

namespace korvale {

// The script editor's command history for the run: the newest command first, at most ten
// entries. It starts with one empty entry, which the tenth different command pushes out.
class CommandHistory
{
public:
    static constexpr int Capacity = 10;

    // Puts a command at the top unless it is already the newest (exact comparison); the
    // oldest entry goes once there are ten. True when the history changed.
    bool Add(const QString &command)
    {
        if (command == m_entries.first())
            return false;
        m_entries.prepend(command);
        if (m_entries.size() > Capacity)
            m_entries.removeLast();
        return true;
    }
    const QStringList &Entries() const { return m_entries; }
    QString Newest() const { return m_entries.first(); }

private:
    QStringList m_entries{QString()};
};

} // namespace korvale
