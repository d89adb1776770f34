#include "scripting/ScriptingTables.h"

#include "platform/Error.h"

namespace korvale {

namespace {
using T = ColumnType;
const QString userId = QStringLiteral("UserId");
const QString name = QStringLiteral("Name");
} // namespace

const TableDef &ScriptTable()
{
    static const TableDef table{.name = QStringLiteral("Script"),
                                .columns = {{QStringLiteral("Id"), T::Id},
                                            {userId, T::Integer},
                                            {name, T::Text, true},
                                            {QStringLiteral("ScriptFileName"), T::Text},
                                            {QStringLiteral("ScriptText"), T::Text}},
                                .uniqueKeys = {{userId, name}}};
    return table;
}

const TableDef &MacroTable()
{
    static const TableDef table{.name = QStringLiteral("Macro"),
                                .columns = {{QStringLiteral("Id"), T::Id},
                                            {userId, T::Integer},
                                            {name, T::Text, true},
                                            {QStringLiteral("Description"), T::Text},
                                            {QStringLiteral("Command"), T::Text},
                                            {QStringLiteral("Tag"), T::Text}},
                                .uniqueKeys = {{userId, name}}};
    return table;
}

const TableDef &MacroScheduleTable()
{
    static const TableDef table{.name = QStringLiteral("MacroSchedule"),
                                .columns = {{QStringLiteral("Id"), T::Id},
                                            {userId, T::Integer},
                                            {QStringLiteral("MacroName"), T::Text, true},
                                            {QStringLiteral("Interval"), T::Integer},
                                            {QStringLiteral("IntervalUnit"), T::Text},
                                            {QStringLiteral("ScheduleUnit"), T::Text},
                                            {QStringLiteral("TimeStarting"), T::DateTime},
                                            {QStringLiteral("TimeEnding"), T::DateTime},
                                            {QStringLiteral("LastRun"), T::DateTime},
                                            {QStringLiteral("Scheduled"), T::Boolean}},
                                .indexes = {{userId}}};
    return table;
}

bool WriteOwnRow(DBConnection &db, const TableDef &table, const QStringList &columns,
                 const SqlParams &values, qint32 &recId)
{
    if (recId != 0) {
        const long failure =
            db.ExecuteUpdate(table.UpdateStatement(columns), values + SqlParams{recId}, {});
        if (failure != ErrorNumber::ObjectError)
            return failure == 0;
    }
    const auto id = db.InsertRow(table.InsertStatement(columns), values);
    if (id)
        recId = qint32(*id);
    return id.has_value();
}

QString DeleteOwnRow(DBConnection &db, const TableDef &table, qint32 recId, const QString &notDone)
{
    DBConnection::Transaction deleting(db);
    if (deleting.Active() &&
        db.ExecuteSQL(QStringLiteral("DELETE FROM \"%1\" WHERE \"Id\" = ?").arg(table.name),
                      {recId}) == 0 &&
        deleting.Commit())
        return {};
    return db.NotDoneMessage(notDone);
}

QString NotWrittenMessage(const DBConnection &db, const QString &notDone, const QString &failed)
{
    return db.NotDoneMessage(notDone, failed + QStringLiteral("  ") + db.LastError());
}

QList<TableDef> ScriptingTables()
{
    return {ScriptTable(), MacroTable(), MacroScheduleTable()};
}

} // namespace korvale
