// The check the window tests run after each test: rows whose parent row is not there.
#include "workbench/tests/OrphanRows.h"

#include "testing/TestApp.h"

namespace korvale::testing {
namespace {

class OrphanRowsTest : public TestApp
{
protected:
    void Run(const QStringList &statements)
    {
        for (const QString &statement : statements)
            ASSERT_EQ(Db().ExecuteSQL(statement), 0) << statement.toStdString();
    }
};

// Every link names tables and columns of the program: on a database of every table, none of
// its queries fails, and an empty database holds no orphan.
TEST_F(OrphanRowsTest, AnEmptyDatabaseHoldsNone)
{
    EXPECT_EQ(OrphanRows(Db()), QStringList());
}

// Children of parents that are there, and references that name none (zero, Null), are no
// orphans.
TEST_F(OrphanRowsTest, ChildrenWithTheirParentsAndEmptyReferencesAreNone)
{
    Run({"INSERT INTO \"Symbol\" (\"Symbol\") VALUES ('IBM')",
         "INSERT INTO \"FollowItem\" (\"UserId\", \"Symbol\") VALUES (1, 'IBM')",
         "INSERT INTO \"Note\" (\"FollowItemId\", \"Note\") VALUES (1, 'Earnings')",
         "INSERT INTO \"Report\" (\"UserId\", \"Name\") VALUES (1, 'Quotes')",
         "INSERT INTO \"ReportItem\" (\"ReportId\", \"Name\") VALUES (1, 'Last')",
         "INSERT INTO \"Strategy\" (\"ViewId\", \"Name\") VALUES (0, 'Cross')",
         "INSERT INTO \"FuzzySet\" (\"Name\") VALUES ('Trend')"});
    EXPECT_EQ(OrphanRows(Db()), QStringList());
}

// A child whose parent row is gone is named with its reference and the number of its rows,
// in the order of the links.
TEST_F(OrphanRowsTest, NamesEveryChildWhoseParentIsGone)
{
    Run({"INSERT INTO \"Report\" (\"UserId\", \"Name\") VALUES (1, 'Quotes')",
         "INSERT INTO \"ReportItem\" (\"ReportId\", \"Name\", \"ColumnWidth\") VALUES (1, 'Last', "
         "1800)",
         "DELETE FROM \"Report\"",
         "INSERT INTO \"FuzzyFunction\" (\"FuzzySetId\", \"Predicate\") VALUES (4, 'High')",
         "INSERT INTO \"Transaction\" (\"PortfolioId\", \"Symbol\") VALUES (2, 'IBM')",
         "INSERT INTO \"Position\" (\"PortfolioId\", \"Symbol\") VALUES (2, 'IBM')",
         "INSERT INTO \"FollowItem\" (\"UserId\", \"Symbol\") VALUES (1, 'MSFT')",
         "INSERT INTO \"Note\" (\"FollowItemId\", \"Note\") VALUES (9, 'Gap')",
         "INSERT INTO \"Note\" (\"FollowItemId\", \"Note\") VALUES (9, 'Split')",
         "INSERT INTO \"Strategy\" (\"ViewId\", \"Name\", \"WorkflowId\") VALUES (0, 'Cross', 5)",
         "INSERT INTO \"Vector\" (\"ArcId\") VALUES (3)"});
    EXPECT_EQ(OrphanRows(Db()), (QStringList{
                                    "ReportItem.ReportId 1: no Report with Id 1, 1 rows",
                                    "FuzzyFunction.FuzzySetId 4: no FuzzySet with Id 4, 1 rows",
                                    "Transaction.PortfolioId 2: no Portfolio with Id 2, 1 rows",
                                    "Position.PortfolioId 2: no Portfolio with Id 2, 1 rows",
                                    "FollowItem.Symbol MSFT: no Symbol with Symbol MSFT, 1 rows",
                                    "Note.FollowItemId 9: no FollowItem with Id 9, 2 rows",
                                    "Strategy.WorkflowId 5: no Workflow with Id 5, 1 rows",
                                    "Vector.ArcId 3: no Arc with Id 3, 1 rows",
                                }));
}

// A link that names a table the database lacks is told, not passed over.
TEST_F(OrphanRowsTest, ALinkTheDatabaseCanNotAnswerIsTold)
{
    const QString reason = QStringLiteral("no such table: Missing Unable to execute statement");
    EXPECT_EQ(OrphanRows(Db(), {{"Missing", "ParentId", "Report"}}),
              QStringList{"Missing.ParentId: " + reason});
    EXPECT_EQ(Dialogs.Messages(), QStringList{reason});
}

} // namespace
} // namespace korvale::testing
