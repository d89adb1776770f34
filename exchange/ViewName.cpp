/*
 * Picks the name for a new view in two steps: one query fetches the stored names of all users that
 * begin with the wanted one, and a free name is then worked out in memory. A second pass in lower
 * case runs only when the first result still clashes with a name of this user.
 */
#include "exchange/ViewName.h"

#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/StoredRow.h"
#include "exchange/ExchangeTables.h"

namespace korvale {

namespace {

// A LIKE pattern of the names that begin with `name`.
QString beginningWith(QString name)
{
    // The backslash must come first, or those put before % and _ would be doubled: 50%_a becomes
    // 50\%\_a.
    for (const char *special : {"\\", "%", "_"})
        name.replace(QLatin1String(special), QLatin1Char('\\') + QLatin1String(special));
    return name + QLatin1Char('%');
}

} // namespace

std::optional<ViewName> UniqueViewName(DBConnection &db, const QString &name, qint32 userId)
{
    const TableDef &view = *ExchangedTable(QStringLiteral("View"));
    auto rows =
        db.GetRecordset(QStringLiteral("SELECT ") +
                            view.SelectList({QStringLiteral("Name"), QStringLiteral("UserId")}) +
                            QStringLiteral(" FROM \"") + view.name +
                            QStringLiteral("\" WHERE \"Name\" LIKE ? ESCAPE '\\'"),
                        {beginningWith(name)});
    if (!rows)
        return std::nullopt;
    QStringList names;
    QStringList usersNames;
    const StoredRow row(*rows);
    while (rows->next()) {
        names << row["Name"].toString();
        if (row["UserId"].toInt() == userId)
            usersNames << names.last().toLower();
    }
    ViewName result{names.isEmpty() ? name : NewUniqueName(names, name), !names.isEmpty()};
    if (usersNames.contains(result.Name.toLower())) {
        QStringList lowered;
        for (const QString &n : names)
            lowered << n.toLower();
        // Only the part after the name comes from the lower-case search, so the name keeps its own
        // letter case.
        result.Name = name + NewUniqueName(lowered, name.toLower()).mid(name.size());
    }
    return result;
}

} // namespace korvale
