#include "portfolio/OpenPositionPrices.h"

#include "core/DBConnection.h"

namespace korvale {

bool PriceOpenPositionsOfSymbol(DBConnection &connection, const QString &symbol, float lastClose)
{
    const double close = lastClose;
    return connection.ExecuteSQL(
               QStringLiteral(
                   "UPDATE \"Position\" SET \"ExitPrice\" = ?, \"Profit\" = CASE WHEN "
                   "lower(\"PositionType\") = 'long' THEN \"Units\" * ? - \"Cost\" - \"Fees\" "
                   "ELSE -(\"Units\" * ? - \"Cost\") - \"Fees\" END "
                   "WHERE lower(\"Status\") = 'open' AND \"Symbol\" = ?"),
               {close, close, close, symbol}) == 0;
}

} // namespace korvale
