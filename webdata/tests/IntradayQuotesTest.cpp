/*
 * Tests how quote lines are read and how the quotes reach the database and the followed symbols.
 * The first tests call ParseIntradayQuotes directly: it returns the quotes read so far and, when a
 * line is wrong, a refusal naming it. The others send requests through DataManagement to a local
 * HTTP server, then compare the quote table, the last close kept with each symbol, the follow
 * list, and the messages shown in dialogs or the status bar. Globals.InternetConnected is shared
 * state: an unanswered symbol update clears it and a successful refresh sets it again.
 */
#include "webdata/IntradayQuotes.h"
#include "testing/WriteLockHolder.h"
#include "webdata/DataManagement.h"
#include "webdata/WebServices.h"
#include "webdata/tests/WebDataFixture.h"

using namespace korvale;

namespace {

// A quote as "symbol date time open high low last volume change percent", the change "null"
// when not known.
QStringList quotesOf(const QuoteReply &reply)
{
    // The first arg call fills three places at once, and each later one fills the lowest place
    // left, so the calls must stay in the order of the fields. The percent text goes in last
    // because it contains a % sign, which no later call can then take for a place marker. Numbers
    // lose their trailing zeros: 10.80 shows as 10.8.
    QStringList quotes;
    for (const IntradayQuote &q : reply.Quotes)
        quotes << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                      .arg(q.Symbol, q.Date.toString(Qt::ISODate), q.Time)
                      .arg(q.Open)
                      .arg(q.High)
                      .arg(q.Low)
                      .arg(q.Close)
                      .arg(q.Volume)
                      .arg(q.Change ? QString::number(*q.Change) : QStringLiteral("null"))
                      .arg(q.ChangePercent);
    return quotes;
}

const char Acceptance[] =
    "\"XYZ\",\"3/5/2004\",\"4:00pm\",N/A,N/A,N/A,10.95,N/A,+0.15,10.80,\"+1.39%\"";

} // namespace

TEST(ParseIntradayQuotes, EachLineBecomesAQuoteByTheRulesForWhatIsNotKnown)
{
    struct Case
    {
        const char *line;
        const char *quote; // empty: the line is passed over
    };
    // The last three lines are passed over because something that can't be replaced is not known:
    // the last price, the date, or both the open and the previous close that would stand in for
    // it. An unknown volume or change does not drop a line; they become 0 and null.
    const Case cases[] = {
        {Acceptance, "XYZ 2004-03-05 4:00pm 10.8 10.95 10.8 10.95 0 0.15 +1.39%"},
        {"\"ABC\",\"3/5/2004\",\"4:00pm\",10,11,9.5,10.5,1200,-0.25,10.75,\"-2.33%\"",
         "ABC 2004-03-05 4:00pm 10 11 9.5 10.5 1200 -0.25 -2.33%"},
        // Without an open the previous close stands in, and the high and low follow from it.
        {"\"ABC\",\"3/5/2004\",\"10:05am\",N/A,N/A,N/A,28,500,N/A,27.5,\"N/A\"",
         "ABC 2004-03-05 10:05am 27.5 28 27.5 28 500 null N/A"},
        // Compared as numbers: 12.10 is the greater.
        {"\"ABC\",\"3/5/2004\",\"4:00pm\",9.80,N/A,N/A,10.05,1,0,9.8,\"0%\"",
         "ABC 2004-03-05 4:00pm 9.8 10.05 9.8 10.05 1 0 0%"},
        {"\"ABC\",\"3/5/2004\",\"4:00pm\",9.80,N/A,N/A,12.10,1,0,9.8,\"0%\"",
         "ABC 2004-03-05 4:00pm 9.8 12.1 9.8 12.1 1 0 0%"},
        // Quotes the service changed to single ones read alike.
        {"'ABC','3/5/2004','4:00pm',10,11,9.5,10.5,1200,-0.25,10.75,'-2.33%'",
         "ABC 2004-03-05 4:00pm 10 11 9.5 10.5 1200 -0.25 -2.33%"},
        {"\"XYZ\",\"3/5/2004\",\"4:00pm\",N/A,N/A,N/A,N/A,N/A,+0.15,10.80,\"+1.39%\"", ""},
        {"\"XYZ\",\"N/A\",\"4:00pm\",10,11,9,10.95,100,+0.15,10.80,\"+1.39%\"", ""},
        {"\"XYZ\",\"3/5/2004\",\"4:00pm\",N/A,N/A,N/A,10.95,N/A,+0.15,N/A,\"+1.39%\"", ""},
    };
    for (const Case &c : cases) {
        const QuoteReply reply = ParseIntradayQuotes(QByteArray(c.line) + '\n');
        // Passing a line over is no refusal, so this holds for the lines that give no quote too.
        EXPECT_EQ(reply.Refusal, "") << c.line;
        EXPECT_EQ(quotesOf(reply), *c.quote ? QStringList{c.quote} : QStringList()) << c.line;
    }
}

