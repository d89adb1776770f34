#include "workbench/PriceUpdateCommands.h"
#include "core/CommandActions.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "platform/FormRegistry.h"
#include "testing/FixtureHttpServer.h"
#include "webdata/ImportForm.h"
#include "webdata/IntradayChart.h"
#include "webdata/tests/ServiceAddresses.h"
#include "workbench/MainStatusBar.h"
#include "workbench/StatusPanels.h"
#include "workbench/tests/MainWindowFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace korvale;
using korvale::testing::FixtureHttpServer;

// IBM followed with 50 weekdays from 2 January 2024 (to 11 March); the history service, a
// fixture server, offers three more days.
class PriceUpdates : public korvale::testing::MainWindowTest
{
protected:
    PriceUpdates()
    {
        Follow("IBM", 50);
        Server.FileFor = FixtureHttpServer::ByQueryItem("s", ".csv");
        Server.Put("IBM.csv", "Date,Open,High,Low,Close,Volume,Adj Close\n"
                              "2024-03-14,60,63,59,62,1060,62\n"
                              "2024-03-13,59,62,58,61,1059,61\n"
                              "2024-03-12,58,61,57,60,1058,60\n"
                              "2024-03-11,59,61,58,60,1049,60\n");
        EXPECT_TRUE(Server.Start());
        korvale::testing::SetServiceAddress("HistoryService", Server.BaseAddress());
        Globals.InternetConnected = true;
    }

    // The days stored for the ticker.
    int StoredDays(const QString &ticker = QStringLiteral("IBM"))
    {
        return Rows("SELECT COUNT(*) FROM \"Price\" WHERE \"Symbol\" = ?", {ticker})[0][0].toInt();
    }
    QDate LastBarDate() const
    {
        const PriceBars &bars = *Current().PriceSeries()->Prices;
        return bars.Item(bars.Count()).PeriodDate;
    }

    FixtureHttpServer Server;
};

TEST_F(PriceUpdates, UpdatePricesBringsTheChartUpToDateAndLeavesTheViewUnchanged)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(LastBarDate(), QDate(2024, 3, 11));
    Main->UpdatePrices();
    Settle();
    EXPECT_EQ(StoredDays(), 53);
    EXPECT_EQ(LastBarDate(), QDate(2024, 3, 14));
    EXPECT_FALSE(Current().View()->Dirty());
    EXPECT_FALSE(IsFormLoaded("ImportForm"));
    EXPECT_EQ(Dialogs.Messages(), QStringList{});
    EXPECT_EQ(Globals.LastHistoryUpdate, QDate::currentDate());

    // A view with changes keeps its mark.
    Server.Put("IBM.csv", "Date,Open,High,Low,Close,Volume,Adj Close\n"
                          "2024-03-15,60,63,59,63,1061,63\n"
                          "2024-03-14,60,63,59,62,1060,62\n");
    Current().View()->SetDirty(true);
    Main->UpdatePrices();
    EXPECT_EQ(LastBarDate(), QDate(2024, 3, 15));
    EXPECT_TRUE(Current().View()->Dirty());
}

// IBM's prices came in while its symbol row kept no last bar (as prices imported before it was
// followed do): the window lists the newest stored day and asks the service from there.
TEST_F(PriceUpdates, TheToolsCommandDownloadsTheChartedSymbolInTheWindow)
{
    ASSERT_TRUE(Start());
    QTimer::singleShot(0, [this] {
        auto *form = qobject_cast<ImportForm *>(FindForm("ImportForm"));
        ASSERT_TRUE(form);
        EXPECT_EQ(form->windowTitle(), "Data Management Tool");
        ASSERT_EQ(form->lstSymbols->selectedItems().size(), 1);
        EXPECT_EQ(form->lstSymbols->selectedItems()[0]->text(1), "3/11/2024");
        EXPECT_EQ(form->txtFromDate->text(), "3/11/2024");
        form->btnRun->click();
        ASSERT_EQ(Server.Requests.size(), 1);
        EXPECT_TRUE(Server.Requests[0].Target.contains("&a=02&b=11&c=2024&"))
            << Server.Requests[0].Target.toStdString();
        EXPECT_EQ(form->MsgPanel->text(), "Done");
        // The request's states went to the main window's first panel.
        EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "Response Completed");
        form->btnCancel->click();
    });
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdToolsUpdatePrices"));
    Settle();
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Download has completed."});
    EXPECT_EQ(LastBarDate(), QDate(2024, 3, 14));
    EXPECT_FALSE(IsFormLoaded("ImportForm"));
}

