#include "portfolio/OpenPositionPrices.h"

#include "core/DBConnection.h"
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
    while (query->next()) {
        Position &position = open.emplace_back();
        position.RecId = query->value(0).toInt();
        position.PositionType = query->value(1).toString();
        position.Units = query->value(2).toFloat();
        position.Cost = query->value(3).toFloat();
        position.Fees = query->value(4).toFloat();
        position.Income = query->value(5).toFloat();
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
