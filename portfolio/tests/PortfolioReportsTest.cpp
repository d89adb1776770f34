#include "portfolio/forms/PortfolioReports.h"
#include "portfolio/formlogic/ReturnReports.h"
#include "portfolio/forms/PortfolioForm.h"
#include "portfolio/forms/frmProgress.h"
#include "portfolio/model/Portfolios.h"
#include "portfolio/tests/PortfolioFixture.h"
#include "testing/TestApp.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>

using namespace korvale;
using korvale::testing::MakeTransaction;

namespace {

class PortfolioReportsTest : public korvale::testing::TestApp
{
protected:
    PortfolioReportsTest()
    {
        Globals.Portfolios = std::make_shared<Portfolios>();
        growth = portfolio("Growth");
        growth->TransactionsLoaded = true;
        growth->InsertTransaction(
            MakeTransaction("AAA", QDate(2024, 1, 2), TransType::Buy, 100, 10));
        growth->InsertTransaction(
            MakeTransaction("AAA", QDate(2024, 3, 15), TransType::Sell, 100, 12));
        growth->InsertTransaction(
            MakeTransaction("BBB", QDate(2024, 2, 1), TransType::Buy, 10, 50));
        growth->RecalcPositions();
        EXPECT_TRUE(growth->Save());
        Current().SetPortfolio(growth);
    }
    ~PortfolioReportsTest() override
    {
        delete &PortfolioReports::Instance();
        delete PortfolioForm::Existing();
    }

    std::shared_ptr<Portfolio> portfolio(const char *name)
    {
        auto made = Globals.Portfolios->CreateNew(name)->shared_from_this();
        EXPECT_TRUE(made->Save());
        return made;
    }

    std::shared_ptr<Portfolio> growth;
};

} // namespace

TEST_F(PortfolioReportsTest, ARowTakesItsCellsFromTheStatisticsTable)
{
    SummaryTable table;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 12; ++r)
            table[std::size_t(c)][std::size_t(r)] = QStringLiteral("%1,%2").arg(c + 1).arg(r + 1);
    EXPECT_EQ(ReturnReportRow("AAA", table, true),
              (QStringList{"AAA", "2,4", "3,8", "4,8", "2,8", "3,3", "4,3", "2,3", "5,3", "3,7",
                           "4,7", "5,7"}));
    EXPECT_EQ(ReturnReportRow("Growth", table, false).size(), 9);
    EXPECT_EQ(ReturnReportColumns(false).first().Key, "Portfolio");
    EXPECT_EQ(ReturnReportColumns(true).last().Caption, "MDD B/H");
}

TEST_F(PortfolioReportsTest, ReturnsBySymbolPutTheWindowsFiltersBack)
{
    PortfolioForm &form = PortfolioForm::Instance();
    form.SetSymbolFilter(QStringLiteral("ZZZ"));
    form.SetPositionFilter(QStringLiteral("Long"));
    form.SetStatusFilter(QStringLiteral("Open"));
    form.SetUseGlobalFilter(true);
    PortfolioReports &reports = PortfolioReports::Instance();
    reports.ReturnBySymbol();
    EXPECT_EQ(reports.windowTitle(), "Growth Returns by Symbol");
    EXPECT_EQ(reports.Progress->lblMessage->text(), "Processing return by symbol for Growth");
    EXPECT_FALSE(reports.Progress->isVisible());
    EXPECT_TRUE(reports.isVisible());
    ASSERT_EQ(reports.Report().Rows().size(), 2);
    EXPECT_EQ(reports.Report().Rows()[0].mid(0, 2), (QStringList{"AAA", "1"}));
    EXPECT_EQ(reports.Report().Rows()[0][4], "20.0%"); // Avg Total
    EXPECT_EQ(reports.List->topLevelItemCount(), 2);
    EXPECT_EQ(form.SymbolFilter(), "ZZZ");
    EXPECT_EQ(form.PositionFilter(), "Long");
    EXPECT_EQ(form.StatusFilter(), "");
    EXPECT_FALSE(form.UseGlobalFilter());
    EXPECT_EQ(form.Portfolio(), growth);
}

