// What brings the open portfolio window and quote report up to date in the running program:
// new prices, Refesh Intraday, the follow-list filter.
#include "workbench/tests/MainWindowFixture.h"

#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "annotations/frmFilter.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "platform/FormRegistry.h"
#include "portfolio/forms/PortfolioForm.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/model/Portfolios.h"
#include "portfolio/tests/PortfolioFixture.h"
#include "testing/FixtureHttpServer.h"
#include "webdata/QuoteReports.h"
#include "webdata/YahooReport.h"
#include "webdata/tests/ServiceAddresses.h"
#include "workbench/PriceUpdateCommands.h"
#include "workbench/ToolWindowCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace korvale;
using korvale::testing::FixtureHttpServer;
using korvale::testing::MakeTransaction;

namespace {

// IBM and MSFT followed with 50 weekdays (to 11 March 2024, no last price of theirs stored
// yet); the portfolio Growth holds 10 IBM bought at 50 on 2 January and is the chart's; the
// history and quote services are a fixture server, whose quotes answer IBM at 62.5 and MSFT
// at 30.
class PortfolioWindowRefresh : public korvale::testing::MainWindowTest
{
protected:
    PortfolioWindowRefresh()
    {
        Follow("IBM", 50);
        Follow("MSFT", 50);
        EXPECT_EQ(Db().ExecuteSQL(
                      "INSERT INTO \"Portfolio\" (\"UserId\", \"Name\") VALUES (1, 'Growth')"),
                  0);
        Server.FileFor = FixtureHttpServer::ByQueryItem("s", ".csv");
        for (const char *ticker : {"IBM", "MSFT"})
            Server.Put(QStringLiteral("%1.csv").arg(ticker),
                       "Date,Open,High,Low,Close,Volume,Adj Close\n"
                       "2024-03-14,60,63,59,62,1060,62\n"
                       "2024-03-13,59,62,58,61,1059,61\n"
                       "2024-03-12,58,61,57,60,1058,60\n");
        EXPECT_TRUE(Server.Start());
        korvale::testing::SetServiceAddress("HistoryService", Server.BaseAddress());
        Globals.InternetConnected = true;
    }
    ~PortfolioWindowRefresh() override { UnloadFormsExcept(nullptr); }

    // The quote service answers the symbols asked for, with the fields a request names.
    void Quotes()
    {
        korvale::testing::SetServiceAddress("QuoteService", Server.BaseAddress());
        Server.Generate = [](const FixtureHttpServer::Request &request) {
            if (request.Path != "d/quotes.csv")
                return QByteArray();
            const QString fields = request.Query.queryItemValue("f");
            QByteArray reply;
            for (const QString &ticker :
                 request.Query.queryItemValue("s").split(QRegularExpression("[+ ]"))) {
                const QByteArray last = ticker == "IBM" ? "62.5" : "30";
                reply += fields.startsWith("sd1t1")
                             ? "\"" + ticker.toUtf8() + "\",\"3/15/2024\",\"11:30am\",61,63,60.5," +
                                   last + ",800,+0.5,62,\"+0.81%\"\n"
                             : "\"" + ticker.toUtf8() + "\"," + last + "\n";
            }
            return reply;
        };
    }

    // The window started on IBM with Growth's trades, and the portfolio window open on it.
    PortfolioForm &Open()
    {
        EXPECT_TRUE(Start());
        Main->SetSymbol("IBM");
        growth = G().Portfolios->Item("Growth")->shared_from_this();
        Trade("IBM", 10, 50);
        Main->SetPortfolio(growth);
        EXPECT_TRUE(Main->Commands().Trigger("mnuStdPortfolioView"));
        return PortfolioForm::Instance();
    }

    void Trade(const QString &ticker, float units, float price)
    {
        growth->TransactionsLoaded = true;
        auto buy = MakeTransaction(ticker, QDate(2024, 1, 2), TransType::Buy, units, price);
        buy->PortfolioId = growth->RecId;
        growth->InsertTransaction(buy);
        growth->RecalcPositions();
        EXPECT_TRUE(growth->Save());
    }

    // The positions list as shown: symbol and closing price of each row.
    static QStringList Positions(const PortfolioForm &form)
    {
        QStringList rows;
        const QAbstractItemModel &model = *form.PositionsList->model();
        for (int r = 0; r < model.rowCount(); ++r)
            rows << model.index(r, 1).data().toString() + " " + model.index(r, 7).data().toString();
        return rows;
    }

