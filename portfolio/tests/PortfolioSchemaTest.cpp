#include "core/CoreTables.h"
#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "market/MarketTables.h"
#include "portfolio/PortfolioTables.h"
#include "portfolio/model/Portfolios.h"
#include "portfolio/tests/PortfolioFixture.h"
#include "testing/PostgresServer.h"
#include "testing/TestHome.h"

#include <QSqlRecord>

using namespace korvale;
using korvale::testing::MakeTransaction;

namespace {

// The columns of a table as the database reports them, in their order and spelled as
// declared (PostgreSQL reports them in lower case).
QStringList columnsOf(const DBConnection &db, const QString &table)
{
    QSqlRecord record = db.Connection().record(table);
    if (record.isEmpty())
        record = db.Connection().record(table.toLower());
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toLower();
    return names;
}

QStringList lower(const QStringList &names)
{
    QStringList out;
    for (const QString &name : names)
        out << name.toLower();
    return out;
}

} // namespace

// The portfolio tables and statements on SQLite and on a PostgreSQL server of the test's own.
class PortfolioSchema : public korvale::testing::TestHome,
                        public ::testing::WithParamInterface<bool>
{
protected:
    PortfolioSchema() { Globals.Tables = CoreTables() + MarketTables() + PortfolioTables(); }

    bool open()
    {
        if (GetParam()) {
            if (!Server.Available())
                return false;
            Globals.ActiveConnectionString = Server.ConnectionString();
        }
        return OpenDatabase();
    }

    korvale::testing::PostgresServer Server;
    korvale::Globals Globals;
};

TEST_P(PortfolioSchema, TheTablesHaveTheirColumnsAndTheRowsTravelWhole)
{
    if (GetParam() && !Server.Available())
        GTEST_SKIP() << "no PostgreSQL server for this test: " << Server.Reason().toStdString();
    ASSERT_TRUE(open()) << Dialogs.Messages().join('|').toStdString();
    DBConnection &db = *Globals.MainConnection;
    EXPECT_EQ(columnsOf(db, "Transaction"),
              lower({"Id", "PortfolioId", "Symbol", "TransDate", "TransType", "TransPrice",
                     "TransFees", "TransTotal", "TransCategory", "Units", "Memo"}));
    EXPECT_EQ(columnsOf(db, "Position"),
              lower({"Id", "PortfolioId", "Symbol", "PositionType", "Status", "EnterDate",
                     "EnterPrice", "ExitDate", "ExitPrice", "Units", "Profit", "Cost", "Fees",
                     "Income", "MaxDrawDown"}));
    EXPECT_EQ(columnsOf(db, "Portfolio"), lower({"Id", "UserId", "Name", "Description", "Protected",
                                                 "SummaryMethod", "SummaryType", "Tag"}));

    // A portfolio named and holding a symbol with a quote, saved, read back and deleted.
    ASSERT_EQ(db.ExecuteSQL("INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"ClosePrice\", "
                            "\"AdjustedClose\") VALUES ('O''X', '2024-03-05', 48, 24), ('O''X', "
                            "'2024-03-06', 60, 30)"),
              0)
        << db.LastError().toStdString();
    Globals.Portfolios = std::make_shared<Portfolios>();
    Portfolio &portfolio = *Globals.Portfolios->CreateNew("O'X");
    portfolio.Protected = true;
    portfolio.TransactionsLoaded = true;
    portfolio.InsertTransaction(
        MakeTransaction("O'X", QDate(2024, 3, 5), TransType::Buy, 100, 50, 9.95f));
    portfolio.InsertTransaction(
        MakeTransaction("o'x", QDate(2024, 3, 6), TransType::Sell, 40, 60, 0));
    portfolio.RecalcPositions();
    ASSERT_TRUE(portfolio.Save()) << Dialogs.Messages().join('|').toStdString();

    // As the next start finds it.
    Globals.Portfolios = std::make_shared<Portfolios>();
    ASSERT_TRUE(Globals.Portfolios->Read());
    ASSERT_EQ(Globals.Portfolios->Count(), 1);
    Portfolio &back = *Globals.Portfolios->Item(1);
    EXPECT_EQ(back.Name(), "O'X");
    EXPECT_TRUE(back.Protected);
    EXPECT_EQ(back.ReadTransactions(), QString());
    ASSERT_EQ(back.Transactions.Count(), 2);
    EXPECT_EQ(back.Transactions.Item(1)->TransFees, 9.95f);
    EXPECT_EQ(back.Transactions.Item(1)->PeriodPrice.AdjustedClose, 24);
    // The day's price is found whatever the letter case of the symbol.
    EXPECT_EQ(back.Transactions.Item(2)->Symbol, "o'x");
    back.ReadPositions();
    ASSERT_EQ(back.Positions.Count(), 2);
    EXPECT_EQ(back.Positions.Item(1)->Symbol, "O'X");
    EXPECT_EQ(back.Positions.Item(1)->EnterPrice, 50);
    EXPECT_EQ(back.Positions.Item(1)->ExitDate, QDate());
    // Read with their days' prices, the trades are replayed in the adjusted basis.
    // Symbols are told apart by letter case: the sell of "o'x" opens a short position.
    back.RecalcPositions();
    EXPECT_EQ(back.Positions.Item(1)->EnterPrice, 25);
    EXPECT_EQ(back.Positions.Item(2)->PositionType, "Short");
    EXPECT_EQ(back.Positions.Item(2)->EnterPrice, 30);

    ASSERT_TRUE(back.Delete());
    for (const char *table : {"Portfolio", "Transaction", "Position"})
        EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toInt(), 0)
            << table;
}

INSTANTIATE_TEST_SUITE_P(Databases, PortfolioSchema, ::testing::Values(false, true),
                         [](const auto &info) {
                             return info.param ? std::string("PostgreSQL") : std::string("SQLite");
                         });
