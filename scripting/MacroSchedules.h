#pragma once

#include "platform/KeyedCollection.h"
#include "scripting/MacroSchedule.h"

#include <QDateTime>
#include <QObject>
#include <memory>

namespace korvale {

// The current user's macro schedules, in the order they were read or added, and the earliest
// time one of those taking part in timed runs is due.
class MacroSchedules : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Item")
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(QDateTime NextRunTime READ NextRunTimeValue)

public:
    using Item_t = std::shared_ptr<MacroSchedule>;

    // The earliest NextRun of the ticked schedules at the last SetNextRun; day 0 while none.
    double NextRunTime = 0;

    QString Class() const { return QStringLiteral("KRLA.MacroSchedules.1"); }
    QDateTime NextRunTimeValue() const;

    // A new schedule with the defaults, filed under `key` when it is not empty.
    Item_t Add(const QString &key = {});
    Item_t Item(int position) const;
    Item_t Item(const QString &key) const;
    Item_t Item(const char *key) const { return Item(QString::fromUtf8(key)); }
    Q_INVOKABLE QObject *Item(const QVariant &positionOrKey) const;
    int Count() const { return m_items.Count(); }
    void Remove(int position);
    void Remove(const QString &key);
    // Adds the current user's rows, keyed "Schd1", "Schd2", … in the order they come.
    void Read();
    // Recomputes NextRunTime at `now` and returns it: of equal times the first in order.
    double SetNextRun(double now);
    Q_INVOKABLE QDateTime SetNextRun();
    // Saves every schedule with changes in one transaction (SaveChangedAs). False when they were
    // not all saved, after the message.
    bool Save();

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    KeyedCollection<Item_t> m_items;
};

} // namespace korvale
