#pragma once

#include "annotations/NewsStore.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace korvale {

// The name of the encoding that a reply's XML declaration gives, as written there; empty when
// the reply does not begin with a declaration that names one. The declaration stands at the
// start (after a UTF-8 byte order mark, if any) in ASCII, and a name is what XML allows: a
// letter, then letters, digits, ".", "_" and "-".
QString DeclaredNewsEncoding(const QByteArray &reply);

// How a reply's bytes read as text (DecodeNewsReply).
struct DecodedNewsReply
{
    enum Outcome
    {
        Read,            // valid text in its encoding
        NotValid,        // bytes that its encoding cannot read
        UnknownEncoding, // an encoding Qt's converters do not know
    };
    Outcome Result = Read;
    // The encoding the bytes were read in: as the declaration names it, "UTF-8" when it names
    // none (Declared false).
    QString Encoding;
    bool Declared = false;
    // The text. A reply that did not read gives as much as shows what it is (bytes not valid
    // replaced or left out, as the converter does; the bytes as Latin-1 in an encoding not
    // known), never text to store.
    QString Text;
};

// A reply's bytes as text, decoded by the encoding its declaration names, UTF-8 (XML's
// default) when it names none; a reply that names ISO-8859-1 is read as Windows-1252, which
// such replies stand for. Qt's converters read the other encodings.
DecodedNewsReply DecodeNewsReply(const QByteArray &reply);

// The character repairs of a headline's title and summary, each step once over the whole
// text, in this order: the entities &apos;, &amp; and &quot; (the last one becomes a single
// quote); the typographic characters that were sent as UTF-8 and read as Windows-1252 on
// their way, as two or three characters (U+00E2 U+20AC U+2122 for a right single quotation
// mark), and the lone first byte U+00C2 of such a character; then the typographic characters
// themselves: the single and double quotation marks become "'", the en and em dashes and the
// trade mark sign a blank. Feeds carry misread text whatever their own encoding, so every
// step applies to every reply.
QString RepairNewsText(QString text);

// A summary as stored: whole up to 250 characters, else its first 250 and "...".
QString ShortenedDescription(const QString &text);

// An RFC 822 date ("Tue, 5 Mar 2024 14:05:33 GMT"): day name optional, one- or two-digit
// day, two- or four-digit year, seconds optional. The wall-clock time as written; the zone is
// not applied. Invalid when the text is not such a date.
QDateTime ParseRfc822Date(const QString &text);

// The items of a reply of the headline service, in reply order, for `symbol`, Source
// "Yahoo". The XML structure is read by an XML reader; each element's text is taken as it
// stands in the reply, then title and summary get RepairNewsText (an empty one is left alone),
// so entities and character data sections the repairs do not touch stay as received. An
// element an item lacks is empty. A reply cut short, or an item opened before the last one was
// closed, ends the scan: the items closed before it are kept.
std::vector<NewsItem> ParseNewsRss(const QString &reply, const QString &symbol);

} // namespace korvale
