#pragma once

#include "core/DBConnection.h"
#include "core/SqliteStatement.h"

#include <QByteArrayView>
#include <QString>

namespace korvale {

// One INSERT run once a row, for bulk writes inside the caller's transaction: prepared once and
// run through SQLite's own interface on a SQLite connection, else through Qt's SQL layer.
// Each row's values are set by their position in the statement (from 1), then Run stores it.
class RowInserter
{
public:
    RowInserter(DBConnection &db, const QString &insertSql, int values);

    // UTF-8 text, used where it lies until Run returns.
    void SetText(int index, QByteArrayView text);
    void SetNumber(int index, double value);
    // Stores the row; empty when it was stored, else the database's reason.
    QString Run();

private:
    DBConnection &m_db;
    QString m_sql;
    SqliteStatement m_native;
    SqlParams m_values; // the row's values on Qt's road
};

} // namespace korvale
