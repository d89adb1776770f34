#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace korvale {

class FollowList;
class SyncHttp;

// The path of a symbol's page at the earnings-date service: "research/earncal/i/ibm.html"
// for "ibm" (the first character's case kept; characters that would change the address are
// escaped).
QString EarningsPagePath(const QString &symbol);

// What a symbol's page says: the text after "Earnings Calendar for" up to the next "<", read
// as a date. A page without the marker says nothing (Found false); a text that is not a date,
// or a date more than 90 days before `today`, gives no date (Found, Date null).
struct EarningsPageDate
{
    bool Found = false;
    QDate Date;
};
EarningsPageDate ReadEarningsPage(const QString &page, const QDate &today);

// Asks the earnings-date service for the page of every followed symbol, in the list's order,
// and stores what each page says on the follow item (saved at once): its date, or no date; a
// page that did not come or lacks the marker leaves the item as it was. `progress` is told
// each symbol before its page is read; `stored` each symbol whose date was set or cleared. A
// cancelled request (No to the time-out question) ends it, and so does a date that could not
// be stored (one message says why; the item keeps its date).
void UpdateEarningsDates(
    SyncHttp &inet, FollowList &list, const QDate &today,
    const std::function<void(const QString &symbol)> &progress,
    const std::function<void(const QString &symbol, const QDate &date)> &stored);

} // namespace korvale
