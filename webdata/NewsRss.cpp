#include "webdata/NewsRss.h"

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

QString RepairNewsText(QString text)
{
    // The search texts of the typographic repairs as code points: UTF-8 bytes read as
    // Windows-1252 characters.
    static const std::array<std::pair<QString, QString>, 11> repairs{{
        {QStringLiteral("&apos;"), QStringLiteral("'")},
        {QStringLiteral("&amp;"), QStringLiteral("&")},
        {QStringLiteral("&quot;"), QStringLiteral("'")},
        {QString::fromUtf16(u"\u00E2\u20AC\u2122"), QStringLiteral("'")},
        {QString::fromUtf16(u"\u00C2"), QString()},
        {QString::fromUtf16(u"\u00E2\u20AC\u201C"), QStringLiteral(" ")},
        {QString::fromUtf16(u"\u00E2\u20AC\u201D"), QStringLiteral(" ")},
        {QString::fromUtf16(u"\u00E2\u201E\u00A2"), QStringLiteral(" ")},
        {QString::fromUtf16(u"\u00E2\u20AC\u0153"), QStringLiteral("'")},
        {QString::fromUtf16(u"\u00E2\u20AC\u009D"), QStringLiteral("'")},
        {QString::fromUtf16(u"\u20AC\u201C"), QStringLiteral("-")},
    }};
    for (const auto &[search, replacement] : repairs)
        text.replace(search, replacement);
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
