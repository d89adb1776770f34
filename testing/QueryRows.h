#pragma once

#include "core/DBConnection.h"

#include <QList>
#include <QStringList>

namespace korvale::testing {

// Runs a query and returns its rows, each as the texts of its columns ("<null>" for Null);
// no rows when the query failed.
QList<QStringList> QueryRows(DBConnection &connection, const QString &sql,
                             const SqlParams &params = {});

} // namespace korvale::testing
