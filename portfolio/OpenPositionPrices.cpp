#include "portfolio/OpenPositionPrices.h"

#include "core/DBConnection.h"
#include "core/StoredRow.h"
#include "portfolio/model/Position.h"

namespace korvale {

bool PriceOpenPositionsOfSymbol(DBConnection &connection, const QString &symbol, float lastClose)
{
    auto query = connection.GetRecordset(
        QStringLiteral("SELECT \"Id\", \"PositionType\", \"Units\", \"Cost\", \"Fees\", "
                       "\"Income\" FROM \"Position\" WHERE \"Symbol\" = ? AND \"Status\" = ?"),
        {symbol, PositionText::Open});
    if (!query)
        return false;
    std::vector<Position> open;
    const StoredRow row(*query);
    while (query->next()) {
        Position &position = open.emplace_back();
        position.RecId = row["Id"].toInt();
        position.PositionType = row["PositionType"].toString();
        position.Units = row["Units"].toFloat();
        position.Cost = row["Cost"].toFloat();
        position.Fees = row["Fees"].toFloat();
        position.Income = row["Income"].toFloat();
    }
    query.reset();
    for (Position &position : open) {
        position.PriceAt(lastClose);
        if (connection.ExecuteSQL(
                QStringLiteral("UPDATE \"Position\" SET \"ExitPrice\" = ?, "
                               "\"Profit\" = ? WHERE \"Id\" = ?"),
                {double(position.ExitPrice), double(position.Profit), position.RecId}) != 0)
            return false;
    }
    return true;
}

} // namespace korvale
