/*
 * Keeps one user's macro schedules in a keyed collection that Read fills from the database, Save
 * writes back and SetNextRun scans for the earliest due time. That time stays in NextRunTime until
 * the next SetNextRun, so adding, removing or editing a schedule leaves it as it was. A position
 * or key that is not there gives nullptr, or removes nothing.
 */
#include "scripting/MacroSchedules.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/SaveChanged.h"
#include "core/StoredRow.h"
#include "platform/VB.h"
#include "scripting/HostObject.h"

namespace korvale {

QDateTime MacroSchedules::NextRunTimeValue() const
{
    return vb::DayNumberToDateTime(NextRunTime);
}

MacroSchedules::Item_t MacroSchedules::Add(const QString &key)
{
    auto schedule = std::make_shared<MacroSchedule>();
    // The key reaches the collection only. The caller must also set the schedule's own Key, as
    // Scheduler::New does, because Scheduler::Delete removes by that.
    m_items.Add(schedule, key);
    return schedule;
}

MacroSchedules::Item_t MacroSchedules::Item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return m_items.Item(position);
}

MacroSchedules::Item_t MacroSchedules::Item(const QString &key) const
{
    return m_items.Find(key).value_or(nullptr);
}

QObject *MacroSchedules::Item(const QVariant &positionOrKey) const
{
    // Only a string counts as a key, so "2" is looked up as a key while the number 2 is a
    // position. A value that is not a number converts to 0, which is no position.
    if (positionOrKey.typeId() == QMetaType::QString)
        return ProgramOwned(Item(positionOrKey.toString()).get());
    return ProgramOwned(Item(positionOrKey.toInt()).get());
}

void MacroSchedules::Remove(int position)
{
    if (position >= 1 && position <= Count())
        m_items.Remove(position);
}

void MacroSchedules::Remove(const QString &key)
{
    if (m_items.Contains(key))
        m_items.Remove(key);
}

void MacroSchedules::Read()
{
    Globals &g = G();
    if (!g.MainConnection)
        return;
    auto rows = g.MainConnection->GetRecordset(
        QStringLiteral("SELECT * FROM \"MacroSchedule\" WHERE \"UserId\" = ? ORDER BY \"Id\""),
        {Current().UserId()});
    if (!rows)
        return;
    const StoredRow row(*rows);
    int number = 0;
    while (rows->next()) {
        // Numbered by row order and not by Id: rows with the Ids 7 and 12 become Schd1 and Schd2.
        const QString key = QStringLiteral("Schd") + QString::number(++number);
        auto schedule = std::make_shared<MacroSchedule>();
        schedule->SetKey(key);
        schedule->RecId = row[QStringLiteral("Id")].toInt();
        ReadStoredSchedule(row, *schedule);
        m_items.Add(schedule, key);
    }
}

double MacroSchedules::SetNextRun(double now)
{
    bool found = false;
    double earliest = 0;
    for (const auto &entry : m_items) {
        if (!entry.value->Scheduled)
            continue;
        const double next = entry.value->NextRun(now);
        // Without `found` the starting 0 would win over every real day number and stay the result.
        if (!found || next < earliest)
            earliest = next;
        found = true;
    }
    NextRunTime = earliest;
    return earliest;
}

QDateTime MacroSchedules::SetNextRun()
{
    return vb::DayNumberToDateTime(
        SetNextRun(vb::DateTimeToDayNumber(QDateTime::currentDateTime())));
}

bool MacroSchedules::Save()
{
    // One schedule is named as its own save names it; of several, a macro run on several
    // schedules is named once ("The schedules of the macro A were not saved"), and those
    // without a macro together.
    return SaveChangedAs(
        m_items, [](const MacroSchedule &schedule) { return schedule.MacroName; },
        [](const MacroSchedule &) { return true; },
        [this](const QStringList &macros, qsizetype schedules) {
            if (schedules == 1)
                for (const auto &entry : m_items)
                    if (entry.value->Dirty())
                        return QStringLiteral("The schedule %1 was not saved")
                            .arg(entry.value->Naming());
            QStringList named = macros;
            named.removeAll(QString());
            QStringList parts;
            if (!named.isEmpty())
                parts << (named.size() == 1 ? QStringLiteral("of the macro ")
                                            : QStringLiteral("of the macros ")) +
                             named.join(QStringLiteral(", "));
            // The list is shorter only if an empty name was taken out. The names A, B and an empty
            // one give "The schedules of the macros A, B and with no macro were not saved".
            if (named.size() != macros.size())
                parts << QStringLiteral("with no macro");
            return QStringLiteral("The schedules %1 were not saved")
                .arg(parts.join(QStringLiteral(" and ")));
        });
}

} // namespace korvale
