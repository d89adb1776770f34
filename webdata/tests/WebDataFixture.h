#pragma once

#include "annotations/FollowList.h"
#include "market/Symbol.h"
#include "market/tests/MarketFixture.h"
#include "testing/FixtureHttpServer.h"
#include "webdata/tests/ServiceAddresses.h"

namespace korvale::testing {

// A test database, the clock at Friday 15 March 2024, a follow list, and the history service
// at a fixture server that answers "table.txt?s=<ticker>..." with the file "<ticker>.csv".
class WebDataTest : public MarketTest
{
protected:
    WebDataTest()
    {
        Globals.FollowList = std::make_shared<FollowList>();
        Server.FileFor =
            FixtureHttpServer::ByQueryItem(QStringLiteral("s"), QStringLiteral(".csv"));
        EXPECT_TRUE(Server.Start());
        SetServiceAddress(QStringLiteral("HistoryService"), Server.BaseAddress());
    }

    // A reply of the history service: the header, then the days as given (newest first).
    static QByteArray Reply(const QStringList &days)
    {
        QByteArray text = "Date,Open,High,Low,Close,Volume,Adj Close\n";
        for (const QString &day : days)
            text += day.toLatin1() + '\n';
        return text;
    }

    // A symbol row with its cached last bar read from its stored prices.
    void AddSymbol(const QString &ticker)
    {
        auto symbol = std::make_shared<korvale::Symbol>();
        symbol->SetTicker(ticker);
        symbol->UpdateLastPrice();
        ASSERT_TRUE(symbol->Save());
    }
    void Follow(const QString &ticker) { ASSERT_TRUE(Globals.FollowList->AddItem(ticker)); }

    QList<QStringList> PriceRows(const QString &ticker)
    {
        return Rows(QStringLiteral("SELECT \"Date\", \"ClosePrice\", \"AdjustedClose\" FROM "
                                   "\"Price\" WHERE \"Symbol\" = ? ORDER BY \"Date\""),
                    {ticker});
    }

    FixtureHttpServer Server;
};

} // namespace korvale::testing