TEST(ParseIntradayQuotes, AWrongLineEndsTheReadingNamingItsLine)
{
    struct Case
    {
        const char *line;
        const char *refusal;
    };
    // N/A means not known, but any other text in a number field is wrong: the first case has a
    // letter O in place of a zero, and "inf" is refused although many number readers accept it.
    // Dates must be in month/day/year form.
    const Case cases[] = {
        {"\"XYZ\",\"3/5/2004\",\"4:00pm\",N/A,N/A,N/A,1O.95,N/A,+0.15,10.80,\"+1.39%\"",
         "line 2: the last \"1O.95\" is not a number"},
        {"\"XYZ\",\"3/5/2004\",\"4:00pm\",N/A,N/A,N/A,10.95,N/A,+0.15,10.80",
         "line 2: it has 10 fields instead of 11"},
        {"\"XYZ\",\"2004-03-05\",\"4:00pm\",N/A,N/A,N/A,10.95,N/A,+0.15,10.80,\"+1.39%\"",
         "line 2: \"2004-03-05\" is not a date"},
        {"\"XYZ\",\"3/5/2004\",\"4:00pm\",N/A,N/A,N/A,10.95,N/A,+-0.15,10.80,\"+1.39%\"",
         "line 2: the change \"+-0.15\" is not a number"},
        {"\"XYZ\",\"3/5/2004\",\"4:00pm\",N/A,N/A,N/A,10.95,inf,+0.15,10.80,\"+1.39%\"",
         "line 2: the volume \"inf\" is not a number"},
        {"\"\",\"3/5/2004\",\"4:00pm\",N/A,N/A,N/A,10.95,N/A,+0.15,10.80,\"+1.39%\"",
         "line 2: it names no symbol"},
    };
    for (const Case &c : cases) {
        // The wrong line stands between two good ones, so a count of one quote shows both that the
        // first was kept and that the third was not reached.
        const QuoteReply reply = ParseIntradayQuotes(
            QByteArray(
                "\"ABC\",\"3/5/2004\",\"4:00pm\",10,11,9.5,10.5,1200,-0.25,10.75,\"-2%\"\n") +
            c.line + "\n" + Acceptance + "\n");
        EXPECT_EQ(reply.Refusal, c.refusal);
        // The line before stays; the lines after are not read.
        ASSERT_EQ(reply.Quotes.size(), 1u) << c.line;
        EXPECT_EQ(reply.Quotes[0].Symbol, "ABC");
    }
}

