// An object changed in this program while another program deleted its row: the closing writes
// neither its row nor the rows that would belong to it, says so once, and the next File > Exit
// ends the program with nothing left to store.
#include "workbench/tests/MainWindowFixture.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/model/Portfolios.h"
#include "testing/FixtureHttpServer.h"
#include "webdata/QuoteReports.h"
#include "webdata/YahooReport.h"
#include "webdata/tests/ServiceAddresses.h"
#include "workbench/tests/StoredFuzzySet.h"

#include <QCoreApplication>
#include <QTreeWidget>
#include <functional>

namespace korvale::testing {
namespace {

class ParentRowGone : public MainWindowTest
{
public:
    using MainWindowTest::Main;

protected:
    ParentRowGone()
    {
        Server.Generate = [](const FixtureHttpServer::Request &) {
            return QByteArray("\"IBM\",92.5\n");
        };
        EXPECT_TRUE(Server.Start());
    }

    // IBM followed; the portfolio Growth; the report Quotes of the last price.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Follow("IBM", 30);
        StorePortfolio(QStringLiteral("Growth"));
        StoreQuotesReport();
        ASSERT_TRUE(Start());
    }

public:
    FixtureHttpServer Server;
};

struct GoneParent
{
    const char *Name;
    std::function<void(ParentRowGone &)> Change; // made as the person makes it
    QStringList Deletes;                         // what the other program runs
    QStringList Told;                            // by the first File > Exit
    QStringList ThenTold;                        // by the second
    QString Rows;                                // the object's rows and its children's
};

const GoneParent goneParents[] = {
    // A column of the report widened in the quote report window.
    {"Report",
     [](ParentRowGone &t) {
         SetServiceAddress(QStringLiteral("QuoteService"), t.Server.BaseAddress());
         t.Main->OpenObject(CurrentReports()->Item(QStringLiteral("Quotes")));
         YahooReport *window = YahooReport::Instance(t.Main);
         ASSERT_EQ(window->List->headerItem()->text(1), "Last");
         window->List->setColumnWidth(1, 120);
     },
     {"DELETE FROM \"ReportItem\"", "DELETE FROM \"Report\""},
     {"Save workspace?", "The row of report Quotes no longer exists; the report was not saved.",
      "The changes to the report Quotes, the settings and the settings of the main window "
      "were not saved and the program stays open."},
     {"Save workspace?"},
     "SELECT \"Report\".\"Name\" FROM \"Report\" UNION ALL SELECT \"ReportItem\".\"Name\" FROM "
     "\"ReportItem\""},
    // A trade added to the portfolio on the chart.
    {"Portfolio",
     [](ParentRowGone &t) {
         const std::shared_ptr<Portfolio> growth =
             G().Portfolios->Item("Growth")->shared_from_this();
         t.Main->SetPortfolio(growth);
         auto buy = std::make_shared<Transaction>();
         buy->Symbol = QStringLiteral("IBM");
         buy->TransDate = QDate(2024, 1, 3);
         buy->Units = 100;
         buy->TransPrice = 10;
         buy->PortfolioId = growth->RecId;
         growth->TransactionsLoaded = true;
         ASSERT_TRUE(growth->InsertTransaction(buy));
         growth->RecalcPositions();
         growth->SetDirty(true);
     },
     {"DELETE FROM \"Portfolio\""},
     {"The row of portfolio Growth no longer exists; the portfolio was not saved.",
      "The changes to the symbol IBM, the portfolio Growth, the settings and the settings of "
      "the main window were not saved and the program stays open."},
     {},
     "SELECT \"Name\" FROM \"Portfolio\" UNION ALL SELECT \"Symbol\" FROM \"Transaction\" UNION "
     "ALL SELECT \"Symbol\" FROM \"Position\""},
    // A function added to a fuzzy set of the view.
    {"FuzzySet",
     [](ParentRowGone &t) {
         const auto trend = AddStoredFuzzySet(t.Main->Explorer(), QStringLiteral("Trend"));
         trend->CreateFunction(FuncStyle::Triangle, QStringLiteral("Low"));
         trend->SetDirty(true);
     },
     {"DELETE FROM \"FuzzySet\""},
     {"The row of fuzzy set Trend no longer exists; the set was not saved.",
      "The changes to the fuzzy set Trend, the settings and the settings of the main window were "
      "not saved and the program stays open."},
     {},
     "SELECT \"Name\" FROM \"FuzzySet\" UNION ALL SELECT \"Predicate\" FROM "
     "\"FuzzyFunction\""},
};

void PrintTo(const GoneParent &gone, std::ostream *out)
{
    *out << gone.Name;
}

class ParentRowGoneCases : public ParentRowGone, public ::testing::WithParamInterface<GoneParent>
{
};

TEST_P(ParentRowGoneCases, TheClosingWritesNothingOfItAndSaysSo)
{
    const GoneParent &gone = GetParam();
    gone.Change(*this);
    for (const QString &statement : gone.Deletes)
        ASSERT_EQ(Db().ExecuteSQL(statement), 0);
    Dialogs.Prompts.clear();
    ASSERT_FALSE(Exit());
    EXPECT_EQ(Dialogs.Messages(), gone.Told);
    EXPECT_EQ(Rows(gone.Rows), QList<QStringList>());
    Dialogs.Prompts.clear();
    ASSERT_TRUE(Exit());
    EXPECT_EQ(Dialogs.Messages(), gone.ThenTold);
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(Rows(gone.Rows), QList<QStringList>());
}

INSTANTIATE_TEST_SUITE_P(Objects, ParentRowGoneCases, ::testing::ValuesIn(goneParents),
                         [](const ::testing::TestParamInfo<GoneParent> &info) {
                             return std::string(info.param.Name);
                         });

} // namespace
} // namespace korvale::testing
