#include "core/SavedProperties.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/SqliteStatement.h"
#include "core/StoredRow.h"
#include "platform/VB.h"

namespace korvale {

namespace {

constexpr char selectItems[] =
    "SELECT \"PropertyName\", \"DataType\", \"Value\" FROM \"SavedProperty\" "
    "WHERE \"ClassName\" = ? AND \"ObjectKey\" = ? AND \"UserId\" = ?";

void addItem(PropertyItems &items, QString name, int dataType, QString value)
{
    if (items.Contains(name))
        return;
    auto item = std::make_shared<PropertyItem>();
    item->Name = std::move(name);
    item->DataType = dataType;
    item->Value = std::move(value);
    items.Add(item, item->Name);
}

// On SQLite the statement is prepared once and kept by the connection: the start-up reads the
// items of every data-series function, one after another. Nullopt when the connection is not
// SQLite or the read failed: Qt's road then reads, and reports what is wrong.
std::optional<PropertyItems> readKept(DBConnection &db, const QString &className,
                                      const QString &objectKey, qint32 userId)
{
    SqliteStatement statement(db, QString::fromLatin1(selectItems), {className, objectKey, userId});
    if (!statement.Ready())
        return std::nullopt;
    const int name = statement.ColumnIndex(QStringLiteral("PropertyName"));
    const int dataType = statement.ColumnIndex(QStringLiteral("DataType"));
    const int value = statement.ColumnIndex(QStringLiteral("Value"));
    PropertyItems items;
    SqliteStatement::Step step;
    while ((step = statement.Next()) == SqliteStatement::Step::Row)
        addItem(items, statement.Text(name), statement.Value(dataType).toInt(),
                statement.Text(value));
    if (step != SqliteStatement::Step::Done)
        return std::nullopt;
    return items;
}

// The current user's items as stored; nullopt, the reason shown, when they could not be read.
std::optional<PropertyItems> readStored(DBConnection &db, const QString &className,
                                        const QString &objectKey)
{
    if (std::optional<PropertyItems> items = readKept(db, className, objectKey, Current().UserId()))
        return items;
    auto rows = db.GetRecordset(QString::fromLatin1(selectItems),
                                {className, objectKey, Current().UserId()});
    if (!rows)
        return std::nullopt;
    PropertyItems items;
    const StoredRow row(*rows);
    while (rows->next())
        addItem(items, row[QStringLiteral("PropertyName")].toString(),
                row[QStringLiteral("DataType")].toInt(), row[QStringLiteral("Value")].toString());
    return items;
}

// Whether storing the items would change one of the stored ones: an item without a row, or
// with another value.
bool differ(const PropertyItems &stored, const PropertyItems &items)
{
    for (const auto &entry : items) {
        const std::optional<std::shared_ptr<PropertyItem>> row = stored.Find(entry.value->Name);
        if (!row || (*row)->Value.toString() != vb::CStr(entry.value->Value))
            return true;
    }
    return false;
}

} // namespace

std::optional<PropertyItems> LoadSavedProperties(const QString &className, const QString &objectKey)
{
    Globals &g = G();
    if (!g.MainConnection)
        return std::nullopt;
    std::optional<PropertyItems> items = readStored(*g.MainConnection, className, objectKey);
    if (!items && g.SavedPropertiesUnreadable)
        g.SavedPropertiesUnreadable();
    return items;
}

bool SavedPropertiesDiffer(const QString &className, const QString &objectKey,
                           const PropertyItems &items)
{
    Globals &g = G();
    if (!g.MainConnection)
        return false;
    DBConnection &db = *g.MainConnection;
    const std::optional<PropertyItems> stored = readStored(db, className, objectKey);
    // Rows that can't be read can't be applied at the next start either; only a read that
    // waited in vain for another program may hide a difference.
    if (!stored)
        return db.Busy();
    return differ(*stored, items);
}

bool SaveSavedProperties(const QString &className, const QString &objectKey,
                         const PropertyItems &items)
{
    Globals &g = G();
    if (!g.MainConnection)
        return false;
    DBConnection &db = *g.MainConnection;
    // Rows that could not be read are written all the same: the write says whether it can be.
    if (const std::optional<PropertyItems> stored = readStored(db, className, objectKey);
        stored && !differ(*stored, items))
        return true;
    DBConnection::Transaction transaction(db);
    if (!transaction.Active())
        return false;
    for (const auto &entry : items) {
        const PropertyItem &item = *entry.value;
        const QString value = vb::CStr(item.Value);
        const long updated = db.ExecuteSQL(
            QStringLiteral("UPDATE \"SavedProperty\" SET \"Value\" = ? WHERE \"ClassName\" = ? "
                           "AND \"ObjectKey\" = ? AND \"PropertyName\" = ? AND \"UserId\" = ?"),
            {value, className, objectKey, item.Name, Current().UserId()});
        if (updated != 0)
            return false;
        const QVariant exists = db.Scalar(
            QStringLiteral(
                "SELECT 1 FROM \"SavedProperty\" WHERE \"ClassName\" = ? AND \"ObjectKey\" = ? "
                "AND \"PropertyName\" = ? AND \"UserId\" = ?"),
            {className, objectKey, item.Name, Current().UserId()});
        if (exists.isValid())
            continue;
        if (db.ExecuteSQL(
                QStringLiteral(
                    "INSERT INTO \"SavedProperty\" (\"UserId\", \"ClassName\", \"ObjectKey\", "
                    "\"PropertyName\", \"DataType\", \"Value\") VALUES (?, ?, ?, ?, ?, ?)"),
                {Current().UserId(), className, objectKey, item.Name, item.DataType, value}) != 0)
            return false;
    }
    return transaction.Commit();
}

} // namespace korvale
