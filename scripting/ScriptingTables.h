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

} // namespace korvale
