/*
 * Takes news items through two tables: they are staged in NewsImport, and a merge copies the new
 * ones to News and empties the staging table. Times are written in one fixed format with the year
 * first, so their text order is also their time order. Whether an item was read is told by its
 * LastVisited text alone, which ReadNews compares with the unread stamp both in the query and for
 * each row.
 */
#include "annotations/NewsStore.h"

#include "core/DBConnection.h"
#include "core/StoredRow.h"
#include "platform/VB.h"

#include <QSqlQuery>

namespace korvale {

namespace {

const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QDateTime readTime(const QVariant &value)
{
    if (value.isNull())
        return {};
    // Only the 19 characters the format covers are parsed, since any text after them would make
    // the reading fail: 2024-03-15 14:05:00.000 reads as 14:05:00.
    return QDateTime::fromString(value.toString().left(19), TimeFormat);
}

bool stage(DBConnection &db, const NewsItem &item)
{
    return db.ExecuteSQL(QStringLiteral("INSERT INTO \"NewsImport\" (\"Symbol\", \"PubDate\", "
                                        "\"PubDateString\", \"Title\", \"Description\", \"Link\", "
                                        "\"Source\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {item.Symbol, StoredNewsTime(item.PubDate), item.PubDateString, item.Title,
                          item.Description, item.Link, item.Source}) == 0;
}

} // namespace

QVariant StoredNewsTime(const QDateTime &value)
{
    return value.isValid() ? QVariant(value.toString(TimeFormat)) : QVariant();
}

// Must give the same text as the default of LastVisited in NewsTables, 1899-12-30 00:00:00. The
// merge doesn't name that column, so new rows start with the default and count as unread.
QString UnreadStamp()
{
    return QDateTime(vb::ZeroDate(), QTime(0, 0)).toString(TimeFormat);
}

bool StageNews(DBConnection &db, const std::vector<NewsItem> &items)
{
    // The delete and the inserts stand or fall together: when one insert fails, the rows staged
    // earlier are still there.
    DBConnection::Transaction transaction(db);
    if (db.ExecuteSQL(QStringLiteral("DELETE FROM \"NewsImport\"")) != 0)
        return false;
    for (const NewsItem &item : items)
        if (!stage(db, item))
            return false;
    return transaction.Commit();
}

bool MergeStagedNews(DBConnection &db)
{
    DBConnection::Transaction transaction(db);
    // The left join leaves n.Id NULL for a staged row without a match in News, and the WHERE keeps
    // just those. A NULL in one of the three compared columns equals nothing, so such a row counts
    // as new.
    const long inserted = db.ExecuteSQL(QStringLiteral(
        "INSERT INTO \"News\" (\"Symbol\", \"PubDate\", \"PubDateString\", \"Title\", "
        "\"Description\", \"Link\", \"Source\", \"Type\") "
        "SELECT s.\"Symbol\", s.\"PubDate\", s.\"PubDateString\", s.\"Title\", "
        "s.\"Description\", s.\"Link\", s.\"Source\", s.\"Type\" FROM \"NewsImport\" s "
        "LEFT JOIN \"News\" n ON s.\"Title\" = n.\"Title\" "
        "AND s.\"PubDateString\" = n.\"PubDateString\" AND s.\"Symbol\" = n.\"Symbol\" "
        "WHERE n.\"Id\" IS NULL"));
    // The staging table is emptied only after the copy and in the same transaction, so a failed
    // delete can't leave the rows in both tables.
    if (inserted != 0 || db.ExecuteSQL(QStringLiteral("DELETE FROM \"NewsImport\"")) != 0)
        return false;
    return transaction.Commit();
}

bool AddNewsItem(DBConnection &db, const QVariant &date, const QString &symbol,
                 const QString &title, const QString &description, const QString &link,
                 const QString &source)
{
    NewsItem item{symbol, {}, vb::CStr(date), title, description, link, source};
    // A date value is taken as it is, anything else is parsed from its text. A text that doesn't
    // parse leaves PubDate invalid: the item is still stored, with a NULL PubDate and its original
    // text.
    if (date.typeId() == QMetaType::QDateTime || date.typeId() == QMetaType::QDate)
        item.PubDate = date.toDateTime();
    else if (const auto read = vb::ParseDate(item.PubDateString))
        item.PubDate = *read;
    // Staged and merged together: a merge that fails leaves nothing staged behind.
    DBConnection::Transaction transaction(db);
    // Unlike StageNews, this doesn't empty NewsImport first, so rows already waiting there are
    // merged along with the new one.
    return stage(db, item) && MergeStagedNews(db) && transaction.Commit();
}

bool PurgeNewsBefore(DBConnection &db, const QDate &cutOff)
{
    // With a cut-off of 2024-03-15, an item of 2024-03-14 23:59:59 goes and one of 2024-03-15
    // 00:00:00 stays. Items with a NULL PubDate stay too, as the comparison is not true for them.
    return db.ExecuteSQL(QStringLiteral("DELETE FROM \"News\" WHERE \"PubDate\" < ?"),
                         {StoredNewsTime(QDateTime(cutOff, QTime(0, 0)))}) == 0;
}

std::vector<NewsRow> ReadNews(DBConnection &db, const NewsFilter &filter)
{
    QString sql = QStringLiteral("SELECT \"Id\", \"Symbol\", \"PubDate\", \"Title\", "
                                 "\"Description\", \"Link\", \"LastVisited\", \"Source\" "
                                 "FROM \"News\" WHERE \"Deleted\" = ?");
    // The question marks are filled by position, so each condition must add its parameter in the
    // same step as its text.
    SqlParams params{filter.Deleted ? 1 : 0};
    if (filter.UnreadOnly) {
        sql += QStringLiteral(" AND \"LastVisited\" = ?");
        params << UnreadStamp();
    }
    if (!filter.Symbol.isEmpty()) {
        sql += QStringLiteral(" AND \"Symbol\" = ?");
        params << filter.Symbol;
    }
    if (filter.SortBy == 0)
        sql += QStringLiteral(" ORDER BY \"PubDate\" DESC");
    else if (filter.SortBy == 1)
        sql += QStringLiteral(" ORDER BY \"Symbol\" ASC");
    std::vector<NewsRow> rows;
    std::optional<QSqlQuery> query = db.GetRecordset(sql, params);
    // A failed query gives an empty list, just as a filter that nothing passes.
    if (!query)
        return rows;
    const QString unread = UnreadStamp();
    const StoredRow stored(*query);
    while (query->next()) {
        NewsRow row;
        row.Id = stored["Id"].toLongLong();
        row.Symbol = stored["Symbol"].toString();
        row.PubDate = readTime(stored["PubDate"]);
        row.Title = stored["Title"].toString();
        row.Description = stored["Description"].toString();
        row.Link = stored["Link"].toString();
        row.LastVisitedText = stored["LastVisited"].toString();
        row.Source = stored["Source"].toString();
        row.Unread = row.LastVisitedText == unread;
        rows.push_back(std::move(row));
    }
    return rows;
}

bool MarkNewsRead(DBConnection &db, qint64 id, const QDate &day)
{
    return db.ExecuteSQL(QStringLiteral("UPDATE \"News\" SET \"LastVisited\" = ? WHERE \"Id\" = ?"),
                         {StoredNewsTime(QDateTime(day, QTime(0, 0))), id}) == 0;
}

bool SetNewsDeleted(DBConnection &db, qint64 id, bool deleted)
{
    return db.ExecuteSQL(QStringLiteral("UPDATE \"News\" SET \"Deleted\" = ? WHERE \"Id\" = ?"),
                         {deleted ? 1 : 0, id}) == 0;
}

} // namespace korvale

namespace korvale {

QString NewsListDate(const QDateTime &pubDate)
{
    // GMT is only appended, nothing is converted: 14:05 stays 14:05.
    return pubDate.isValid()
               ? pubDate.toString(QStringLiteral("MM/dd/yyyy HH:mm")) + QStringLiteral(" GMT")
               : QString();
}

QString NewsClipboardText(const QString &dateText, const QString &title, const QString &summary,
                          const QString &link)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = dateText + QStringLiteral("  ") + title + crlf;
    // Each part brings its own blank line before it, so a missing summary or link leaves no gap.
    // The text ends with a blank line either way.
    if (!summary.isEmpty())
        text += crlf + summary + crlf;
    if (!link.isEmpty())
        text += crlf + link + crlf;
    return text + crlf;
}

} // namespace korvale
