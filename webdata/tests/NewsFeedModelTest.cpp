#include "webdata/NewsFeedModel.h"
#include "annotations/NewsStore.h"
#include "core/Database.h"
#include "testing/WriteLockHolder.h"
#include "webdata/tests/WebDataFixture.h"

#include <QDir>
#include <optional>

#include <gtest/gtest.h>

using namespace korvale;

namespace {

// The news logic against the headline service at the fixture server, which answers
// "rss/2.0/headline?s=<symbol>..." with "<symbol>.xml". Today is Friday 15 March 2024.
class NewsFeed : public korvale::testing::WebDataTest
{
protected:
    NewsFeed()
    {
        Server.FileFor = korvale::testing::FixtureHttpServer::ByQueryItem(QStringLiteral("s"),
                                                                          QStringLiteral(".xml"));
        korvale::testing::SetServiceAddress(QStringLiteral("HeadlineService"),
                                            Server.BaseAddress());
        Model.ChartSymbol = [this] { return Chart; };
        Model.Retention = 30;
        Model.Now = [] { return QDateTime(QDate(2024, 3, 15), QTime(12, 0)); };
        QObject::connect(&Model, &NewsFeedModel::CaptionChanged,
                         [this](const QString &caption) { Captions << caption; });
    }

    static QByteArray Feed(const QStringList &titles, const QString &date = "Thu, 14 Mar 2024 "
                                                                            "10:00:00 GMT")
    {
        QString text = QStringLiteral("<rss><channel>");
        for (const QString &title : titles)
            text += QStringLiteral("<item><title>%1</title><link>https://n.example/%1</link>"
                                   "<description>About %1</description><pubDate>%2</pubDate>"
                                   "</item>")
                        .arg(title, date);
        return (text + QStringLiteral("</channel></rss>")).toUtf8();
    }
    // A reply with one headline, its declaration naming `encoding` (none when null).
    static QByteArray DeclaredFeed(const char *encoding, const QByteArray &title)
    {
        const QByteArray declaration =
            encoding ? QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"") + encoding +
                           QByteArrayLiteral("\"?>")
                     : QByteArray();
        return declaration + QByteArrayLiteral("<rss><channel><item><title>") + title +
               QByteArrayLiteral("</title><pubDate>Thu, 14 Mar 2024 10:00:00 GMT</pubDate>"
                                 "</item></channel></rss>");
    }
    // The message of a reply that is not the headline service's feed.
    static QString UnexpectedReply()
    {
        return "The reply of the news headline service is not what the service sends.  Check the "
               "address given as HeadlineService in the [Services] group of " +
               QDir::toNativeSeparators(ProgramConfigFile()) + ".";
    }
    // Each symbol stored and followed, in this order.
    void FollowSymbols(const QStringList &symbols)
    {
        for (const QString &symbol : symbols) {
            AddSymbol(symbol);
            Follow(symbol);
        }
    }
    QList<QStringList> News()
    {
        return Rows("SELECT \"Symbol\", \"Title\", \"PubDate\", \"LastVisited\", \"Deleted\" FROM "
                    "\"News\" ORDER BY \"Id\"");
    }
    // An item published `days` before today, stored directly.
    void Insert(const QString &title, int days)
    {
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"News\" (\"Symbol\", \"Title\", \"PubDate\") "
                                  "VALUES ('IBM', ?, ?)",
                                  {title, StoredNewsTime(QDateTime(Fake.Day.addDays(-days),
                                                                   QTime(23, 59, 59)))}),
                  0);
    }

    NewsFeedModel Model;
    QString Chart = QStringLiteral("IBM");
    QStringList Captions;
};

TEST_F(NewsFeed, TheRequestNamesTheSymbolAndTheFixedQuery)
{
    Server.Put("IBM.xml", Feed({"A"}));
    EXPECT_EQ(Model.FetchNewsRss("IBM").Text, QString::fromUtf8(Feed({"A"})));
    ASSERT_EQ(Server.Requests.size(), 1);
    EXPECT_EQ(Server.Requests[0].Target, "/rss/2.0/headline?s=IBM&region=US&lang=en-US");
    Model.FetchNewsRss("A&B");
    EXPECT_EQ(Server.Requests[1].Target, "/rss/2.0/headline?s=A%26B&region=US&lang=en-US");
}