TEST_F(PortfolioReportsTest, ReturnsByPortfolioListEveryPortfolioAndShowTheChartsAgain)
{
    portfolio("Empty");
    PortfolioReports &reports = PortfolioReports::Instance();
    reports.ReturnByPortfolio();
    EXPECT_EQ(reports.windowTitle(), "Returns by Portfolio");
    ASSERT_EQ(reports.Report().Rows().size(), 2);
    EXPECT_EQ(reports.Report().Rows()[0].mid(0, 2), (QStringList{"Growth", "2"}));
    EXPECT_EQ(reports.Report().Rows()[1], (QStringList{"Empty", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(PortfolioForm::Instance().Portfolio(), growth);
    EXPECT_FALSE(PortfolioForm::Loaded());
}

TEST_F(PortfolioReportsTest, AfterReturnsByPortfolioTheWindowShowsWhatItShowedBefore)
{
    PortfolioForm &form = PortfolioForm::Instance();
    form.show();
    form.SetPortfolio(growth);
    form.TabStrip->setCurrentIndex(2);
    const Qt::SortOrder order = form.PositionsList->header()->sortIndicatorOrder();
    PortfolioReports::Instance().ReturnByPortfolio();
    EXPECT_TRUE(PortfolioForm::Loaded());
    EXPECT_EQ(form.TabStrip->currentIndex(), 2);
    EXPECT_EQ(form.CurrentView(), "Summary");
    EXPECT_TRUE(form.mnuEdit->isEnabled());
    EXPECT_EQ(form.PositionsList->header()->sortIndicatorOrder(), order);
}

TEST_F(PortfolioReportsTest, UnsavedChangesAreKeptWhenThePersonSaysSo)
{
    growth->InsertTransaction(MakeTransaction("CCC", QDate(2024, 4, 1), TransType::Buy, 5, 20));
    growth->RecalcPositions();
    Dialogs.Answer(MsgBox::No);
    PortfolioReports::Instance().ReturnByPortfolio();
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"The portfolio Growth has changes that are not saved.  Save them "
                          "before the report?"});
    EXPECT_EQ(growth->Transactions.Count(), 4);
    EXPECT_EQ(PortfolioReports::Instance().Report().Rows()[0][1], "3");

    Dialogs.Answer(MsgBox::Yes);
    PortfolioReports::Instance().ReturnByPortfolio();
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Transaction\""), QList<QStringList>{{"4"}});
}

TEST_F(PortfolioReportsTest, WithoutAPortfolioTheReportSaysSo)
{
    Current().SetPortfolio(nullptr);
    PortfolioReports &reports = PortfolioReports::Instance();
    reports.ReturnBySymbol();
    EXPECT_EQ(Dialogs.Messages(), QStringList{"There is no portfolio loaded."});
    EXPECT_EQ(reports.windowTitle(), "Portfolio Reports");
}

TEST_F(PortfolioReportsTest, TheExportWritesTheCaptionsAndTheRows)
{
    PortfolioReports &reports = PortfolioReports::Instance();
    reports.ReturnByPortfolio();
    Dialogs.Answer(QString());
    Dialogs.Answer(Path("returns.csv"));
    reports.Export();
    EXPECT_EQ(Dialogs.Prompts.last().text, "*.csv");
    QFile file(Path("returns.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_EQ(lines[0], "\"Portfolio\",\"Positions\",\"Avg Long\",\"Avg Short\",\"Avg Total\","
                        "\"APR Long\",\"APR Short\",\"APR Total\",\"APR B/H\"\r");
    EXPECT_TRUE(lines[1].startsWith("Growth,\"2\","));
}

TEST(frmProgressTest, TheBarKeepsItsMaximumAndRefusesPositionsBeyondIt)
{
    frmProgress progress;
    progress.Update(50);
    EXPECT_EQ(progress.ProgressBar->value(), 50);
    progress.SetMaxValue(250);
    EXPECT_EQ(progress.MaxValue(), 250);
    progress.Update(300);
    EXPECT_EQ(progress.ProgressBar->value(), 50);
}
