#include "webdata/NewsRss.h"

#include "platform/CodePage1252.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <array>

namespace korvale {

namespace {

const QString Yahoo = QStringLiteral("Yahoo");

// The reply as the XML reader sees it: every "&" and every character XML does not allow
// becomes a blank of the same length, so the service's undeclared entities and bare
// ampersands do not stop the reader, and its offsets stay those of the reply.
QString readerCopy(const QString &reply)
{
    QString copy = reply;
    for (QChar &c : copy) {
        const char16_t u = c.unicode();
        if (u == u'&' || (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE ||
            u == 0xFFFF)
            c = QLatin1Char(' ');
    }
    return copy;
}

// The elements of an item the parser takes, in NewsItem's order.
enum Field
{
    Title,
    Link,
    Description,
    PubDate,
    FieldCount
};

int fieldOf(QStringView name)
{
    static const std::array<QString, FieldCount> names{
        QStringLiteral("title"), QStringLiteral("link"), QStringLiteral("description"),
        QStringLiteral("pubDate")};
    for (int i = 0; i < FieldCount; ++i)
        if (name == names[size_t(i)])
            return i;
    return -1;
}

NewsItem makeItem(const std::array<QString, FieldCount> &raw, const QString &symbol)
{
    NewsItem item;
    item.Symbol = symbol;
    item.Title = raw[Title].isEmpty() ? QString() : RepairNewsText(raw[Title]);
    item.Link = raw[Link];
    const QString description =
        raw[Description].isEmpty() ? QString() : RepairNewsText(raw[Description]);
    item.Description = ShortenedDescription(description);
    item.PubDateString = raw[PubDate];
    item.PubDate = ParseRfc822Date(raw[PubDate]);
    item.Source = Yahoo;
    return item;
}

int monthOf(QStringView name)
{
    static const std::array<const char *, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i)
        if (name.compare(QLatin1String(months[size_t(i)]), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

} // namespace

QString DeclaredNewsEncoding(const QByteArray &reply)
{
    constexpr qsizetype DeclarationRoom = 256;
    static const QRegularExpression declaration(
        QStringLiteral(R"(^(?:\x{EF}\x{BB}\x{BF})?\s*<\?xml\s[^?]*\bencoding\s*=\s*)"
                       R"((["'])([A-Za-z][A-Za-z0-9._-]*)\1)"));
    return declaration.match(QString::fromLatin1(reply.left(DeclarationRoom))).captured(2);
}

DecodedNewsReply DecodeNewsReply(const QByteArray &reply)
{
    DecodedNewsReply decoded;
    const QString name = DeclaredNewsEncoding(reply);
    decoded.Declared = !name.isEmpty();
    decoded.Encoding = decoded.Declared ? name : QStringLiteral("UTF-8");
    // Windows-1252 defines every byte and needs no converter of Qt's.
    for (const QLatin1String windows : {QLatin1String("windows-1252"), QLatin1String("iso-8859-1")})
        if (name.compare(windows, Qt::CaseInsensitive) == 0) {
            decoded.Text = FromCodePage1252(reply);
            return decoded;
        }
    // Stateless: a character cut short at the end of the reply is an error too.
    QStringDecoder decoder(decoded.Encoding.toLatin1().constData(),
                           QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) {
        decoded.Result = DecodedNewsReply::UnknownEncoding;
        decoded.Text = QString::fromLatin1(reply);
        return decoded;
    }
    decoded.Text = decoder.decode(reply);
    if (decoder.hasError())
        decoded.Result = DecodedNewsReply::NotValid;
    return decoded;
}

QString RepairNewsText(QString text)
{
    struct Repair
    {
        QString misread;   // the character's UTF-8 read as Windows-1252
        QString character; // the character as decoded; empty for none
        QString replacement;
    };
    static const std::array<std::pair<QString, QString>, 3> entities{{
        {QStringLiteral("&apos;"), QStringLiteral("'")},
        {QStringLiteral("&amp;"), QStringLiteral("&")},
        {QStringLiteral("&quot;"), QStringLiteral("'")},
    }};
    static const std::array<Repair, 8> typographic{{
        {QString::fromUtf16(u"\u00E2\u20AC\u2122"), QString::fromUtf16(u"\u2019"),
         QStringLiteral("'")}, // right single quotation mark
        // The first byte of a two-byte character such as the no-break space, which stays.
        {QString::fromUtf16(u"\u00C2"), QString(), QString()},
        {QString::fromUtf16(u"\u00E2\u20AC\u201C"), QString::fromUtf16(u"\u2013"),
         QStringLiteral(" ")}, // en dash
        {QString::fromUtf16(u"\u00E2\u20AC\u201D"), QString::fromUtf16(u"\u2014"),
         QStringLiteral(" ")}, // em dash
        {QString::fromUtf16(u"\u00E2\u201E\u00A2"), QString::fromUtf16(u"\u2122"),
         QStringLiteral(" ")}, // trade mark sign
        {QString::fromUtf16(u"\u00E2\u20AC\u0153"), QString::fromUtf16(u"\u201C"),
         QStringLiteral("'")}, // left double quotation mark
        {QString::fromUtf16(u"\u00E2\u20AC\u009D"), QString::fromUtf16(u"\u201D"),
         QStringLiteral("'")}, // right double quotation mark
        // The remainder of a misread en dash.
        {QString::fromUtf16(u"\u20AC\u201C"), QString(), QStringLiteral("-")},
    }};
    for (const auto &[search, replacement] : entities)
        text.replace(search, replacement);
    // Every misread form goes before any decoded character is replaced: the misread forms hold
    // some of those characters (U+2122, U+201C).
    for (const Repair &repair : typographic)
        text.replace(repair.misread, repair.replacement);
    for (const Repair &repair : typographic)
        if (!repair.character.isEmpty())
            text.replace(repair.character, repair.replacement);
    return text;
}

QString ShortenedDescription(const QString &text)
{
    constexpr int Kept = 250;
    return text.size() > Kept ? text.left(Kept) + QStringLiteral("...") : text;
}

QDateTime ParseRfc822Date(const QString &text)
{
    QString rest = text.trimmed();
    // The day name, when there is one, ends with a comma.
    if (const qsizetype comma = rest.indexOf(QLatin1Char(',')); comma >= 0)
        rest = rest.mid(comma + 1);
    const QStringList parts = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 4)
        return {};
    bool dayOk = false, yearOk = false;
    const int day = parts[0].toInt(&dayOk);
    const int month = monthOf(parts[1]);
    int year = parts[2].toInt(&yearOk);
    if (!dayOk || !yearOk || month == 0 || parts[0].size() > 2 ||
        (parts[2].size() != 2 && parts[2].size() != 4))
        return {};
    if (parts[2].size() == 2)
        year += year < 50 ? 2000 : 1900;
    const QStringList clock = parts[3].split(QLatin1Char(':'));
    if (clock.size() < 2 || clock.size() > 3)
        return {};
    int hms[3] = {0, 0, 0};
    for (qsizetype i = 0; i < clock.size(); ++i) {
        bool ok = false;
        hms[i] = clock[i].toInt(&ok);
        if (!ok || clock[i].size() != 2)
            return {};
    }
    const QDate date(year, month, day);
    const QTime time(hms[0], hms[1], hms[2]);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

std::vector<NewsItem> ParseNewsRss(const QString &reply, const QString &symbol)
{
    std::vector<NewsItem> items;
    QXmlStreamReader reader(readerCopy(reply));
    bool inItem = false;
    int depth = 0;
    std::array<QString, FieldCount> raw;
    std::array<bool, FieldCount> seen{};
    int capturing = -1; // the field whose text is being read
    int captureDepth = 0;
    qint64 captureStart = 0;
    while (true) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
            break;
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView name = reader.qualifiedName();
            if (name == QLatin1String("item")) {
                if (inItem)
                    break; // the last item was never closed
                inItem = true;
                raw = {};
                seen = {};
                capturing = -1;
                continue;
            }
            const int field = inItem && capturing < 0 ? fieldOf(name) : -1;
            if (field >= 0 && !seen[size_t(field)]) {
                capturing = field;
                captureDepth = depth;
                captureStart = reader.characterOffset();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (capturing >= 0 && depth == captureDepth) {
                // The end tag is the last "<" before the reader's position.
                const qint64 end =
                    reply.lastIndexOf(QLatin1Char('<'), reader.characterOffset() - 1);
                if (end > captureStart)
                    raw[size_t(capturing)] = reply.mid(captureStart, end - captureStart);
                seen[size_t(capturing)] = true;
                capturing = -1;
            } else if (inItem && reader.qualifiedName() == QLatin1String("item")) {
                inItem = false;
                items.push_back(makeItem(raw, symbol));
            }
            --depth;
        }
    }
    return items;
}

} // namespace korvale