TEST_F(NewsFeed, ErrorRepliesAreAskedAgainThreeTimesAtMost)
{
    // The second error page is not even valid UTF-8: it is asked again all the same.
    for (const QByteArray &page :
         {QByteArray("<html>errorid: 42</html>"), QByteArray("<html>errorid: 42 Caf\xE9</html>")}) {
        Server.Requests.clear();
        Server.Put("IBM.xml", page);
        const NewsReply reply = Model.FetchNewsRss("IBM");
        EXPECT_EQ(reply.Text, "");
        EXPECT_EQ(reply.Refusal, "");
        EXPECT_EQ(Server.Requests.size(), 3);
    }
    Server.Answer.Status = 503;
    EXPECT_EQ(Model.FetchNewsRss("IBM").Text, "");
    Server.Answer = {};
    Server.Answer.CutAfter = 3;
    EXPECT_TRUE(Model.FetchNewsRss("IBM").Text.startsWith("Error "));
}

TEST_F(NewsFeed, MergingTheSameReplyTwiceAddsNothingAndKeepsReadAndDeletedFlags)
{
    Server.Put("IBM.xml", Feed({"Acme &amp; Co. &quot;beats&quot;", "Other"}));
    Model.UpdateSymbol("IBM");
    ASSERT_EQ(Db().ExecuteSQL("UPDATE \"News\" SET \"LastVisited\" = '2024-03-15 00:00:00', "
                              "\"Deleted\" = 1 WHERE \"Title\" = 'Other'"),
              0);
    Model.UpdateSymbol("IBM");
    EXPECT_EQ(News(),
              (QList<QStringList>{
                  {"IBM", "Acme & Co. 'beats'", "2024-03-14 10:00:00", "1899-12-30 00:00:00", "0"},
                  {"IBM", "Other", "2024-03-14 10:00:00", "2024-03-15 00:00:00", "1"}}));
    EXPECT_EQ(Rows("SELECT \"Source\", \"PubDateString\" FROM \"News\" WHERE \"Id\" = 1"),
              (QList<QStringList>{{"Yahoo", "Thu, 14 Mar 2024 10:00:00 GMT"}}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"NewsImport\""), (QList<QStringList>{{"0"}}));
    EXPECT_EQ(Captions, (QStringList{"News Updating IBM", "News", "News Updating IBM", "News"}));
}

TEST_F(NewsFeed, StagedDuplicatesAllGoInAndAnotherSymbolsItemIsNew)
{
    Server.Put("IBM.xml", Feed({"Same", "Same"}));
    Server.Put("MSFT.xml", Feed({"Same"}));
    Model.UpdateSymbol("IBM");
    Model.UpdateSymbol("MSFT");
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"Title\" FROM \"News\" ORDER BY \"Id\""),
              (QList<QStringList>{{"IBM", "Same"}, {"IBM", "Same"}, {"MSFT", "Same"}}));
}

TEST_F(NewsFeed, ThePurgeDeletesOnlyItemsOlderThanTheRetention)
{
    Model.Retention = 7;
    Insert("six days", 6);
    Insert("seven days", 7);
    Insert("eight days", 8);
    ASSERT_EQ(Db().ExecuteSQL("UPDATE \"News\" SET \"Deleted\" = 1 WHERE \"Title\" = 'eight days'"),
              0);
    int lists = 0;
    QObject::connect(&Model, &NewsFeedModel::ListChanged, [&lists] { ++lists; });
    Model.PurgeOldNews();
    EXPECT_EQ(Rows("SELECT \"Title\" FROM \"News\" ORDER BY \"Id\""),
              (QList<QStringList>{{"six days"}, {"seven days"}}));
    EXPECT_EQ(lists, 1);
    // A retention never set keeps everything.
    Model.Retention = 0;
    Model.PurgeOldNews();
    EXPECT_EQ(Rows("SELECT \"Title\" FROM \"News\" ORDER BY \"Id\""),
              (QList<QStringList>{{"six days"}, {"seven days"}}));
    EXPECT_EQ(lists, 2);
}

// A new installation has never set the retention: the first headlines fetched are kept,
// however old.
TEST_F(NewsFeed, WithTheRetentionNeverSetTheHeadlinesFetchedAreKept)
{
    Model.Retention = 0;
    Server.Put("IBM.xml", Feed({"A", "B"}, "Mon, 4 Mar 2024 09:00:00 GMT"));
    Model.UpdateSymbol("IBM");
    EXPECT_EQ(Rows("SELECT \"Title\" FROM \"News\" ORDER BY \"Id\""),
              (QList<QStringList>{{"A"}, {"B"}}));
}

