#include "testing/QueryRows.h"

#include <QSqlRecord>

namespace korvale::testing {

QList<QStringList> QueryRows(DBConnection &connection, const QString &sql, const SqlParams &params)
{
    QList<QStringList> rows;
    auto query = connection.GetRecordset(sql, params);
    if (!query)
        return rows;
    while (query->next()) {
        QStringList row;
        for (int i = 0; i < query->record().count(); ++i)
            row << (query->value(i).isNull() ? QStringLiteral("<null>")
                                             : query->value(i).toString());
        rows << row;
    }
    return rows;
}

} // namespace korvale::testing
