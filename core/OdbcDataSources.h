#pragma once

#include <QList>
#include <QString>

namespace korvale {

// One data source the ODBC driver manager knows, with the name of its driver.
struct OdbcDataSource
{
    QString Name;
    QString Driver;
};

// The user and system data sources of this machine, in the driver manager's order; empty
// when no ODBC environment can be had.
QList<OdbcDataSource> OdbcDataSources();

} // namespace korvale
