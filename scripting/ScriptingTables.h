#pragma once

#include "core/DBConnection.h"
#include "core/Schema.h"

namespace korvale {

// The tables of scripting: the user's script modules, macros and macro schedules.
QList<TableDef> ScriptingTables();
const TableDef &ScriptTable();
const TableDef &MacroTable();
const TableDef &MacroScheduleTable();

// Writes an object's row: updates the row `recId` when it is not 0 and still there, else
// inserts one and puts its id in `recId`. False when a statement failed (the connection's
// LastError says why).
bool WriteOwnRow(DBConnection &db, const TableDef &table, const QStringList &columns,
                 const SqlParams &values, qint32 &recId);

// Deletes an object's row (by its Id) in a transaction of its own, or of the command that calls
// it. What the person is to be told when it was not deleted (the connection's
// NotDoneMessage(notDone)); empty when it was.
QString DeleteOwnRow(DBConnection &db, const TableDef &table, qint32 recId, const QString &notDone);

// What the person is told of a row that was not written: after a wait for another program's
// write that ran out, the connection's NotDoneMessage(notDone); after any other failure,
// `failed` followed by the database's reason.
QString NotWrittenMessage(const DBConnection &db, const QString &notDone, const QString &failed);

} // namespace korvale
