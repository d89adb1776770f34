#include "core/SavedProperties.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/StoredRow.h"
#include "platform/VB.h"

namespace korvale {

std::optional<PropertyItems> LoadSavedProperties(const QString &className, const QString &objectKey)
{
    Globals &g = G();
    if (!g.MainConnection)
        return std::nullopt;
    auto rows = g.MainConnection->GetRecordset(
        QStringLiteral("SELECT \"PropertyName\", \"DataType\", \"Value\" FROM \"SavedProperty\" "
                       "WHERE \"ClassName\" = ? AND \"ObjectKey\" = ? AND \"UserId\" = ?"),
        {className, objectKey, g.CurrentUserId});
    if (!rows) {
        if (g.SavedPropertiesUnreadable)
            g.SavedPropertiesUnreadable();
        return std::nullopt;
    }
    PropertyItems items;
    const StoredRow row(*rows);
    while (rows->next()) {
        auto item = std::make_shared<PropertyItem>();
        item->Name = row[QStringLiteral("PropertyName")].toString();
        item->DataType = row[QStringLiteral("DataType")].toInt();
        item->Value = row[QStringLiteral("Value")].toString();
        if (!items.Contains(item->Name))
            items.Add(item, item->Name);
    }
    return items;
}

bool SaveSavedProperties(const QString &className, const QString &objectKey,
                         const PropertyItems &items)
{
    Globals &g = G();
    if (!g.MainConnection)
        return false;
    DBConnection &db = *g.MainConnection;
    DBConnection::Transaction transaction(db);
    if (!transaction.Active())
        return false;
    for (const auto &entry : items) {
        const PropertyItem &item = *entry.value;
        const QString value = vb::CStr(item.Value);
        const long updated = db.ExecuteSQL(
            QStringLiteral("UPDATE \"SavedProperty\" SET \"Value\" = ? WHERE \"ClassName\" = ? "
                           "AND \"ObjectKey\" = ? AND \"PropertyName\" = ? AND \"UserId\" = ?"),
            {value, className, objectKey, item.Name, g.CurrentUserId});
        if (updated != 0)
            return false;
        const QVariant exists = db.Scalar(
            QStringLiteral(
                "SELECT 1 FROM \"SavedProperty\" WHERE \"ClassName\" = ? AND \"ObjectKey\" = ? "
                "AND \"PropertyName\" = ? AND \"UserId\" = ?"),
            {className, objectKey, item.Name, g.CurrentUserId});
        if (exists.isValid())
            continue;
        if (db.ExecuteSQL(
                QStringLiteral(
                    "INSERT INTO \"SavedProperty\" (\"UserId\", \"ClassName\", \"ObjectKey\", "
                    "\"PropertyName\", \"DataType\", \"Value\") VALUES (?, ?, ?, ?, ?, ?)"),
                {g.CurrentUserId, className, objectKey, item.Name, item.DataType, value}) != 0)
            return false;
    }
    return transaction.Commit();
}

} // namespace korvale
