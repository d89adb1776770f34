/*
 * Looks for child rows whose parent is missing, using a fixed table of links and one query for
 * each link. ParentLinks() supplies the table as the default argument, and OrphanRows() turns each
 * entry into SQL and each result row into a line of text. The lines follow the order of the links,
 * then the order of the reference values, so a test can compare the whole list.
 */
#include "workbench/tests/OrphanRows.h"

#include "core/DBConnection.h"

namespace korvale::testing {

const QList<ParentLink> &ParentLinks()
{
    // Rows a user owns outlive a deleted user, and a user property's options and values its
    // definition: neither is listed. A macro's schedule names it by a name it may not have.
    static const QList<ParentLink> links = {
        {"ReportItem", "ReportId", "Report"},
        {"FuzzyFunction", "FuzzySetId", "FuzzySet"},
        {"FuzzySet", "ViewId", "View"},
        {"DataSeries", "ViewId", "View"},
        {"Overlay", "ViewId", "View"},
        {"Strategy", "ViewId", "View"},
        {"Transaction", "PortfolioId", "Portfolio"},
        {"Position", "PortfolioId", "Portfolio"},
        {"FollowItem", "Symbol", "Symbol", "Symbol"},
        {"TrendLine", "FollowItemId", "FollowItem"},
        {"Note", "FollowItemId", "FollowItem"},
        // A strategy's net and the rows of its diagram and its runs.
        {"Strategy", "WorkflowId", "Workflow"},
        {"Transition", "WorkflowId", "Workflow"},
        {"Place", "WorkflowId", "Workflow"},
        {"Arc", "WorkflowId", "Workflow"},
        {"Arc", "PlaceId", "Place"},
        {"Arc", "TransitionId", "Transition"},
        {"Vector", "ArcId", "Arc"},
        {"Notation", "WorkflowId", "Workflow"},
        {"TokenProperty", "PlaceId", "Place"},
        {"PropertyOption", "PropertyId", "TokenProperty"},
        {"Token", "PlaceId", "Place"},
        {"Token", "WorkcaseId", "Workcase"},
        {"PropertyValue", "PropertyId", "TokenProperty"},
        {"PropertyValue", "TokenId", "Token"},
    };
    return links;
}

QStringList OrphanRows(DBConnection &db, const QList<ParentLink> &links)
{
    QStringList orphans;
    for (const ParentLink &link : links) {
        // Ids are compared with a number and text keys with a quoted text: FollowItem.Symbol,
        // whose key is Symbol, gets '' here and the others 0.
        const QString none =
            link.Key == QLatin1String("Id") ? QStringLiteral("0") : QStringLiteral("''");
        // The inner IS NOT NULL matters: a single Null among the parent keys would make NOT IN
        // unknown for every missing reference and hide all orphans.
        const QString sql =
            QStringLiteral("SELECT \"%1\", COUNT(*) FROM \"%2\" WHERE \"%1\" IS NOT NULL AND "
                           "\"%1\" <> %5 AND \"%1\" NOT IN (SELECT \"%3\" FROM \"%4\" WHERE "
                           "\"%3\" IS NOT NULL) GROUP BY \"%1\" ORDER BY \"%1\"")
                .arg(link.Column, link.Child, link.Key, link.Parent, none);
        auto rows = db.GetRecordset(sql);
        // A failed query becomes an entry of its own, so it can't pass for a clean result, and the
        // remaining links are still checked.
        if (!rows) {
            orphans << QStringLiteral("%1.%2: %3").arg(link.Child, link.Column, db.LastError());
            continue;
        }
        while (rows->next())
            orphans << QStringLiteral("%1.%2 %3: no %4 with %5 %3, %6 rows")
                           .arg(link.Child, link.Column, rows->value(0).toString(), link.Parent,
                                link.Key, rows->value(1).toString());
    }
    return orphans;
}

} // namespace korvale::testing
