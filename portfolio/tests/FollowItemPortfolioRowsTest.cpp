/*
 * Checks what deleting a follow item does to the portfolios' stored rows. The fixture registers
 * the dependant, fills both tables with the same five rows across three portfolios, and adds the
 * IBM item; one test lets the deletion succeed, the other makes the database refuse it.
 */
#include "portfolio/FollowItemPortfolioRows.h"
#include "annotations/tests/FollowFixture.h"

using namespace korvale;

// Deleting a follow item with the portfolios' rows registered, as the composition registers
// them.
class FollowItemPortfolios : public korvale::testing::FollowTest
{
protected:
    FollowItemPortfolios()
    {
        Globals.FollowItemDependants.push_back(std::make_shared<FollowItemPortfolioRows>());
        InsertSymbol("IBM");
        InsertSymbol("AAPL");
        // One portfolio for each case: unprotected, protected, and owned by another user.
        exec("INSERT INTO \"Portfolio\" (\"Id\", \"UserId\", \"Name\", \"Protected\") VALUES "
             "(1, 1, 'Open', 0), (2, 1, 'Kept', 1), (3, 2, 'Theirs', 0)");
        for (const char *table : {"Transaction", "Position"})
            exec(QStringLiteral("INSERT INTO \"%1\" (\"PortfolioId\", \"Symbol\") VALUES (1, "
                                "'IBM'), (1, 'ibm'), (1, 'AAPL'), (2, 'IBM'), (3, 'IBM')")
                     .arg(table));
        // A constructor cannot use the ASSERT macros, since they return, so each test checks ibm
        // itself before using it.
        EXPECT_TRUE(List().Read());
        ibm = List().AddItem("IBM");
    }

    void exec(const QString &sql)
    {
        ASSERT_EQ(Db().ExecuteSQL(sql), 0) << Db().LastError().toStdString();
    }

    QList<QStringList> rows(const QString &table)
    {
        return Rows("SELECT \"PortfolioId\", \"Symbol\" FROM \"" + table + "\" ORDER BY 1, 2");
    }

    std::shared_ptr<FollowItem> ibm;
};

TEST_F(FollowItemPortfolios, DeletingAnItemTakesItsRowsFromTheUsersUnprotectedPortfoliosOnly)
{
    ASSERT_TRUE(ibm);
    ASSERT_TRUE(ibm->Delete(FollowItem::PriceHistory::Keep));
    // The 'ibm' row of portfolio 1 is gone as well, so symbols are matched without regard to case.
    const QList<QStringList> left{{"1", "AAPL"}, {"2", "IBM"}, {"3", "IBM"}};
    EXPECT_EQ(rows("Transaction"), left);
    EXPECT_EQ(rows("Position"), left);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(FollowItemPortfolios, AFailureKeepsTheItemAndEveryRow)
{
    ASSERT_TRUE(ibm);
    // Refuses deletes on "Position" only; the "Transaction" rows must survive too, whichever table
    // is handled first.
    exec("CREATE TRIGGER refuse BEFORE DELETE ON \"Position\" BEGIN SELECT RAISE(ABORT, "
         "'refused'); END");
    EXPECT_FALSE(ibm->Delete(FollowItem::PriceHistory::Keep));
    EXPECT_EQ(Dialogs.Messages(), QStringList{"refused Unable to fetch row"});
    EXPECT_EQ(rows("Transaction").size(), 5);
    EXPECT_EQ(rows("Position").size(), 5);
    // The item itself must still be stored, so its deletion and that of its rows stand or fall
    // together.
    EXPECT_EQ(Rows("SELECT \"Symbol\" FROM \"FollowItem\""), QList<QStringList>{{"IBM"}});
}
