#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

namespace korvale {

class DBConnection;

// One news item as a writer stages it in table NewsImport.
struct NewsItem
{
    QString Symbol;
    QDateTime PubDate; // invalid when the publication text is not a date
    QString PubDateString;
    QString Title;
    QString Description;
    QString Link;
    QString Source;
};

// Table News and its staging table NewsImport (annotations/NewsTables.h). Every writer stages
// its items in NewsImport; MergeStagedNews moves them into News.

// How a date-time column stores `value`: "yyyy-MM-dd HH:mm:ss", NULL when invalid.
QVariant StoredNewsTime(const QDateTime &value);
// The zero date-time, stored: an item not read yet.
QString UnreadStamp();

// Replaces the staged rows by `items`, in one transaction; false when it failed.
bool StageNews(DBConnection &db, const std::vector<NewsItem> &items);
// Moves the staged rows into News, leaving out those whose Symbol, Title and PubDateString
// News holds already (the rows kept there keep their read and deleted state), then empties
// NewsImport; one transaction. Staged rows that repeat each other all go in.
bool MergeStagedNews(DBConnection &db);
// Stages one item and merges it. `date` is a date or a date text: its text goes into
// PubDateString, the date it reads as into PubDate. False when it could not be stored.
bool AddNewsItem(DBConnection &db, const QVariant &date, const QString &symbol,
                 const QString &title, const QString &description, const QString &link,
                 const QString &source);
// Deletes the items published before `cutOff` (midnight), deleted and visible alike.
bool PurgeNewsBefore(DBConnection &db, const QDate &cutOff);

// The rows the news list shows.
struct NewsFilter
{
    bool Deleted = false;    // the deleted items instead of the others
    bool UnreadOnly = false; // only items not read yet
    QString Symbol;          // only this symbol's items; every symbol's when empty
    int SortBy = 0;          // 0 newest first, 1 by symbol, anything else unordered
};

struct NewsRow
{
    qint64 Id = 0;
    QString Symbol;
    QDateTime PubDate;
    QString Title;
    QString Description;
    QString Link;
    QString LastVisitedText; // as stored
    QString Source;
    bool Unread = true;
};

// The rows of News that pass `filter`, in its order.
std::vector<NewsRow> ReadNews(DBConnection &db, const NewsFilter &filter);
// Marks an item read on `day`; false when the statement failed.
bool MarkNewsRead(DBConnection &db, qint64 id, const QDate &day);
// Deletes an item from the list, or restores it.
bool SetNewsDeleted(DBConnection &db, qint64 id, bool deleted);

} // namespace korvale

namespace korvale {

// The "PubDate" column of the news list: "03/15/2024 14:05 GMT"; empty for no date.
QString NewsListDate(const QDateTime &pubDate);
// What Copy puts on the clipboard for one item: the date text, two blanks, the title, CR LF;
// then the summary and the link, each between CR LFs, when they are there; a last CR LF.
QString NewsClipboardText(const QString &dateText, const QString &title, const QString &summary,
                          const QString &link);

} // namespace korvale
