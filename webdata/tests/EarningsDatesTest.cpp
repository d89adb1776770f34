#include "webdata/EarningsDates.h"
#include "core/StoredDate.h"
#include "testing/WriteLockHolder.h"
#include "webdata/SyncHttp.h"
#include "webdata/tests/WebDataFixture.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

// The earnings-date service at the fixture server, which answers with the file the request's
// path names. Today is Friday 15 March 2024.
class EarningsDates : public korvale::testing::WebDataTest
{
protected:
    EarningsDates()
    {
        Server.FileFor = [](const korvale::testing::FixtureHttpServer::Request &r) {
            return r.Path;
        };
        korvale::testing::SetServiceAddress(QStringLiteral("EarningsDateService"),
                                            Server.BaseAddress());
    }
    static QByteArray Page(const QString &date)
    {
        return ("<html><h1>Earnings Calendar for " + date + "</h1></html>").toUtf8();
    }
    QDate Stored(const QString &ticker)
    {
        return ReadStoredDate(
            Rows("SELECT \"EarningsDate\" FROM \"Symbol\" WHERE \"Symbol\" = ?", {ticker})
                .value(0)
                .value(0));
    }
    void Update()
    {
        Updates.clear();
        UpdateEarningsDates(
            Inet, *Globals.FollowList, Fake.Day,
            [this](const QString &symbol) { Updates << "progress " + symbol; },
            [this](const QString &symbol, const QDate &date) {
                Updates << symbol + ' ' + date.toString(Qt::ISODate);
            });
    }

    SyncHttp Inet;
    QStringList Updates;
};

TEST_F(EarningsDates, TheMarkersTextIsTheDateWhenItIsNoOlderThan90Days)
{
    const QDate today(2024, 3, 15);
    const struct
    {
        const char *page;
        bool found;
        QDate date;
    } cases[] = {
        {"<b>Earnings Calendar for Apr 18, 2024</b>", true, QDate(2024, 4, 18)},
        {"Earnings Calendar for 12/16/2023<", true, QDate(2023, 12, 16)},
        {"Earnings Calendar for 12/15/2023<", true, QDate()},
        {"Earnings Calendar for not yet known<br>", true, QDate()},
        {"Earnings Calendar for 4/18/2024", true, QDate(2024, 4, 18)},
        {"earnings calendar for 4/18/2024<", false, QDate()},
        {"", false, QDate()},
    };
    for (const auto &c : cases) {
        const EarningsPageDate said = ReadEarningsPage(QString::fromLatin1(c.page), today);
        EXPECT_EQ(said.Found, c.found) << c.page;
        EXPECT_EQ(said.Date, c.date) << c.page;
    }
    EXPECT_EQ(EarningsPagePath("ibm"), "research/earncal/i/ibm.html");
    EXPECT_EQ(EarningsPagePath("BRK/B"), "research/earncal/B/BRK%2FB.html");
}

TEST_F(EarningsDates, AnUpdateStoresSetsAndClearsDatesAndLeavesSymbolsWithoutAnAnswer)
{
    for (const char *ticker : {"ibm", "MSFT", "ORCL", "AAPL"}) {
        AddSymbol(ticker);
        Follow(ticker);
    }
    for (const char *ticker : {"MSFT", "ORCL", "AAPL"}) {
        Globals.FollowList->GetItem(ticker)->SetProperty("EarningsDate", QDate(2024, 1, 2));
        ASSERT_TRUE(Globals.FollowList->GetItem(ticker)->Save());
    }
    Server.Put("research/earncal/i/ibm.html", Page("12/16/2023"));
    Server.Put("research/earncal/M/MSFT.html", Page("12/15/2023"));
    Server.Put("research/earncal/O/ORCL.html", "<html>No calendar</html>");
    Update();
    ASSERT_EQ(Server.Requests.size(), 4);
    EXPECT_EQ(Server.Requests[0].Target, "/research/earncal/i/ibm.html");
    EXPECT_EQ(Updates, (QStringList{"progress ibm", "ibm 2023-12-16", "progress MSFT", "MSFT ",
                                    "progress ORCL", "progress AAPL"}));
    EXPECT_EQ(Stored("ibm"), QDate(2023, 12, 16));
    EXPECT_EQ(Stored("MSFT"), QDate());
    EXPECT_EQ(Stored("ORCL"), QDate(2024, 1, 2));
    EXPECT_EQ(Stored("AAPL"), QDate(2024, 1, 2));
    EXPECT_EQ(Globals.FollowList->GetItem("ibm")->EarningsDate(), QDate(2023, 12, 16));
}

class BusyEarningsDates : public korvale::testing::ShortBusyWait, public EarningsDates
{
};

// Another program holding the database's write lock past the wait: the first date found is
// not stored, which one message says; the follow item keeps its date and the update ends, as
// the next symbol would wait as long. Once the other program has finished, the update stores.
TEST_F(BusyEarningsDates, ADateThatCanNotBeStoredEndsTheUpdate)
{
    for (const char *ticker : {"ibm", "MSFT"}) {
        AddSymbol(ticker);
        Follow(ticker);
    }
    Server.Put("research/earncal/i/ibm.html", Page("4/18/2024"));
    Server.Put("research/earncal/M/MSFT.html", Page("4/25/2024"));
    {
        korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Update();
        EXPECT_EQ(Dialogs.Messages(), QStringList{korvale::testing::BusyMessage(
                                          "The earnings date of ibm was not stored")});
        EXPECT_EQ(Updates, QStringList{"progress ibm"});
        EXPECT_EQ(Server.Requests.size(), 1);
        EXPECT_EQ(Globals.FollowList->GetItem("ibm")->EarningsDate(), QDate());
        EXPECT_FALSE(Globals.FollowList->GetItem("ibm")->Dirty());
        EXPECT_FALSE(Globals.FollowList->GetItem("ibm")->SymbolObject->Dirty);
        EXPECT_EQ(Stored("ibm"), QDate());
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    Update();
    EXPECT_EQ(Updates,
              (QStringList{"progress ibm", "ibm 2024-04-18", "progress MSFT", "MSFT 2024-04-25"}));
    EXPECT_EQ(Stored("ibm"), QDate(2024, 4, 18));
    EXPECT_EQ(Stored("MSFT"), QDate(2024, 4, 25));
    EXPECT_EQ(Dialogs.Messages().size(), 1);
}

} // namespace