// An error page or random bytes in place of the feed: nothing is stored, and the message names
// the key of the address that was asked. A pass over every symbol ends there.
TEST_F(NewsFeed, AReplyThatIsNoFeedIsToldNamingTheServicesKey)
{
    const QString message = UnexpectedReply();
    Server.Put("IBM.xml", Feed({"A"}));
    using Content = korvale::testing::FixtureHttpServer::Content;
    for (const Content content : {Content::Html, Content::Garbage}) {
        Dialogs.Prompts.clear();
        Server.Answer.Send = content;
        Model.UpdateSymbol("IBM");
        EXPECT_EQ(Dialogs.Messages(), QStringList{message});
        EXPECT_EQ(Rows("SELECT \"Title\" FROM \"News\""), (QList<QStringList>{}));
    }
    FollowSymbols({"IBM", "MSFT"});
    Dialogs.Prompts.clear();
    Server.Requests.clear();
    Model.UpdateAll = true;
    Model.UpdateAllNews();
    EXPECT_EQ(Dialogs.Messages(), QStringList{message});
    EXPECT_EQ(Server.Requests.size(), 1);
    EXPECT_FALSE(Model.LastUpdate.isValid());

    // A feed without items is a feed.
    Dialogs.Prompts.clear();
    Server.Answer = {};
    Server.Put("IBM.xml",
               "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel></channel></rss>");
    Model.UpdateSymbol("IBM");
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(NewsFeed, APassOverEveryFollowedSymbolStopsAtAReplyThatDidNotCome)
{
    FollowSymbols({"IBM", "MSFT", "ORCL"});
    Server.Put("IBM.xml", Feed({"I"}));
    Server.Put("ORCL.xml", Feed({"O"}));
    Server.Generate = [](const korvale::testing::FixtureHttpServer::Request &r) {
        return r.Query.queryItemValue("s") == "MSFT" ? QByteArray("errorid:") : QByteArray();
    };
    Model.UpdateAll = true;
    Model.UpdateAllNews();
    EXPECT_EQ(Rows("SELECT \"Symbol\" FROM \"News\" ORDER BY \"Id\""),
              (QList<QStringList>{{"IBM"}, {"ORCL"}}));
    EXPECT_EQ(Model.LastUpdate, Model.Now());

    Model.LastUpdate = {};
    Server.Generate = {};
    Server.Answer.CutAfter = 2;
    Captions.clear();
    Model.UpdateAllNews();
    EXPECT_FALSE(Model.LastUpdate.isValid());
    EXPECT_EQ(Captions, QStringList{"News Updating IBM"});
}

TEST_F(NewsFeed, APassWithoutUpdateAllCoversTheChartsSymbolAndUpdateSymbolClearsIt)
{
    Server.Put("IBM.xml", Feed({"I"}));
    Model.UpdateAll = true;
    Model.UpdateSymbol("IBM");
    EXPECT_FALSE(Model.UpdateAll);
    EXPECT_FALSE(Model.LastUpdate.isValid());
    Server.Put("IBM.xml", Feed({"J"}));
    Model.UpdateAllNews();
    EXPECT_EQ(Rows("SELECT \"Title\" FROM \"News\" ORDER BY \"Id\""),
              (QList<QStringList>{{"I"}, {"J"}}));
    EXPECT_EQ(Model.LastUpdate, Model.Now());
}

TEST_F(NewsFeed, ATimedPassIsDueOnceTheIntervalHasPassed)
{
    Model.TimeInterval = 60;
    EXPECT_TRUE(Model.UpdateDue());
    Model.LastUpdate = Model.Now().addSecs(-3600);
    EXPECT_FALSE(Model.UpdateDue());
    Model.LastUpdate = Model.Now().addSecs(-3601);
    EXPECT_TRUE(Model.UpdateDue());
}

TEST_F(NewsFeed, AddNewsStoresValuesWithQuotesAndBreakoutItemsComeAgain)
{
    EXPECT_TRUE(
        Model.AddNews("3/14/2024 9:30:00 AM", "IBM", "It's \"big\"", "x'); DROP", "", "Me"));
    EXPECT_TRUE(Model.AddNews(QVariant(), "IBM", "No date"));
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"NewsImport\" (\"Symbol\", \"PubDate\", \"Title\", "
                                  "\"Source\") VALUES ('IBM', '2024-03-15 08:00:00', 'Broke', "
                                  "'Korvale')"),
                  0);
        EXPECT_TRUE(Model.ImportNews());
    }
    EXPECT_EQ(
        Rows("SELECT \"PubDate\", \"PubDateString\", \"Title\", \"Description\", \"Source\" "
             "FROM \"News\" ORDER BY \"Id\""),
        (QList<QStringList>{
            {"2024-03-14 09:30:00", "3/14/2024 9:30:00 AM", "It's \"big\"", "x'); DROP", "Me"},
            {"<null>", "<null>", "No date", "<null>", "<null>"},
            {"2024-03-15 08:00:00", "<null>", "Broke", "<null>", "Korvale"},
            {"2024-03-15 08:00:00", "<null>", "Broke", "<null>", "Korvale"}}));
}