// A symbol without prices, with no earliest download date set: its last date and the start
// date show empty, and the request names no start (never day 0 of 1899).
TEST_F(PriceUpdates, AnUnsetDateShowsEmptyAndIsNotSent)
{
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Symbol\" (\"Symbol\") VALUES ('NEW')"), 0);
    Server.Put("NEW.csv", "Date,Open,High,Low,Close,Volume,Adj Close\n"
                          "2024-03-14,60,63,59,62,1060,62\n");
    ASSERT_TRUE(Start());
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<ImportForm *>(FindForm("ImportForm"));
        ASSERT_TRUE(form);
        const QList<QTreeWidgetItem *> rows =
            form->lstSymbols->findItems("NEW", Qt::MatchExactly, 0);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0]->text(1), "");
        form->Logic().SelectSymbolInList("NEW");
        EXPECT_EQ(form->txtFromDate->text(), "");
        form->btnRun->click();
        form->btnCancel->click();
    });
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdToolsUpdatePrices"));
    ASSERT_EQ(Server.Requests.size(), 1);
    EXPECT_TRUE(Server.Requests[0].Target.startsWith("/table.txt?s=NEW&"));
    EXPECT_FALSE(Server.Requests[0].Target.contains("&c="))
        << Server.Requests[0].Target.toStdString();
    EXPECT_EQ(Rows("SELECT \"Date\" FROM \"Price\" WHERE \"Symbol\" = 'NEW'"),
              QList<QStringList>{{"2024-03-14"}});
}

TEST_F(PriceUpdates, OfflineTheToolsCommandOnlySaysSo)
{
    ASSERT_TRUE(Start());
    Globals.InternetConnected = false;
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdToolsUpdatePrices"));
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"Price updates are not available right now.  Please try again later."});
    EXPECT_FALSE(IsFormLoaded("ImportForm"));
    EXPECT_TRUE(Server.Requests.isEmpty());
}

TEST_F(PriceUpdates, AStartOnADayNotCheckedYetOffersTheUpdate)
{
    // The newest stored day lies before today; the service offers a later one.
    ASSERT_EQ(Db().ExecuteSQL("UPDATE \"Symbol\" SET \"LastPeriodDate\" = '2024-03-11'"), 0);
    Globals.Settings.CheckPricesOnStart = true;
    Dialogs.Answer(MsgBox::No);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"It appears historical prices may need updating.  Would you like to "
                          "update now?"});
    EXPECT_EQ(Dialogs.Prompts[0].style, MsgBox::YesNo);
    EXPECT_EQ(LastBarDate(), QDate(2024, 3, 11));
    EXPECT_FALSE(Globals.LastHistoryUpdate.isValid());
    EXPECT_FALSE(IsFormLoaded("ImportForm"));
    Close();

    Dialogs.Prompts.clear();
    Dialogs.Answer(MsgBox::Yes);
    ASSERT_TRUE(Start());
    EXPECT_EQ(LastBarDate(), QDate(2024, 3, 14));
    EXPECT_EQ(Globals.LastHistoryUpdate, QDate::currentDate());
}

TEST_F(PriceUpdates, AHistoryUpToDateIsNotAskedAgainToday)
{
    Server.Put("IBM.csv", "Date,Open,High,Low,Close,Volume,Adj Close\n"
                          "2024-03-11,59,61,58,60,1049,60\n");
    ASSERT_EQ(Db().ExecuteSQL("UPDATE \"Symbol\" SET \"LastPeriodDate\" = '2024-03-11'"), 0);
    Globals.Settings.CheckPricesOnStart = true;
    ASSERT_TRUE(Start());
    EXPECT_EQ(Dialogs.Messages(), QStringList{});
    EXPECT_EQ(Server.Requests.size(), 1);
    EXPECT_EQ(Globals.LastHistoryUpdate, QDate::currentDate());
}

TEST_F(PriceUpdates, ANewSymbolNamedByACallerIsDownloadedWithoutAQuestion)
{
    Server.Put("MSFT.csv", "Date,Open,High,Low,Close,Volume,Adj Close\n"
                           "2024-03-14,400,410,395,405,5000,405\n"
                           "2024-03-13,398,402,396,400,4000,400\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Main->NewSymbol("msft"), "Imported");
    EXPECT_EQ(Main->Symbol(), "MSFT");
    EXPECT_EQ(StoredDays("MSFT"), 2);
    EXPECT_EQ(LastBarDate(), QDate(2024, 3, 14));
    EXPECT_EQ(Dialogs.Messages(), QStringList{});
}

TEST_F(PriceUpdates, RefreshIntradayEndsWithDoneAlsoAfterAFailedRequest)
{
    ASSERT_TRUE(Start());
    bool barShown = false;
    RefreshIntraday(*Main, [this, &barShown](DataManagement &) {
        barShown = Main->Status().ProgressBar()->isVisible();
        EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "Refreshing intraday prices");
        return QStringLiteral("Failed");
    });
    EXPECT_TRUE(barShown);
    EXPECT_FALSE(Main->Status().ProgressBar()->isVisible());
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "Done");
    EXPECT_FALSE(IsFormLoaded("ImportForm"));
}