TEST(ParseIntradayQuotes, LineEndsOfEitherKindAndALastLineWithoutOneReadAlike)
{
    const QByteArray abc =
        "\"ABC\",\"3/5/2004\",\"4:00pm\",10,11,9.5,10.5,1200,-0.25,10.75,\"-2%\"";
    // Four replies in all: each line end, with and without one after the last line. The percent is
    // the last field, so a carriage return left on a line would show up there.
    for (const QByteArray &eol : {QByteArray("\n"), QByteArray("\r\n")})
        for (const QByteArray &end : {eol, QByteArray()}) {
            const QuoteReply reply = ParseIntradayQuotes(abc + eol + Acceptance + end);
            EXPECT_EQ(reply.Refusal, "");
            EXPECT_EQ(quotesOf(reply),
                      (QStringList{"ABC 2004-03-05 4:00pm 10 11 9.5 10.5 1200 -0.25 -2%",
                                   "XYZ 2004-03-05 4:00pm 10.8 10.95 10.8 10.95 0 0.15 +1.39%"}));
        }
}

class IntradayQuotesTest : public korvale::testing::WebDataTest
{
protected:
    IntradayQuotesTest()
    {
        korvale::testing::SetServiceAddress(QStringLiteral("QuoteService"), Server.BaseAddress());
        Server.FileFor = {};
        Globals.InternetConnected = true;
        // Followed in this order, which is the order the request names them in; Quotes() sorts by
        // symbol, so ABC comes first there.
        for (const char *ticker : {"XYZ", "ABC"}) {
            InsertPrices(ticker, {{"2004-03-04", 10, 11, 9, 10.5, 200, 10.5}});
            AddSymbol(ticker);
            Follow(ticker);
        }
        // XYZ starts with one quote older than the replies' 3/5/2004 and one newer, ABC with none.
        // A full refresh replaces the older one, keeps the newer one and adds one for ABC, which
        // makes three rows.
        InsertQuote("XYZ", "2004-03-04", "4:00pm", 10, 11, 9, 10.4, 100, 0.1, "1%", 10.3);
        InsertQuote("XYZ", "2004-03-08", "9:45am", 11, 11, 11, 11, 5, 0.2, "2%", 10.8);
        Logic = std::make_unique<DataManagement>();
        Logic->MainStatus = [this](const QString &text) { Status << text; };
    }

    QList<QStringList> Quotes()
    {
        // An unknown change is turned into the text "null" to match what quotesOf() writes, and
        // the sort gives the rows fixed places that tests can index.
        return Rows(QStringLiteral(
            "SELECT \"Symbol\", \"Date\", \"Time\", \"OpenPrice\", \"HighPrice\", \"LowPrice\", "
            "\"ClosePrice\", \"Volume\", COALESCE(\"Change\", 'null'), \"ChangePercent\" FROM "
            "\"IntradayPrice\" ORDER BY \"Symbol\", \"Date\""));
    }
    QList<QStringList> CachedBar(const QString &ticker)
    {
        return Rows(QStringLiteral("SELECT \"LastOpen\", \"LastClose\", \"LastPeriodDate\" FROM "
                                   "\"Symbol\" WHERE \"Symbol\" = ?"),
                    {ticker});
    }

    std::unique_ptr<DataManagement> Logic;
    QStringList Status;
};