    FixtureHttpServer Server;
    std::shared_ptr<Portfolio> growth;
};

// After a download of every followed symbol's history the window values the open positions at
// their new last closes, its AutoFilter (which limits it to the chart's symbol) as it was.
TEST_F(PortfolioWindowRefresh, AHistoryDownloadRepricesTheWindowAndKeepsItsAutoFilter)
{
    PortfolioForm &form = Open();
    Trade("MSFT", 5, 20);
    for (const bool autoFilter : {false, true}) {
        SCOPED_TRACE(autoFilter ? "AutoFilter" : "no AutoFilter");
        form.SetAutoFilter(autoFilter);
        Main->Commands().Trigger("mnuStdPortfolioView");
        const QStringList before =
            autoFilter ? QStringList{"IBM 62.00"} : QStringList{"IBM 60.00", "MSFT 60.00"};
        ASSERT_EQ(Positions(form), before);

        Main->UpdatePrices();
        Settle();
        EXPECT_EQ(Positions(form),
                  autoFilter ? QStringList{"IBM 62.00"} : (QStringList{"IBM 62.00", "MSFT 62.00"}));
        EXPECT_EQ(form.AutoFilter(), autoFilter);
        EXPECT_EQ(form.mnuFilterAutoFilter->isChecked(), autoFilter);
        EXPECT_EQ(Dialogs.Messages(), QStringList{});
    }
}

TEST_F(PortfolioWindowRefresh, NewIntradayQuotesRepriceTheWindow)
{
    PortfolioForm &form = Open();
    Quotes();
    ASSERT_EQ(Positions(form), QStringList{"IBM 60.00"});
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdToolsRefeshIntraday"));
    EXPECT_EQ(Positions(form), QStringList{"IBM 62.50"});
    EXPECT_FALSE(form.AutoFilter());
    EXPECT_EQ(Dialogs.Messages(), QStringList{});
}

// A trade entered meanwhile shows after Refesh Intraday only when the window's Auto Refresh
// is ticked, also when the request failed and no price changed.
TEST_F(PortfolioWindowRefresh, RefreshIntradayRefreshesTheWindowWhenAutoRefreshIsTicked)
{
    PortfolioForm &form = Open();
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        if (ticked)
            form.mnuSettingsAutoRefresh->trigger();
        ASSERT_EQ(form.AutoRefresh, ticked);
        form.RefreshForm();
        Trade(ticked ? "MSFT" : "IBM", 5, 20);
        RefreshIntraday(*Main, [](DataManagement &) { return QStringLiteral("Failed"); });
        EXPECT_EQ(Positions(form).size(), ticked ? 3 : 1);
    }
}

// With its Global Filter on, the window shows the passing symbols once a screen is applied,
// and all of them again after a reset; an open quote report that keeps to the filter asks for
// the passing symbols' quotes again.
TEST_F(PortfolioWindowRefresh, TheFilterReachesThePortfolioWindowAndTheQuoteReport)
{
    PortfolioForm &form = Open();
    // The chart's symbol passes the screen below, so applying it switches no symbol.
    Main->SetSymbol("MSFT");
    Quotes();
    Trade("MSFT", 5, 20);
    form.SetUseGlobalFilter(true);
    form.RefreshForm();
    ASSERT_EQ(Positions(form), (QStringList{"IBM 60.00", "MSFT 60.00"}));

    Report *report = CurrentReports()->CreateNew(QStringLiteral("Quotes"));
    auto last = std::make_shared<ReportItem>();
    last->Name = QStringLiteral("Last");
    last->Code = QStringLiteral("l1");
    last->Format = QStringLiteral("0.00");
    report->ReportItems.Add(last, last->Name);
    ASSERT_TRUE(report->SaveDef());
    YahooReport *quotes = YahooReport::Instance(Main);
    quotes->Model().ReportKey = QStringLiteral("Quotes");
    quotes->Model().Filtered = true;
    quotes->Update();
    ASSERT_EQ(quotes->List->topLevelItemCount(), 2);

    G().FollowList->Item("MSFT")->Flag = true;
    frmFilter &filter = FilterWindow(*Main);
    filter.chkFlagged->setChecked(true);
    QTest::mouseClick(filter.cmdApply, Qt::LeftButton);
    EXPECT_EQ(Positions(form), QStringList{"MSFT 60.00"});
    ASSERT_EQ(quotes->List->topLevelItemCount(), 1);
    EXPECT_EQ(quotes->List->topLevelItem(0)->text(0), "MSFT");

    QTest::mouseClick(filter.cmdReset, Qt::LeftButton);
    EXPECT_EQ(Positions(form), (QStringList{"IBM 60.00", "MSFT 60.00"}));
}

} // namespace