// A headline with typographic characters, from a service that writes UTF-8 and from one that
// writes Windows-1252 and says so: both are stored with plain quotes and blanks.
TEST_F(NewsFeed, HeadlinesAreStoredWithoutTypographicCharactersInEitherEncoding)
{
    Server.Put("IBM.xml",
               DeclaredFeed("UTF-8", QByteArrayLiteral("IBM\xE2\x80\x99s chip "
                                                       "\xE2\x80\x94 S\xC3\xA3o Paulo")));
    Server.Put("MSFT.xml",
               DeclaredFeed("windows-1252", QByteArrayLiteral("\x93"
                                                              "Cloud\x94 \x96 caf\xE9")));
    Model.UpdateSymbol("IBM");
    Model.UpdateSymbol("MSFT");
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"Title\" FROM \"News\" ORDER BY \"Id\""),
              (QList<QStringList>{{"IBM", QString::fromUtf16(u"IBM's chip   S\u00E3o Paulo")},
                                  {"MSFT", QString::fromUtf16(u"'Cloud'   caf\u00E9")}}));
}

// Typographic characters that were misread as Windows-1252 before they reached the feed, in a
// reply that says it is UTF-8, are stored as plain quotes and blanks too.
TEST_F(NewsFeed, TypographicCharactersMisreadBeforeAUtf8ReplyAreRepaired)
{
    Server.Put("IBM.xml", DeclaredFeed("UTF-8", QString::fromUtf16(u"Acme\u00E2\u20AC\u2122s Q1 "
                                                                   u"\u00E2\u20AC\u201C up")
                                                    .toUtf8()));
    Model.UpdateSymbol("IBM");
    EXPECT_EQ(Rows("SELECT \"Title\" FROM \"News\""), QList<QStringList>{{"Acme's Q1   up"}});
}

// A reply is read in the encoding its declaration names, UTF-8 when it names none. A feed
// whose bytes that encoding cannot read, or whose encoding is not known, is refused with a
// message naming the encoding; what is no feed at all names the address's key. Nothing of a
// refused reply is stored.
TEST_F(NewsFeed, AReplyIsReadInItsDeclaredEncodingOrRefusedSayingWhy)
{
    Insert("Kept", 1);
    const QString notValid = "The reply of the news headline service is not valid text in %1, "
                             "the encoding it declares.  None of it was stored.";
    const QString notUtf8 = "The reply of the news headline service declares no encoding and is "
                            "not valid text in UTF-8, which it was read as.  None of it was "
                            "stored.";
    const QString unknown = "The reply of the news headline service declares the encoding %1, "
                            "which Korvale Didorovo can't read.  None of it was stored.";
    const struct
    {
        QByteArray reply;
        std::optional<QString> stored; // nothing: refused
        QString message;
    } cases[] = {
        {DeclaredFeed("UTF-8", "Caf\xC3\xA9 gains"), QString::fromUtf16(u"Caf\u00E9 gains"), {}},
        {DeclaredFeed("UTF-8", "Caf\xE9 gains"), std::nullopt, notValid.arg("UTF-8")},
        {DeclaredFeed(nullptr, "Caf\xC3\xA9 gains"), QString::fromUtf16(u"Caf\u00E9 gains"), {}},
        {DeclaredFeed(nullptr, "Caf\xE9 gains"), std::nullopt, notUtf8},
        {DeclaredFeed("Shift_JIS", "\x8A\x94\x89\xBF up"),
         QString::fromUtf16(u"\u682A\u4FA1 up"),
         {}},
        {DeclaredFeed("Shift_JIS", "Caf\xE9 gains"), std::nullopt, notValid.arg("Shift_JIS")},
        {DeclaredFeed("x-unknown-8", "Caf\xE9 gains"), std::nullopt, unknown.arg("x-unknown-8")},
        {DeclaredFeed("windows-1252", "Caf\xE9 gains"), QString::fromUtf16(u"Caf\u00E9 gains"), {}},
        // A feed with a byte order mark is read as UTF-8 past the mark.
        {"\xEF\xBB\xBF" + DeclaredFeed(nullptr, "Caf\xE9 gains"), std::nullopt, notUtf8},
        // Not news at all, in any encoding: an error page.
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><html><body>\x8A\xFD</body></html>",
         std::nullopt, UnexpectedReply()},
        {"<?xml version=\"1.0\" encoding=\"x-unknown-8\"?><html>Caf\xE9</html>", std::nullopt,
         UnexpectedReply()},
        {"<html><body>Caf\xE9 \xFF\xFE</body></html>", std::nullopt, UnexpectedReply()},
    };
    for (const auto &c : cases) {
        const std::string name = c.reply.toStdString();
        Dialogs.Prompts.clear();
        ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"News\" WHERE \"Title\" <> 'Kept'"), 0);
        const QList<QStringList> before = News();
        Server.Put("IBM.xml", c.reply);
        Model.UpdateSymbol("IBM");
        if (c.stored) {
            EXPECT_TRUE(Dialogs.Prompts.isEmpty()) << name;
            const QStringList added{"IBM", *c.stored, "2024-03-14 10:00:00", "1899-12-30 00:00:00",
                                    "0"};
            EXPECT_EQ(News(), before + QList<QStringList>{added}) << name;
        } else {
            EXPECT_EQ(Dialogs.Messages(), QStringList{c.message}) << name;
            EXPECT_EQ(News(), before) << name;
        }
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"NewsImport\""), (QList<QStringList>{{"0"}})) << name;
    }
}

