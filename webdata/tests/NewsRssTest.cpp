/*
 * Checks how a news reply turns into items, from raw bytes to repaired text. DecodeNewsReply()
 * picks the encoding with the rules DeclaredNewsEncoding() is tested for and reports whether the
 * bytes could be read; ParseNewsRss() then scans the decoded text for closed items, with titles
 * and summaries cleaned as RepairNewsText() does and dates read as by ParseRfc822Date(). Most
 * tests are tables of input and expected result, run in a loop that prints the input on failure.
 * One test sends the same headline through decoding and parsing together.
 */
#include "webdata/NewsRss.h"
#include "platform/CodePage1252.h"

#include <gtest/gtest.h>
#include <optional>

using namespace korvale;

namespace {

// Wraps items in the smallest complete reply. The channel has a title of its own ahead of the
// items, so a parser that took the first title it met would fail these tests.
QString feed(const QString &items)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\">"
                          "<channel><title>Channel &amp; title</title>") +
           items + QStringLiteral("</channel></rss>");
}

// The texts are inserted as they are, so a caller writes entities and markup exactly as they
// should arrive. The link always holds an escaped ampersand, which lets a test see whether links
// are left alone.
QString item(const QString &title, const QString &description = QStringLiteral("Summary"),
             const QString &date = QStringLiteral("Fri, 15 Mar 2024 14:05:33 GMT"))
{
    return QStringLiteral("<item><title>") + title + QStringLiteral("</title><link>") +
           QStringLiteral("https://news.example/a?x=1&amp;y=2</link><description>") + description +
           QStringLiteral("</description><pubDate>") + date + QStringLiteral("</pubDate></item>");
}

TEST(NewsRss, AnItemIsReadWithTheRepairsAppliedToTitleAndSummaryOnly)
{
    const std::vector<NewsItem> items =
        ParseNewsRss(feed(item(QStringLiteral("Acme &amp; Co. &quot;beats&quot;"),
                               QStringLiteral("It&apos;s up <![CDATA[x]]> &lt;b&gt;"))),
                     QStringLiteral("ACME"));
    ASSERT_EQ(items.size(), 1u);
    const NewsItem &news = items[0];
    EXPECT_EQ(news.Symbol, "ACME");
    // Escaped double quotes come out as single ones. In the summary only the apostrophe changes:
    // the CDATA marks and the escaped angle brackets stay as plain text.
    EXPECT_EQ(news.Title, "Acme & Co. 'beats'");
    EXPECT_EQ(news.Description, "It's up <![CDATA[x]]> &lt;b&gt;");
    // The link keeps its &amp; because the repairs do not apply to it.
    EXPECT_EQ(news.Link, "https://news.example/a?x=1&amp;y=2");
    EXPECT_EQ(news.PubDateString, "Fri, 15 Mar 2024 14:05:33 GMT");
    EXPECT_EQ(news.PubDate, QDateTime(QDate(2024, 3, 15), QTime(14, 5, 33)));
    EXPECT_EQ(news.Source, "Yahoo");
}

