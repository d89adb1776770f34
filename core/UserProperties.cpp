/*
 * Reads and writes user-defined properties in three tables: UserProperty holds the definitions,
 * UserPropertyOption their choices and UserPropertyValue the values of single objects. Options and
 * values refer to a definition by its Id, so a definition needs its row, and with it an Id, before
 * either can be stored. Definitions are always picked by the current user and the class. The Save
 * functions delete and insert again inside one transaction and commit at the very end, so an early
 * return leaves the tables as they were.
 */
#include "core/UserProperties.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "core/StoredRow.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/VB.h"

#include <QSqlQuery>

namespace korvale {

namespace {

// The columns of a definition that SaveUserPropertyDefs writes, in the order of its values.
const QString DefinitionColumns =
    QStringLiteral("\"UserId\", \"ObjectClassName\", \"Name\", \"Caption\", \"Type\", "
                   "\"Description\", \"Attributes\", \"Index\", \"Value\"");

// Reports a failed store; the transaction around it then leaves the stored rows as they were.
bool failed(const QString &reason, const char *what)
{
    MsgBoxShow(QStringLiteral("Error: ") + reason + QStringLiteral(" trying to save ") +
                   QLatin1String(what) + QLatin1Char('.'),
               MsgBox::Critical);
    // The result is always false, so that a caller can report and leave in one statement.
    return false;
}

// What a failure of the database left unsaved, as the person is told it after a wait for
// another program that ran out.
const QString DefinitionsNotSaved = QStringLiteral("The user-defined properties were not saved");
const QString ValuesNotSaved =
    QStringLiteral("The values of the user-defined properties were not saved");

// The same for a failure of the database.
bool failed(const DBConnection &db, const char *what, const QString &notSaved)
{
    // Only a busy database is told with notSaved; any other error is told by its own text together
    // with `what`.
    if (!db.Busy())
        return failed(db.LastError(), what);
    TellNotDone(db, notSaved, MsgBox::Critical);
    return false;
}

// A stored option of a yes/no definition: only the empty text, "0" and "False" are false.
QVariant optionValue(int dataType, const QString &stored)
{
    if (dataType != PropertyType::YesNo)
        return stored;
    // The comparison is exact and minds case: "False" gives false, but "false" or "No" gives true.
    return !(stored.isEmpty() || stored == QLatin1String("0") || stored == QLatin1String("False"));
}

// The text a value is stored as: "True"/"False" for a yes/no property, else the value's
// text unchanged; nullopt when a yes/no value is not a Boolean.
std::optional<QString> storedText(int dataType, const QVariant &value)
{
    if (dataType != PropertyType::YesNo)
        return vb::CStr(value);
    std::optional<bool> flag;
    // Text is parsed before the general conversion is tried, because QVariant's toBool takes
    // nearly any text as true; a word that is no Boolean has to end as nullopt instead.
    if (value.typeId() == QMetaType::QString)
        flag = vb::ParseBoolean(value.toString());
    else if (value.canConvert<bool>())
        flag = value.toBool();
    if (!flag)
        return std::nullopt;
    return vb::CStr(*flag);
}

// Builds the options in stored order, keyed by prompt, with their values typed to suit the
// definition. The definition's Id and DataType must be set before the call.
PropertyOptions readOptions(DBConnection &db, const PropertyItem &definition)
{
    PropertyOptions options;
    auto rows =
        db.GetRecordset(QStringLiteral("SELECT \"Prompt\", \"Value\" FROM \"UserPropertyOption\" "
                                       "WHERE \"PropertyId\" = ? ORDER BY \"Index\""),
                        {definition.Id});
    if (!rows)
        return options;
    const StoredRow row(*rows);
    while (rows->next()) {
        auto option = std::make_shared<PropertyOption>();
        option->Prompt = row[QStringLiteral("Prompt")].toString();
        // Numbered by what has been kept so far, so a repeated prompt leaves no gap: "Low", "Low",
        // "High" gives Low 1 and High 2, the second Low being dropped below.
        option->Index = options.Count() + 1;
        option->Value = optionValue(definition.DataType, row[QStringLiteral("Value")].toString());
        if (!options.Contains(option->Prompt))
            options.Add(option, option->Prompt);
    }
    return options;
}

// Replaces all options of one definition: the old rows go first, then the present ones are
// inserted. It opens no transaction of its own and counts on the caller's to undo the delete when
// an insert fails. The Id is passed separately because a new definition still carries Id 0 at this
// point.
bool saveOptions(DBConnection &db, qint64 propertyId, const PropertyItem &definition)
{
    if (db.ExecuteSQL(QStringLiteral("DELETE FROM \"UserPropertyOption\" WHERE \"PropertyId\" = ?"),
                      {propertyId}) != 0)
        return failed(db, "UserPropertyOptions", DefinitionsNotSaved);
    for (const auto &entry : definition.Options) {
        const PropertyOption &option = *entry.value;
        // CStr writes a Boolean option as "True" or "False", which optionValue turns back into the
        // same Boolean.
        if (db.ExecuteSQL(
                QStringLiteral(
                    "INSERT INTO \"UserPropertyOption\" (\"PropertyId\", \"Prompt\", \"Index\", "
                    "\"Value\") VALUES (?, ?, ?, ?)"),
                {propertyId, option.Prompt, option.Index, vb::CStr(option.Value)}) != 0)
            return failed(db, "UserPropertyOptions", DefinitionsNotSaved);
    }
    return true;
}

} // namespace

std::optional<PropertyItems> ReadUserPropertyDefs(const QString &className)
{
    // The copied pointer keeps the connection alive until the function ends, even if the global
    // one is replaced meanwhile.
    const auto connection = G().MainConnection;
    if (!connection) {
        MsgBoxShow(ErrorText(ErrorNumber::ObjectVariableNotSet), MsgBox::OKOnly,
                   QStringLiteral("ReadUserPropertyDefs-1"));
        return std::nullopt;
    }
    DBConnection &db = *connection;
    auto rows = db.GetRecordset(
        QStringLiteral("SELECT \"Id\", \"Name\", \"Caption\", \"Type\", \"Description\", "
                       "\"Attributes\", \"Value\" "
                       "FROM \"UserProperty\" WHERE \"ObjectClassName\" = ? AND \"UserId\" = ? "
                       "ORDER BY \"Index\", \"Id\""),
        {className, Current().UserId()});
    if (!rows)
        return std::nullopt;
    PropertyItems definitions;
    int position = 0;
    const StoredRow row(*rows);
    while (rows->next()) {
        auto item = std::make_shared<PropertyItem>();
        item->Id = row[QStringLiteral("Id")].toLongLong();
        item->Name = row[QStringLiteral("Name")].toString();
        const QVariant caption = row[QStringLiteral("Caption")];
        // Only a NULL caption falls back to the name; a caption stored as empty text stays empty.
        item->Caption = caption.isNull() ? item->Name : caption.toString();
        item->DataType = row[QStringLiteral("Type")].toInt();
        item->Description = row[QStringLiteral("Description")].toString();
        item->Attributes = long(row[QStringLiteral("Attributes")].toLongLong());
        // Positions are counted afresh from the query's order, whatever numbers the rows hold. A
        // skipped duplicate still uses one up: "A", "A", "B" gives A 1 and B 3, which keeps the
        // order.
        item->Index = ++position;
        item->Value = row[QStringLiteral("Value")].toString();
        // Comes after Id and DataType are filled in, since the query and the typing of the options
        // depend on them.
        item->Options = readOptions(db, *item);
        // Of two definitions with one name, the first in order is the one that counts.
        if (!definitions.Contains(item->Name))
            definitions.Add(item, item->Name);
    }
    return definitions;
}

bool SaveUserPropertyDefs(const QString &className, PropertyItems &definitions)
{
    const auto connection = G().MainConnection;
    if (!connection)
        return false;
    DBConnection &db = *connection;
    const qint32 userId = Current().UserId();
    DBConnection::Transaction transaction(db);
    if (!transaction.Active())
        return failed(db, "UserPropertyDefs", DefinitionsNotSaved);
    // The class's rows are written again from the set, each kept definition under its own
    // Id, so that renames which swap two names never meet a row not yet rewritten. Stored
    // values refer to the Id and stay attached.
    if (db.ExecuteSQL(
            QStringLiteral(
                "DELETE FROM \"UserProperty\" WHERE \"UserId\" = ? AND \"ObjectClassName\" = ?"),
            {userId, className}) != 0)
        return failed(db, "UserPropertyDefs", DefinitionsNotSaved);
    // Collects one Id for each definition, in the order of the loop; the assignment after the
    // commit walks the set in the same order and pairs them by position.
    QList<qint64> ids;
    for (const auto &entry : definitions) {
        const PropertyItem &item = *entry.value;
        // The nine values must stay in the order of DefinitionColumns, as they are bound by
        // position. For a kept definition its Id is put in front, making ten.
        const SqlParams row{userId,
                            className,
                            item.Name,
                            item.Caption,
                            item.DataType,
                            item.Description,
                            QVariant::fromValue(qint64(item.Attributes)),
                            item.Index,
                            vb::CStr(item.Value)};
        qint64 id = item.Id;
        if (id != 0) {
            // An Id that belongs to another user's or class's definition fails here.
            if (db.ExecuteSQL(QStringLiteral("INSERT INTO \"UserProperty\" (\"Id\", ") +
                                  DefinitionColumns +
                                  QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              SqlParams{id} + row) != 0)
                return failed(db, "UserPropertyDefs", DefinitionsNotSaved);
        } else {
            const auto newId =
                db.InsertRow(QStringLiteral("INSERT INTO \"UserProperty\" (") + DefinitionColumns +
                                 QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             row);
            if (!newId)
                return failed(db, "UserPropertyDefs", DefinitionsNotSaved);
            id = *newId;
        }
        // Has to follow the insert, as a new definition's Id is known only from there. saveOptions
        // has already shown the reason when it fails.
        if (!saveOptions(db, id, item))
            return false;
        ids << id;
    }
    if (!transaction.Commit())
        return failed(db, "UserPropertyDefs", DefinitionsNotSaved);
    // New definitions take their Ids only once their rows are there to stay.
    int i = 0;
    // With definitions of Id 12, 0 and 5, and 13 taken by the new row, ids is 12, 13, 5: the kept
    // ones get their own Id again and the 0 becomes 13. After a failure the new one still has 0,
    // so a later save inserts it again.
    for (auto &entry : definitions)
        entry.value->Id = ids[i++];
    return true;
}

QString ReadUserPropertyValue(qint64 propertyId, qint64 objectId)
{
    const auto connection = G().MainConnection;
    if (!connection)
        return {};
    auto rows =
        connection->GetRecordset(QStringLiteral("SELECT \"Value\" FROM \"UserPropertyValue\" "
                                                "WHERE \"PropertyId\" = ? AND \"ObjectId\" = ?"),
                                 {propertyId, objectId});
    // A missing connection, a failed query and an absent row all give the same empty text, so a
    // caller can't tell them apart.
    if (!rows || !rows->next())
        return {};
    return StoredRow(*rows)[QStringLiteral("Value")].toString();
}

QList<StoredUserPropertyValue> ReadStoredUserPropertyValues(const QString &className)
{
    QList<StoredUserPropertyValue> values;
    const auto connection = G().MainConnection;
    if (!connection)
        return values;
    // DISTINCT folds equal values of many objects into one: "Tech" stored for three objects under
    // one definition comes back once. The sort goes by column position (Index, Name, Value), so
    // reordering the selected columns means changing those numbers too. Index is selected for the
    // sort alone.
    auto rows = connection->GetRecordset(
        QStringLiteral("SELECT DISTINCT p.\"Index\" AS \"Index\", p.\"Name\" AS \"Name\", "
                       "p.\"Type\" AS \"Type\", v.\"Value\" AS \"Value\" "
                       "FROM \"UserProperty\" AS p "
                       "INNER JOIN \"UserPropertyValue\" AS v ON p.\"Id\" = v.\"PropertyId\" "
                       "WHERE p.\"UserId\" = ? AND p.\"ObjectClassName\" = ? "
                       "ORDER BY 1, 2, 4"),
        {Current().UserId(), className});
    if (!rows)
        return values;
    const StoredRow row(*rows);
    while (rows->next())
        values.append({row[QStringLiteral("Name")].toString(), row[QStringLiteral("Type")].toInt(),
                       row[QStringLiteral("Value")].toString()});
    return values;
}

// Each item's old value is deleted before the new one is judged, and the shared transaction brings
// it back if a later item fails. The items must carry the Ids of stored definitions, so new
// definitions go through SaveUserPropertyDefs first.
bool SaveUserPropertyValues(const QString &className, qint64 objectId, const PropertyItems *items)
{
    // No items counts as success and is settled before the connection is looked at.
    if (!items)
        return true;
    const auto connection = G().MainConnection;
    if (!connection)
        return false;
    DBConnection &db = *connection;
    DBConnection::Transaction transaction(db);
    if (!transaction.Active())
        return failed(db, "UserPropertyValues", ValuesNotSaved);
    for (const auto &entry : *items) {
        const PropertyItem &item = *entry.value;
        if (db.ExecuteSQL(QStringLiteral("DELETE FROM \"UserPropertyValue\" WHERE \"PropertyId\" = "
                                         "? AND \"ObjectId\" = ?"),
                          {item.Id, objectId}) != 0)
            return failed(db, "UserPropertyValues", ValuesNotSaved);
        // Tested before storedText, so that a cleared yes/no value is removed rather than judged
        // as a Boolean. A false value is not empty: its text is "False", and it is stored.
        if (vb::CStr(item.Value).isEmpty())
            continue; // an empty value is removed, not stored
        const std::optional<QString> text = storedText(item.DataType, item.Value);
        // One value that is no Boolean gives up the whole set, including the items already written
        // in this loop.
        if (!text)
            return failed(ErrorText(ErrorNumber::TypeMismatch), "UserPropertyValues");
        if (db.ExecuteSQL(
                QStringLiteral(
                    "INSERT INTO \"UserPropertyValue\" (\"PropertyId\", \"ObjectId\", \"Value\") "
                    "VALUES (?, ?, ?)"),
                {item.Id, objectId, *text}) != 0)
            return failed(db, "UserPropertyValues", ValuesNotSaved);
    }
    if (!transaction.Commit())
        return failed(db, "UserPropertyValues", ValuesNotSaved);
    return true;
}

bool DeleteUserPropertyValues(DBConnection &connection, const QString &className, qint64 objectId)
{
    // ObjectId alone doesn't say which class the object belongs to, so the subquery narrows the
    // rows to definitions of this class and user.
    return connection.ExecuteSQL(
               QStringLiteral("DELETE FROM \"UserPropertyValue\" WHERE \"ObjectId\" = ? AND "
                              "\"PropertyId\" IN (SELECT \"Id\" FROM \"UserProperty\" WHERE "
                              "\"ObjectClassName\" = ? AND \"UserId\" = ?)"),
               {objectId, className, Current().UserId()}) == 0;
}

} // namespace korvale