TEST_F(IntradayQuotesTest, EveryFollowedSymbolsQuoteReplacesItsOlderOnesAndItsLastClose)
{
    // The reply lists ABC before XYZ, the reverse of the request, so each quote has to be matched
    // by its symbol and not by its place.
    Server.Put(
        "d/quotes.csv",
        QByteArray("\"ABC\",\"3/5/2004\",\"4:00pm\",10,11,9.5,10.75,1200,-0.25,11,\"-2%\"\n") +
            Acceptance + "\n");
    EXPECT_EQ(Logic->RequestIntradayPrices(), "Success");
    ASSERT_EQ(Server.Requests.size(), 1);
    EXPECT_EQ(Server.Requests[0].Target, "/d/quotes.csv?s=XYZ+ABC&f=sd1t1ohgl1vc1pp2");
    // A quote dated after the new one stays.
    EXPECT_EQ(Quotes(), (QList<QStringList>{{"ABC", "2004-03-05", "4:00pm", "10", "11", "9.5",
                                             "10.75", "1200", "-0.25", "-2%"},
                                            {"XYZ", "2004-03-05", "4:00pm", "10.8", "10.95", "10.8",
                                             "10.95", "0", "0.15", "+1.39%"},
                                            {"XYZ", "2004-03-08", "9:45am", "11", "11", "11", "11",
                                             "5", "0.2", "2%"}}));
    // Only the last close changes, stored and on the followed symbol.
    EXPECT_EQ(CachedBar("ABC"), (QList<QStringList>{{"10", "10.75", "2004-03-04"}}));
    EXPECT_FLOAT_EQ(Globals.FollowList->GetSymbol("XYZ")->LastClose, 10.95f);
    // The new last closes changed the followed symbols, which marks the data as having something
    // to save; when nothing could be stored the flag stays false.
    EXPECT_TRUE(Logic->Dirty);
    EXPECT_EQ(Logic->MessagePanel(), "Done.");
    EXPECT_EQ(Dialogs.Messages(), QStringList());
}

TEST_F(IntradayQuotesTest, AWrongLineKeepsTheStoredQuoteAndIsTold)
{
    Server.Put(
        "d/quotes.csv",
        QByteArray("\"ABC\",\"3/5/2004\",\"4:00pm\",10,11,9.5,10.75,1200,-0.25,11,\"-2%\"\n"
                   "\"XYZ\",\"3/5/2004\",\"4:00pm\",N/A,N/A,N/A,10.95,x,+0.15,10.80,\"1%\"\n"));
    // The request counts as a success because the service answered; the wrong line is told in a
    // message instead.
    EXPECT_EQ(Logic->RequestIntradayPrices(), "Success");
    EXPECT_EQ(Dialogs.Messages(), QStringList{"The intraday prices could not all be stored: line "
                                              "2: the volume \"x\" is not a number."});
    // ABC's new quote and the two XYZ rows from the fixture: the good line before the wrong one is
    // stored.
    EXPECT_EQ(Quotes().size(), 3);
    EXPECT_EQ(Quotes()[1], (QStringList{"XYZ", "2004-03-04", "4:00pm", "10", "11", "9", "10.4",
                                        "100", "0.1", "1%"}));
    EXPECT_EQ(CachedBar("XYZ"), (QList<QStringList>{{"10", "10.5", "2004-03-04"}}));
}

TEST_F(IntradayQuotesTest, AServiceThatDoesNotAnswerFailsTheRequestWithItsMessage)
{
    Server.Answer.Status = 503;
    EXPECT_EQ(Logic->RequestIntradayPrices(), "Failed");
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"There is a problem getting intraday price updates.  Please check your "
                          "internet connection and try again."});
    // Just the two rows the fixture inserted.
    EXPECT_EQ(Quotes().size(), 2);
    EXPECT_EQ(Logic->MessagePanel(), "Done.");
}

TEST_F(IntradayQuotesTest, AnEmptyFollowListAsksForNoSymbol)
{
    // The request is still sent, with nothing after "s=".
    Globals.FollowList = std::make_shared<FollowList>();
    Server.Put("d/quotes.csv", "");
    Logic->RequestIntradayPrices();
    ASSERT_EQ(Server.Requests.size(), 1);
    EXPECT_EQ(Server.Requests[0].Target, "/d/quotes.csv?s=&f=sd1t1ohgl1vc1pp2");
}

TEST_F(IntradayQuotesTest, WithoutAnAddressTheQuotesAreNotAsked)
{
    korvale::testing::SetServiceAddress(QStringLiteral("QuoteService"), QString());
    EXPECT_EQ(Logic->RequestIntradayPrices(), "Failed");
    EXPECT_EQ(Dialogs.Messages(), QStringList{MissingServiceMessage(WebService::Quotes)});
    Logic->UpdateIntradayPrice(QStringLiteral("XYZ"));
    EXPECT_TRUE(Server.Requests.isEmpty());
    // A missing address does not switch quotes off, unlike a service that was asked and did not
    // answer.
    EXPECT_TRUE(Globals.InternetConnected);
}