// Order decides the outcome. "&amp;apos;" ends as "&apos;": had the ampersand been repaired first,
// the apostrophe repair would then have matched too. Likewise the misread apostrophe, three
// characters ending in a trademark sign, has to be replaced as a whole before a lone trademark
// sign becomes a blank, or its first two characters would be left behind.
TEST(NewsRss, TheRepairsRunOnceAndInOrder)
{
    const struct
    {
        QString text, repaired;
    } cases[] = {
        {QStringLiteral("&amp;apos;"), QStringLiteral("&apos;")},
        // The typographic characters as decoded.
        {QString::fromUtf16(u"It\u2019s"), QStringLiteral("It's")},
        {QString::fromUtf16(u"a\u2013b\u2014c"), QStringLiteral("a b c")},
        {QString::fromUtf16(u"Acme\u2122"), QStringLiteral("Acme ")},
        {QString::fromUtf16(u"\u201Chi\u201D"), QStringLiteral("'hi'")},
        {QString::fromUtf16(u"\u201CIt\u2019s\u201D \u2013 Acme\u2122"),
         QStringLiteral("'It's'   Acme ")},
        // Their UTF-8 read as Windows-1252, whatever encoding the reply declared: the text
        // may have been misread before it reached the feed.
        {QString::fromUtf16(u"It\u00E2\u20AC\u2122s"), QStringLiteral("It's")},
        {QString::fromUtf16(u"Acme\u00E2\u20AC\u2122s Q1 \u00E2\u20AC\u201C up"),
         QStringLiteral("Acme's Q1   up")},
        {QString::fromUtf16(u"a\u00E2\u20AC\u201Cb\u00E2\u20AC\u201Dc"), QStringLiteral("a b c")},
        {QString::fromUtf16(u"Acme\u00E2\u201E\u00A2"), QStringLiteral("Acme ")},
        {QString::fromUtf16(u"\u00E2\u20AC\u0153hi\u00E2\u20AC\u009D"), QStringLiteral("'hi'")},
        // The first byte of a two-byte character goes, wherever it stands; the no-break space
        // it came with stays.
        {QString::fromUtf16(u"a\u00C2\u00A0b"), QString::fromUtf16(u"a\u00A0b")},
        {QString::fromUtf16(u"C\u00C2MARA"), QStringLiteral("CMARA")},
        // The remainder of an en dash goes before the decoded left quotation mark it holds.
        {QString::fromUtf16(u"1\u20AC\u201C2"), QStringLiteral("1-2")},
        // Other characters stay.
        {QString::fromUtf16(u"S\u00E3o \u20AC5 \u2018x\u00A0\u00E2"),
         QString::fromUtf16(u"S\u00E3o \u20AC5 \u2018x\u00A0\u00E2")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RepairNewsText(c.text), c.repaired) << c.text.toStdString();
}

// The name comes back spelled as in the reply, with its case kept, and an empty result means that
// none was declared. Blanks and a UTF-8 byte order mark ahead of the declaration are passed over.
// A name must begin with a letter and end at the same kind of quote it started with, so "8bit" and
// a name opened with one quote and closed with the other give nothing.
TEST(NewsRss, TheReplysDeclarationNamesItsEncoding)
{
    const struct
    {
        QByteArray start;
        QString encoding;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss>", "UTF-8"},
        {"<?xml version='1.0' encoding='Windows-1252'?><rss>", "Windows-1252"},
        {"\n <?xml version=\"1.0\" encoding = \"iso-8859-1\" standalone=\"yes\"?>", "iso-8859-1"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", "Shift_JIS"},
        {"<?xml version=\"1.0\" encoding=\"windows-1251\"?>", "windows-1251"},
        {"<?xml version=\"1.0\"?><rss>", ""},
        {"<rss>", ""},
        {"", ""},
        // Only the declaration at the start counts.
        {"<?xml version=\"1.0\"?><rss encoding=\"windows-1252\">", ""},
        {"<rss><?xml version=\"1.0\" encoding=\"windows-1252\"?>", ""},
        // Only a name XML allows: nothing else of the reply is taken for one.
        {"<?xml version=\"1.0\" encoding=\"<b>x</b>\"?><rss>", ""},
        {"<?xml version=\"1.0\" encoding=\"8bit\"?><rss>", ""},
        {"<?xml version=\"1.0\" encoding=\"utf-8'?><rss>", ""},
        {"<?xml version=\"1.0\" encoding=\"x-Mac_Roman.2\"?><rss>", "x-Mac_Roman.2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DeclaredNewsEncoding(c.start), c.encoding) << c.start.toStdString();
}

// A reply is text in the encoding its declaration names, UTF-8 when it names none; bytes that
// encoding cannot read, or an encoding not known, are told apart, with the encoding.
TEST(NewsRss, AReplyIsDecodedByItsDeclaredEncodingOrNotAtAll)
{
    // %1 stands for the encoding's name. The two helpers below fill it in on a copy, because
    // replace() changes the array it is called on.
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"%1\"?>";
    const auto declared = [&declaration](const char *encoding, const QByteArray &rest) {
        return QByteArray(declaration).replace("%1", encoding) + rest;
    };
    // The expected text begins with the declaration too, since decoding keeps it in the result.
    const auto text = [&declaration](const char *encoding, const char16_t *rest) {
        return QString::fromLatin1(QByteArray(declaration).replace("%1", encoding)) +
               QString::fromUtf16(rest);
    };
    using D = DecodedNewsReply;
    const struct
    {
        QByteArray reply;
        // Unreadable bytes still yield text, with U+FFFD in their place: a reply cut after the
        // first byte of a two-byte character gives NotValid and "Caf" followed by that mark. An
        // unknown encoding is a separate outcome.
        D::Outcome result;
        QString encoding;
        // Tells a UTF-8 that the reply named from the UTF-8 assumed when it names nothing;
        // Encoding reads the same in both cases.
        bool declared;
        std::optional<QString> text; // nothing: not compared
    } cases[] = {
        {"<rss>S\xC3\xA3o \xC3\x82</rss>", D::Read, "UTF-8", false,
         QString::fromUtf16(u"<rss>S\u00E3o \u00C2</rss>")},
        {declared("UTF-8", "Caf\xC3\xA9"), D::Read, "UTF-8", true, text("UTF-8", u"Caf\u00E9")},
        {declared("UTF-8", "Caf\xE9 gains"), D::NotValid, "UTF-8", true,
         text("UTF-8", u"Caf\uFFFD gains")},
        {"<rss>Caf\xE9 gains</rss>", D::NotValid, "UTF-8", false,
         QString::fromUtf16(u"<rss>Caf\uFFFD gains</rss>")},
        // Cut inside a character.
        {declared("utf-8", "Caf\xC3"), D::NotValid, "utf-8", true, text("utf-8", u"Caf\uFFFD")},
        {declared("Shift_JIS", "\x8A\x94\x89\xBF up"), D::Read, "Shift_JIS", true,
         text("Shift_JIS", u"\u682A\u4FA1 up")},
        // What a converter of Qt's build leaves of bytes it can't read is its own.
        {declared("Shift_JIS", "\x8A\x94\xFD"), D::NotValid, "Shift_JIS", true, std::nullopt},
        // Read as Latin-1, only to see what it is.
        {declared("x-unknown-8", "Caf\xE9"), D::UnknownEncoding, "x-unknown-8", true,
         text("x-unknown-8", u"Caf\u00E9")},
        // Windows-1252 bytes, the five it leaves undefined as the control characters of their
        // code; ISO-8859-1 is read as Windows-1252 too.
        {declared("windows-1252", "\x80\x9D\xE9"), D::Read, "windows-1252", true,
         text("windows-1252", u"\u20AC\u009D\u00E9")},
        {declared("ISO-8859-1", "It\x92s"), D::Read, "ISO-8859-1", true,
         text("ISO-8859-1", u"It\u2019s")},
    };
    for (const auto &c : cases) {
        const DecodedNewsReply decoded = DecodeNewsReply(c.reply);
        EXPECT_EQ(decoded.Result, c.result) << c.reply.toStdString();
        EXPECT_EQ(decoded.Encoding, c.encoding) << c.reply.toStdString();
        EXPECT_EQ(decoded.Declared, c.declared) << c.reply.toStdString();
        // A case without an expected text checks the outcome and the encoding alone.
        if (c.text)
            EXPECT_EQ(decoded.Text, *c.text) << c.reply.toStdString();
    }
}

// The same headline arrives in UTF-8, in UTF-8 under a Windows-1252 declaration, misread as
// Windows-1252 before it reached a UTF-8 reply, and in Windows-1252 itself: each is stored with
// plain quotes and blanks.
TEST(NewsRss, TypographicCharactersAreRepairedInEveryEncodingOfTheReply)
{
    // The apostrophe, en dash, both double quotes and trademark sign as UTF-8, three bytes each.
    // The next array holds the same headline with one Windows-1252 byte for each of them.
    const QByteArray headline = QByteArrayLiteral("Acme\xE2\x80\x99s Q1 \xE2\x80\x93 "
                                                  "\xE2\x80\x9CStrong\xE2\x80\x9D\xE2\x84\xA2");
    const QByteArray windowsHeadline = QByteArrayLiteral("Acme\x92s Q1 \x96 \x93Strong\x94\x99");
    // The title is used as the summary too, so one reply tests the repairs in both places.
    const auto reply = [](const char *encoding, const QByteArray &title) {
        return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"") + encoding +
               QByteArrayLiteral("\"?><rss version=\"2.0\"><channel><item><title>") + title +
               QByteArrayLiteral("</title><description>") + title +
               QByteArrayLiteral("</description></item></channel></rss>");
    };
    // The second reply is UTF-8 bytes under a false declaration, so decoding turns each sign into
    // three wrong characters that the repairs must recognise. The closing quote's last byte, 9D,
    // is undefined in Windows-1252 and has to survive as the control character U+009D for its
    // repair to match. The third reply holds the same damage, done before the text was encoded as
    // UTF-8.
    const QByteArray replies[] = {
        reply("utf-8", headline),
        reply("windows-1252", headline),
        reply("utf-8", FromCodePage1252(headline).toUtf8()),
        reply("windows-1252", windowsHeadline),
        reply("ISO-8859-1", windowsHeadline),
    };
    for (const QByteArray &bytes : replies) {
        const DecodedNewsReply decoded = DecodeNewsReply(bytes);
        ASSERT_EQ(decoded.Result, DecodedNewsReply::Read) << bytes.toStdString();
        const std::vector<NewsItem> items = ParseNewsRss(decoded.Text, QStringLiteral("X"));
        ASSERT_EQ(items.size(), 1u) << bytes.toStdString();
        // The dash becomes a blank between the two already around it, hence three in a row, and
        // the trademark sign leaves one at the end. The text is not trimmed.
        EXPECT_EQ(items[0].Title, QStringLiteral("Acme's Q1   'Strong' ")) << bytes.toStdString();
        EXPECT_EQ(items[0].Description, items[0].Title);
    }
}

// The limit is exact: 250 characters pass unchanged, while 251 are cut to the first 250 with three
// dots added, 253 in total.
TEST(NewsRss, ASummaryOfMoreThan250CharactersIsCut)
{
    const QString whole(250, QLatin1Char('a'));
    const QString longer = whole + QLatin1Char('b');
    const std::vector<NewsItem> items =
        ParseNewsRss(feed(item(QStringLiteral("A"), whole) + item(QStringLiteral("B"), longer)),
                     QStringLiteral("X"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Description, whole);
    EXPECT_EQ(items[1].Description, whole + QStringLiteral("..."));
}

// The weekday and the seconds may be missing, and the two-digit year 24 is read as 2024. The zone
// is not applied: 10:30 EST stays 10:30. A day that does not exist, such as 31 February, gives an
// invalid date instead of rolling over into March.
TEST(NewsRss, PublicationDatesAreReadAsRfc822)
{
    const struct
    {
        const char *text;
        QDateTime read;
    } cases[] = {
        {"Tue, 5 Mar 2024 09:07:08 GMT", QDateTime(QDate(2024, 3, 5), QTime(9, 7, 8))},
        {"05 Mar 2024 23:59:59 +0000", QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59))},
        {"Wed, 06 Mar 24 10:30 EST", QDateTime(QDate(2024, 3, 6), QTime(10, 30))},
        {"Tue, 31 Feb 2024 09:07:08 GMT", QDateTime()},
        {"yesterday", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseRfc822Date(QString::fromLatin1(c.text)), c.read) << c.text;
}

// The first item lacks a link and a summary, the second a date. Missing elements give empty
// strings, and nothing carries over from one item to the next. The unreadable "soon" is kept as
// text beside an invalid PubDate, so the item is not lost.
TEST(NewsRss, AnItemWithoutAnElementLeavesItEmptyAndAnUnreadableDateStillGivesTheItem)
{
    const QString reply = feed(
        QStringLiteral("<item><title></title><pubDate>soon</pubDate></item>"
                       "<item><title>B</title><link>l</link><description>d</description></item>"));
    const std::vector<NewsItem> items = ParseNewsRss(reply, QStringLiteral("X"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Title, "");
    EXPECT_EQ(items[0].Link, "");
    EXPECT_EQ(items[0].PubDateString, "soon");
    EXPECT_FALSE(items[0].PubDate.isValid());
    EXPECT_EQ(items[1].Title, "B");
    EXPECT_EQ(items[1].PubDateString, "");
}

// An item counts once its closing tag has been read; whatever stops the scan later does not take
// it back. Cutting 10 characters off the end reaches only the closing tags of the channel, so A
// stays. The next case keeps 46 characters of the second item and ends inside its link, so B is
// dropped. When an item opens inside the unclosed B, the scan ends there and C is not read either.
TEST(NewsRss, RepliesWithoutItemsOrCutShortEndTheScanWithTheClosedItems)
{
    const QString first = item(QStringLiteral("A"));
    const struct
    {
        QString reply;
        size_t items;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("Error 12"), 0},
        {feed(QString()), 0},
        {QStringLiteral("<html><body>errorid: 7 &nbsp;</body></html>"), 0},
        {feed(first).left(feed(first).size() - 10), 1},
        {feed(first + item(QStringLiteral("B"))).left(feed(first).size() + 30), 1},
        // An item opened before the last one was closed.
        {feed(first + QStringLiteral("<item><title>B</title>") + item(QStringLiteral("C"))), 1},
        // Undeclared entities and bare ampersands do not stop the reader.
        {feed(item(QStringLiteral("Q&amp;A &nbsp; R&D")) + first), 2},
    };
    for (const auto &c : cases) {
        const std::vector<NewsItem> items = ParseNewsRss(c.reply, QStringLiteral("X"));
        ASSERT_EQ(items.size(), c.items) << c.reply.toStdString();
        // back() needs an element. A is the last item in each case that has any; in the final case
        // it follows another item, which shows that the scan got past the stray ampersands.
        if (!items.empty()) {
            EXPECT_EQ(items.back().Title, "A");
        }
    }
    // The escaped ampersand is repaired, while the undeclared &nbsp; and the bare & pass through
    // as written.
    EXPECT_EQ(ParseNewsRss(feed(item(QStringLiteral("Q&amp;A &nbsp; R&D"))), {})[0].Title,
              "Q&A &nbsp; R&D");
}

TEST(NewsRss, CarriageReturnsInTheReplyKeepTheTextsWhole)
{
    QString reply = feed(item(QStringLiteral("Line one\r\nline two")));
    // Puts line breaks on both sides of the opening tag as well, where they must not keep the item
    // from being found.
    reply.replace(QStringLiteral("<item>"), QStringLiteral("\r\n<item>\r\n"));
    const std::vector<NewsItem> items = ParseNewsRss(reply, QStringLiteral("X"));
    ASSERT_EQ(items.size(), 1u);
    // The break inside the title keeps its carriage return, which an XML reader would normally
    // reduce to a single line feed.
    EXPECT_EQ(items[0].Title, "Line one\r\nline two");
    EXPECT_EQ(items[0].Description, "Summary");
}

} // namespace
