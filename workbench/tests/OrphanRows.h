#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvale {
class DBConnection;
}

namespace korvale::testing {

// A child row names the row it belongs to by the parent's key: the items of a report, the
// functions of a fuzzy set, the records of a portfolio, the lines and notes of a follow item,
// the rows of a strategy's net. A zero or empty reference names none.
struct ParentLink
{
    QString Child;
    QString Column;
    QString Parent;
    QString Key = QStringLiteral("Id");
};

// Every such pair of the program's tables, the list the check below goes through.
const QList<ParentLink> &ParentLinks();

// The references of the rows `links` name that find no parent row, one text each
// ("ReportItem.ReportId 1: no Report with Id 1, 2 rows"); empty when every child has its parent,
// or a text that names the query that failed.
QStringList OrphanRows(DBConnection &db, const QList<ParentLink> &links = ParentLinks());

} // namespace korvale::testing