TEST_F(IntradayQuotesTest, AnUnansweredSymbolQuoteSwitchesQuotesOffUntilTheNextRefresh)
{
    Server.Answer.Status = 404;
    Logic->UpdateIntradayPrice(QStringLiteral("XYZ"));
    EXPECT_EQ(Server.Requests[0].Target, "/d/quotes.csv?s=XYZ&f=sd1t1ohgl1vc1pp2");
    // The update of a single symbol reports its failure in the status bar, not in a dialog, and
    // clears the flag.
    EXPECT_FALSE(Globals.InternetConnected);
    EXPECT_TRUE(DataManagement::IntradayQuotesOff());
    ASSERT_FALSE(Status.isEmpty());
    EXPECT_EQ(Status.last(), QString("Intraday updates are off: the quote service did not answer.  "
                                     "Refesh Intraday asks it again."));
    EXPECT_EQ(Dialogs.Messages(), QStringList());

    // Takes the error status away so that the file put next is served. The refresh asks the
    // service although the flag is off, and its success turns quotes on again.
    Server.Answer.Status = 0;
    Server.Put("d/quotes.csv", QByteArray(Acceptance) + "\n");
    EXPECT_EQ(Logic->RequestIntradayPrices(), "Success");
    EXPECT_TRUE(Globals.InternetConnected);
    EXPECT_FALSE(DataManagement::IntradayQuotesOff());
}

// ShortBusyWait is the first base, so it is constructed before the fixture and its DataManagement.
class BusyIntradayQuotes : public korvale::testing::ShortBusyWait, public IntradayQuotesTest
{
};

// Another program holding the database's write lock past the wait: the quotes of a reply are
// stored together or not at all; a refresh says so in a message, an update of the chart's
// symbol in the status bar, and the quotes and last closes stay as they were.
TEST_F(BusyIntradayQuotes, QuotesThatCanNotGetTheDatabaseChangeNothing)
{
    using korvale::testing::BusyMessage;
    Server.Put(
        "d/quotes.csv",
        QByteArray("\"ABC\",\"3/5/2004\",\"4:00pm\",10,11,9.5,10.75,1200,-0.25,11,\"-2%\"\n") +
            Acceptance + "\n");
    const QList<QStringList> quotes = Quotes();
    {
        korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        EXPECT_EQ(Logic->RequestIntradayPrices(), "Success");
        // The server sends the same two lines whatever symbol is asked for, so this update names
        // ABC and XYZ as well. The single dialog message below comes from the refresh; the update
        // writes to the status bar.
        Logic->UpdateIntradayPrice(QStringLiteral("XYZ"));
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList{BusyMessage("The intraday prices of ABC, XYZ were not stored")});
        ASSERT_FALSE(Status.isEmpty());
        EXPECT_EQ(Status.last(), BusyMessage("The intraday prices of ABC, XYZ were not stored"));
        EXPECT_EQ(Quotes(), quotes);
        EXPECT_FLOAT_EQ(Globals.FollowList->GetSymbol("XYZ")->LastClose, 10.5f);
        EXPECT_FALSE(Globals.FollowList->GetSymbol("XYZ")->Dirty);
        EXPECT_FALSE(Logic->Dirty);
        // Released by an explicit call so that a failure to let go is reported here and not as a
        // failed store below.
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    EXPECT_EQ(Logic->RequestIntradayPrices(), "Success");
    EXPECT_EQ(Quotes().size(), 3);
    EXPECT_FLOAT_EQ(Globals.FollowList->GetSymbol("XYZ")->LastClose, 10.95f);
    // Still only the message from the locked refresh: the second one stored its quotes and had
    // nothing to tell.
    EXPECT_EQ(Dialogs.Messages().size(), 1);
}