namespace korvale {

bool ReplaceUserPropertyValues(DBConnection &connection, const QString &className,
                               const QString &name, const QString &oldValue,
                               const QString &newValue)
{
    // Shared by both statements below, so removing and replacing pick exactly the same rows.
    const QString condition = QStringLiteral(
        " WHERE \"Value\" = ? AND \"PropertyId\" IN (SELECT \"Id\" FROM \"UserProperty\" "
        "WHERE \"UserId\" = ? AND \"ObjectClassName\" = ? AND \"Name\" = ?)");
    const SqlParams which{oldValue, Current().UserId(), className, name};
    DBConnection::Transaction transaction(connection);
    // An empty new value deletes the rows, in keeping with SaveUserPropertyValues, which stores no
    // empty text either. In the update the new value is bound first, because its placeholder in
    // SET stands before those of the condition.
    const long result =
        newValue.isEmpty()
            ? connection.ExecuteSQL(QStringLiteral("DELETE FROM \"UserPropertyValue\"") + condition,
                                    which)
            : connection.ExecuteSQL(
                  QStringLiteral("UPDATE \"UserPropertyValue\" SET \"Value\" = ?") + condition,
                  SqlParams{newValue} + which);
    // Commit is tried only after the statement has succeeded. Nothing is shown here; the caller
    // reports the failure.
    return result == 0 && transaction.Commit();
}

} // namespace korvale
