// The quote report window and the report it shows: deleted in the explorer while shown, or
// opened again after its widths were refused at its close.
#include "workbench/tests/MainWindowFixture.h"

#include "core/CommandActions.h"
#include "platform/FormRegistry.h"
#include "testing/FixtureHttpServer.h"
#include "testing/WriteLockHolder.h"
#include "webdata/QuoteReports.h"
#include "webdata/YahooReport.h"
#include "webdata/tests/ServiceAddresses.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTreeWidget>

namespace korvale::testing {
namespace {

class ShownQuoteReport : public ShortBusyWait, public MainWindowTest
{
protected:
    ShownQuoteReport()
    {
        Server.Generate = [](const FixtureHttpServer::Request &) {
            return QByteArray("\"IBM\",92.5\n");
        };
        EXPECT_TRUE(Server.Start());
    }

    // IBM followed, and the report Quotes of the last price in a column 1440 twips wide.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Follow("IBM", 30);
        StoreQuotesReport();
        ASSERT_TRUE(Start());
        SetServiceAddress(QStringLiteral("QuoteService"), Server.BaseAddress());
    }

    // Opens the report Quotes as the explorer's Open does; the window that shows it.
    YahooReport *OpenQuotes()
    {
        Main->OpenObject(CurrentReports()->Item(QStringLiteral("Quotes")));
        Settle();
        return qobject_cast<YahooReport *>(FindForm(QStringLiteral("YahooReport")));
    }

    const QString reports = QStringLiteral("SELECT \"Id\", \"Name\" FROM \"Report\"");
    const QString columns =
        QStringLiteral("SELECT \"ReportId\", \"Name\", \"ColumnWidth\" FROM \"ReportItem\"");
    FixtureHttpServer Server;
};

// A column widened, then the report deleted in the explorer: the window that showed it closes
// with it, and nothing of the report is written back at the closing.
TEST_F(ShownQuoteReport, DeletedInTheExplorerTakesItsWindowWithIt)
{
    QPointer<YahooReport> window = OpenQuotes();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->List->headerItem()->text(1), "Last");
    window->List->setColumnWidth(1, 120);
    ClickNode(QStringLiteral("Report.Quotes"));
    Dialogs.Prompts.clear();
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdEditDelete"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Are you sure you want to delete Report Quotes?"});
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Rows(reports), QList<QStringList>());
    EXPECT_EQ(Rows(columns), QList<QStringList>());

    Dialogs.Prompts.clear();
    ASSERT_TRUE(Exit());
    EXPECT_EQ(Dialogs.Messages(), QStringList());
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(Rows(reports), QList<QStringList>());
    EXPECT_EQ(Rows(columns), QList<QStringList>());
}

// The widths refused at the window's close beside a writer stay the report's when it is opened
// again, and File > Exit stores them.
TEST_F(ShownQuoteReport, WidthsRefusedAtTheCloseAreKeptWhenItIsOpenedAgain)
{
    YahooReport *window = OpenQuotes();
    ASSERT_NE(window, nullptr);
    window->List->setColumnWidth(1, 120);
    {
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Dialogs.Prompts.clear();
        window->close();
        EXPECT_EQ(Dialogs.Messages(), QStringList{BusyMessage("The report Quotes was not saved")});
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Rows(columns), (QList<QStringList>{{"1", "Last", "1440"}}));

    window = OpenQuotes();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->List->columnWidth(1), 120);
    Dialogs.Prompts.clear();
    ASSERT_TRUE(Exit());
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Save workspace?"});
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(Rows(columns), (QList<QStringList>{{"1", "Last", "1800"}}));
}

} // namespace
} // namespace korvale::testing