TEST_F(PriceUpdates, RefreshIntradayPutsTodaysQuoteOnTheChart)
{
    korvale::testing::SetServiceAddress("QuoteService", Server.BaseAddress());
    Server.Generate = [](const FixtureHttpServer::Request &request) {
        return request.Path == "d/quotes.csv"
                   ? QByteArray("\"IBM\",\"3/15/2024\",\"11:30am\",61,63,60.5,62.5,800,+0.5,62,"
                                "\"+0.81%\"\n")
                   : QByteArray();
    };
    ASSERT_TRUE(Start());
    Main->Settings().SetProperty(QStringLiteral("UseIntraday"), true);
    ASSERT_TRUE(Main->Commands().Trigger(QStringLiteral("mnuStdToolsRefeshIntraday")));
    EXPECT_EQ(Dialogs.Messages(), QStringList{});
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "Done");
    EXPECT_EQ(LastBarDate(), QDate(2024, 3, 15));
    // The quote is the last bar, after the bars that pad the series to its study periods.
    const PriceBars &bars = *Current().PriceSeries()->Prices;
    EXPECT_FLOAT_EQ(bars.Item(bars.Count()).ClosePrice, 62.5f);
    EXPECT_TRUE(bars.Item(bars.Count()).Intraday());
    EXPECT_FALSE(IsFormLoaded("ImportForm"));
}

TEST_F(PriceUpdates, ASymbolSwitchAsksForTheNewSymbolsQuoteOnlyOfANamedService)
{
    Follow("MSFT", 10);
    ASSERT_TRUE(Start());
    Server.Requests.clear();
    Main->SetSymbol(QStringLiteral("MSFT"));
    EXPECT_TRUE(Server.Requests.isEmpty());

    korvale::testing::SetServiceAddress("QuoteService", Server.BaseAddress());
    Server.Answer.Status = 503;
    Main->SetSymbol(QStringLiteral("IBM"));
    ASSERT_EQ(Server.Requests.size(), 1);
    EXPECT_EQ(Server.Requests[0].Target, "/d/quotes.csv?s=IBM&f=sd1t1ohgl1vc1pp2");
    // Unanswered, the quotes are off and say so once the switch is done; the next switch asks
    // nothing.
    EXPECT_FALSE(G().InternetConnected);
    Settle();
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message),
              "Intraday updates are off: the quote service did not answer.  Refesh Intraday asks "
              "it again.");
    Main->SetSymbol(QStringLiteral("MSFT"));
    EXPECT_EQ(Server.Requests.size(), 1);

    // Refesh Intraday asks again, and an answer switches them on.
    Server.Answer.Status = 0;
    Server.Generate = [](const FixtureHttpServer::Request &) {
        return QByteArray(
            "\"MSFT\",\"3/15/2024\",\"11:30am\",61,63,60.5,62.5,800,+0.5,62,\"1%\"\n");
    };
    ASSERT_TRUE(Main->Commands().Trigger(QStringLiteral("mnuStdToolsRefeshIntraday")));
    EXPECT_TRUE(G().InternetConnected);
    EXPECT_EQ(Dialogs.Messages(), QStringList{});
}

TEST_F(PriceUpdates, TheIntradayChartShowsTheChartedSymbolAndFollowsItsSwitches)
{
    korvale::testing::SetServiceAddress("IntradayChartService", Server.BaseAddress());
    Server.Generate = [](const FixtureHttpServer::Request &request) {
        return request.Path.startsWith("instrument/")
                   ? QByteArray("gmtoffset:0\nvolume:0,1\n1710509400,10,11,9,10,100\n")
                   : QByteArray();
    };
    Follow("MSFT", 10);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Main->Commands().Trigger(QStringLiteral("mnuStdViewIntradayChart")));
    auto *chart = qobject_cast<IntradayChart *>(FindForm("IntradayChart"));
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([chart] { return chart->Model().Series().has_value(); }));
    EXPECT_EQ(chart->windowTitle(), "Intraday Chart IBM");
    EXPECT_EQ(chart->Model().DataRange, 5);

    Main->SetSymbol(QStringLiteral("MSFT"));
    EXPECT_EQ(chart->Model().Symbol, "MSFT");
    ASSERT_TRUE(QTest::qWaitFor([chart] { return chart->windowTitle() == "Intraday Chart MSFT"; }));
    EXPECT_EQ(Server.Requests.last().Target,
              "/instrument/1.0/MSFT/chartdata;type=quote;range=5d/csv/");
    chart->close();
}
