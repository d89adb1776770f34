#include "portfolio/PositionSplits.h"

#include "core/DBConnection.h"

namespace korvale {

bool PositionSplits::AdjustForSplit(const QString &symbol, float factor, DBConnection &connection)
{
    const double f = factor;
    return connection.ExecuteSQL(
               QStringLiteral("UPDATE \"Position\" SET \"EnterPrice\" = \"EnterPrice\" * ?, "
                              "\"ExitPrice\" = \"ExitPrice\" * ?, \"Profit\" = \"Profit\" * ?, "
                              "\"Cost\" = \"Cost\" * ? WHERE \"Symbol\" = ? AND \"PortfolioId\" IN "
                              "(SELECT \"Id\" FROM \"Portfolio\" WHERE \"Protected\" = 0)"),
               {f, f, f, f, symbol}) == 0;
}

} // namespace korvale
