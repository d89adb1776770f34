#include "portfolio/OpenPositionPrices.h"
#include "testing/TestApp.h"

using namespace korvale;

class OpenPositionPrices : public korvale::testing::TestApp
{
};

// The profit of an open position is what closing it at the close would give, its income
// included, in whichever portfolio it is held.
TEST_F(OpenPositionPrices, OpenPositionsOfTheSymbolTakeTheCloseAsExitPriceAndProfit)
{
    ASSERT_EQ(Db().ExecuteSQL(
                  "INSERT INTO \"Position\" (\"Id\", \"PortfolioId\", \"Symbol\", "
                  "\"PositionType\", \"Status\", \"Units\", \"Cost\", \"Fees\", \"ExitPrice\", "
                  "\"Profit\", \"Income\") VALUES "
                  "(1, 1, 'IBM', 'Short', 'Open', 100, 2000, 10, 0, 0, 0), "
                  "(2, 2, 'IBM', 'Long', 'Open', 100, 2000, 10, 0, 0, 5), "
                  "(3, 1, 'IBM', 'Long', 'Closed', 100, 2000, 10, 25, 490, 0), "
                  "(4, 1, 'MSFT', 'Long', 'Open', 100, 2000, 10, 25, 490, 0)"),
              0);
    ASSERT_TRUE(PriceOpenPositionsOfSymbol(Db(), "ibm", 18));
    EXPECT_EQ(
        Rows("SELECT \"Id\", \"ExitPrice\", \"Profit\" FROM \"Position\" ORDER BY 1"),
        (QList<QStringList>{
            {"1", "18", "190"}, {"2", "18", "-205"}, {"3", "25", "490"}, {"4", "25", "490"}}));
}
