#pragma once

#include "annotations/NewsStore.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace korvale {

// The character repairs of a headline's title and summary: the entities &apos;, &amp; and
// &quot; (the last one becomes a single quote), then the typographic characters that arrive
// as UTF-8 read as Windows-1252 text. Each step runs once over the whole text, in order.
QString RepairNewsText(QString text);

// A summary as stored: whole up to 250 characters, else its first 250 and "...".
QString ShortenedDescription(const QString &text);

// An RFC 822 date ("Tue, 5 Mar 2024 14:05:33 GMT"): day name optional, one- or two-digit
// day, two- or four-digit year, seconds optional. The wall-clock time as written; the zone is
// not applied. Invalid when the text is not such a date.
QDateTime ParseRfc822Date(const QString &text);

// The items of a reply of the headline service, in reply order, for `symbol`, Source
// "Yahoo". The XML structure is read by an XML reader; each element's text is taken as it
// stands in the reply, then title and summary get RepairNewsText (an empty one is left
// alone), so entities and character data sections the repairs do not touch stay as received.
// An element an item lacks is empty. A reply cut short, or an item opened before the last
// one was closed, ends the scan: the items closed before it are kept.
std::vector<NewsItem> ParseNewsRss(const QString &reply, const QString &symbol);

} // namespace korvale
