/*
 * Defines the database tables that hold workflows and reads two lists from them. WorkflowTables
 * puts the definitions together from small column makers, and WorkflowTable finds one of them by
 * name in a list built once. The two queries spell table and column names in their own SQL text,
 * so a renamed Workflow or Transition column has to be changed there as well.
 */
#include "workflow/model/WorkflowTables.h"

#include "core/DBConnection.h"
#include "core/StoredRow.h"
#include "platform/Check.h"

#include <QSqlQuery>

namespace plxr {

// Builds a new list on each call. A table stands after those its rows refer to, for instance Arc
// after Place and Transition, and Token after Place and Workcase. The references are plain
// whole-number columns.
QList<korvale::TableDef> WorkflowTables()
{
    using korvale::ColumnDef;
    using T = korvale::ColumnType;
    const auto id = [] { return ColumnDef{QStringLiteral("Id"), T::Id}; };
    const auto whole = [](const char *name) { return ColumnDef{QLatin1String(name), T::Integer}; };
    const auto real = [](const char *name) { return ColumnDef{QLatin1String(name), T::Real}; };
    const auto text = [](const char *name) { return ColumnDef{QLatin1String(name), T::Text}; };
    // A flag written by another program without a value still reads as False.
    const auto flag = [](const char *name) {
        return ColumnDef{QLatin1String(name), T::Boolean, false, 0};
    };
    // These three names serve the index lists only; the column lists spell the same names again,
    // and the two spellings must agree for an index to match its column.
    const QString workflowId = QStringLiteral("WorkflowId");
    const QString placeId = QStringLiteral("PlaceId");
    const QString propertyId = QStringLiteral("PropertyId");
    // Columns shared by the two kinds of node: position, connector sides, caption layout and
    // picture keys.
    const QList<ColumnDef> nodeLayout{real("CtlTop"),           real("CtlLeft"),
                                      whole("InputPosition"),   whole("OutputPosition"),
                                      real("CaptionOffsetTop"), real("CaptionOffsetLeft"),
                                      real("CaptionHeight"),    real("CaptionWidth"),
                                      text("EnabledImageKey"),  text("DisabledImageKey")};
    // The start and end places are kept as names, while Arc rows refer to places by number, so
    // renaming a place concerns its Workflow row too. Transition and Place write out
    // QList<ColumnDef> because a bare braced list cannot be an operand of +, which appends
    // nodeLayout. The two inner lists in Token's indexes stand for two separate indexes, one on
    // PlaceId and one on WorkcaseId.
    return {
        {.name = QStringLiteral("Workflow"),
         .columns = {id(),
                     text("GUID"),
                     text("StartPlaceName"),
                     text("EndPlaceName"),
                     flag("CaseTracking"),
                     flag("KeepHistory"),
                     flag("ShowGuards"),
                     flag("ShowWeights"),
                     whole("RunStyle"),
                     flag("LockControls"),
                     {QStringLiteral("DateCreated"), T::DateTime}}},
        {.name = QStringLiteral("Transition"),
         .columns =
             QList<ColumnDef>{id(), whole("WorkflowId"), text("Name"), text("Caption"),
                              text("Description"), text("Action"), whole("SubflowId"),
                              text("ObjectClassName"), text("ObjectName"), whole("OutputType"),
                              whole("TriggerType"), real("Duration"), real("DurationStdDev")} +
             nodeLayout,
         .indexes = {{workflowId}}},
        {.name = QStringLiteral("Place"),
         .columns = QList<ColumnDef>{id(), whole("WorkflowId"), text("Name"), text("Caption"),
                                     text("Description"), whole("SelectionType")} +
                    nodeLayout,
         .indexes = {{workflowId}}},
        {.name = QStringLiteral("Arc"),
         .columns = {id(), whole("WorkflowId"), whole("PlaceId"), whole("TransitionId"),
                     whole("ArcDirection"), text("Description"), flag("StdPath"), text("Guard"),
                     text("Weight"), real("CaptionOffsetX"), real("CaptionOffsetY"),
                     real("CaptionHeight"), real("CaptionWidth"), real("WeightOffsetX"),
                     real("WeightOffsetY"), real("WeightHeight"), real("WeightWidth")},
         .indexes = {{workflowId}}},
        // An arc's segments from its source to its target, in Id order.
        {.name = QStringLiteral("Vector"),
         .columns = {id(), whole("ArcId"), real("X1"), real("Y1"), real("X2"), real("Y2")},
         .indexes = {{QStringLiteral("ArcId")}}},
        {.name = QStringLiteral("Notation"),
         .columns = {id(),
                     whole("WorkflowId"),
                     text("Caption"),
                     text("Tag"),
                     whole("Top"),
                     whole("Left"),
                     whole("Height"),
                     whole("Width"),
                     whole("BackColor"),
                     whole("ForeColor"),
                     text("Font"),
                     whole("Size"),
                     flag("Underline"),
                     flag("Strikethrough"),
                     flag("Bold"),
                     flag("Italics"),
                     whole("Alignment"),
                     whole("Appearance"),
                     whole("BackStyle"),
                     whole("BorderStyle"),
                     flag("Protected")},
         .indexes = {{workflowId}}},
        {.name = QStringLiteral("TokenProperty"),
         .columns = {id(), whole("PlaceId"), text("Name"), whole("Index"), text("Caption"),
                     text("Description"), whole("Type"), text("Value"), whole("Attributes")},
         .indexes = {{placeId}}},
        // The options of a property in Id order, the order they were given in.
        {.name = QStringLiteral("PropertyOption"),
         .columns = {id(), whole("PropertyId"), text("Prompt"), text("Value")},
         .indexes = {{propertyId}}},
        {.name = QStringLiteral("Workcase"), .columns = {id(), whole("OrderItemId")}},
        {.name = QStringLiteral("Token"),
         .columns = {id(),
                     whole("PlaceId"),
                     whole("WorkcaseId"),
                     {QStringLiteral("DateCreated"), T::DateTime},
                     whole("CreateTransitionId"),
                     {QStringLiteral("DateConsumed"), T::DateTime},
                     whole("ConsumeTransitionId"),
                     whole("CreateUserId"),
                     whole("ConsumeUserId"),
                     text("Tag")},
         .indexes = {{placeId}, {QStringLiteral("WorkcaseId")}}},
        {.name = QStringLiteral("PropertyValue"),
         .columns = {id(), whole("PropertyId"), whole("TokenId"), text("Value")},
         .indexes = {{propertyId}, {QStringLiteral("TokenId")}}},
    };
}

// Compares names exactly, so "workflow" does not find "Workflow". The reference points into a
// static list and stays valid after the call, so callers may keep it while the program runs.
const korvale::TableDef &WorkflowTable(const QString &name)
{
    static const QList<korvale::TableDef> tables = WorkflowTables();
    // Gives the function something to refer to when no table has the name.
    static const korvale::TableDef unknown;
    for (const korvale::TableDef &table : tables)
        if (table.name == name)
            return table;
    // Reached only for a name that is in no definition. The check reports that name; if it lets
    // the program go on, the caller gets the empty definition.
    KORVALE_CHECK_X(false, qPrintable(name));
    return unknown;
}

QList<qint32> StoredWorkflowIds(korvale::DBConnection &connection)
{
    QList<qint32> ids;
    auto rows =
        connection.GetRecordset(QStringLiteral("SELECT \"Id\" FROM \"Workflow\" ORDER BY \"Id\""));
    // Without a recordset the list is empty, so the caller cannot tell this case from a database
    // that holds no workflows.
    if (!rows)
        return ids;
    // Made once, before the first next(): it reads whichever row the recordset currently stands
    // on, so it must not be used after rows is gone.
    const korvale::StoredRow row(*rows);
    while (rows->next())
        ids << row["Id"].toInt();
    return ids;
}

// Pairs each containing workflow, first, with the one embedded in it, second. Workflow is joined
// twice, hence the two aliases, and a transition counts only if both ids have a row. With
// workflows 1, 2 and 3, transitions (1, 2), (1, 0) and (3, 9) give just (1, 2). Two transitions of
// workflow 1 that embed workflow 2 give the pair twice, and the query sets no order.
QList<std::pair<qint32, qint32>> StoredSubflowLinks(korvale::DBConnection &connection)
{
    QList<std::pair<qint32, qint32>> links;
    auto rows = connection.GetRecordset(QStringLiteral(
        "SELECT \"Transition\".\"WorkflowId\", \"Transition\".\"SubflowId\" FROM \"Transition\" "
        "JOIN \"Workflow\" AS \"Outer\" ON \"Outer\".\"Id\" = \"Transition\".\"WorkflowId\" "
        "JOIN \"Workflow\" AS \"Inner\" ON \"Inner\".\"Id\" = \"Transition\".\"SubflowId\""));
    if (!rows)
        return links;
    const korvale::StoredRow row(*rows);
    while (rows->next())
        links.append({row["WorkflowId"].toInt(), row["SubflowId"].toInt()});
    return links;
}

} // namespace plxr