// A pass over every followed symbol ends at a feed its encoding can't read, as at any refused
// reply: the symbols before it are stored, the pass is not complete.
TEST_F(NewsFeed, APassOverEveryFollowedSymbolStopsAtAFeedItsEncodingCantRead)
{
    FollowSymbols({"IBM", "MSFT", "ORCL"});
    Server.Put("IBM.xml", Feed({"I"}));
    Server.Put("MSFT.xml", DeclaredFeed("Shift_JIS", "\x8A\xFD"));
    Server.Put("ORCL.xml", Feed({"O"}));
    Model.UpdateAll = true;
    Model.UpdateAllNews();
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"The reply of the news headline service is not valid text in Shift_JIS, "
                          "the encoding it declares.  None of it was stored."});
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"Title\" FROM \"News\" ORDER BY \"Id\""),
              (QList<QStringList>{{"IBM", "I"}}));
    EXPECT_EQ(Server.Requests.size(), 2);
    EXPECT_FALSE(Model.LastUpdate.isValid());
}

class BusyNewsFeed : public korvale::testing::ShortBusyWait, public NewsFeed
{
};

// Another program holding the database's write lock past the wait: an update, an added item
// and an import of staged items each say once what was not stored, and the news (stored and
// staged) stay as they were, nothing purged; afterwards the same calls store.
TEST_F(BusyNewsFeed, NewsThatCanNotGetTheDatabaseIsNotStored)
{
    using korvale::testing::BusyMessage;
    Insert("old", 40);
    Server.Put("IBM.xml", Feed({"Fresh"}));
    int lists = 0;
    QObject::connect(&Model, &NewsFeedModel::ListChanged, [&lists] { ++lists; });
    {
        korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Model.UpdateSymbol("IBM");
        EXPECT_FALSE(Model.AddNews(QVariant(), "IBM", "Added"));
        EXPECT_FALSE(Model.ImportNews());
        EXPECT_EQ(Dialogs.Messages(),
                  (QStringList{BusyMessage("The news of IBM was not stored"),
                               BusyMessage("The news item Added was not added"),
                               BusyMessage("The staged news was not imported")}));
        EXPECT_EQ(Dialogs.Prompts.last().style, MsgBox::Exclamation);
        EXPECT_EQ(Rows("SELECT \"Title\" FROM \"News\""), (QList<QStringList>{{"old"}}));
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"NewsImport\""), (QList<QStringList>{{"0"}}));
        EXPECT_EQ(lists, 0);
        EXPECT_EQ(Captions, (QStringList{"News Updating IBM", "News"}));
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    Model.UpdateSymbol("IBM");
    EXPECT_TRUE(Model.AddNews(QVariant(), "IBM", "Added"));
    EXPECT_EQ(Rows("SELECT \"Title\" FROM \"News\" ORDER BY \"Id\""),
              (QList<QStringList>{{"Fresh"}, {"Added"}}));
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(Dialogs.Messages().size(), 3);
}

} // namespace
