/*
 * Reads a quote reply line by line into IntradayQuote values and writes such quotes to the
 * database. ParseIntradayQuotes gives each line to a fresh LineReader, which fills a quote, passes
 * the line over or refuses it with a reason. StoreIntradayQuotes works apart from the parser:
 * inside one transaction it replaces the price rows and changes the followed symbols in memory,
 * with an undo registered before each such change.
 */
#include "webdata/IntradayQuotes.h"

#include "annotations/FollowList.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/VisibleText.h"
#include "market/Symbol.h"
#include "webdata/ReplyText.h"

#include <algorithm>
#include <optional>

namespace korvale {

namespace {

constexpr int FieldCount = 11;

// The values index LineReader's m_fields, so their order is the reply's and FieldCount must grow
// with them.
enum Field
{
    SymbolField,
    DateField,
    TimeField,
    OpenField,
    HighField,
    LowField,
    LastField,
    VolumeField,
    ChangeField,
    PreviousCloseField,
    ChangePercentField,
};

// Takes off one pair of quotes at most and returns a view of the same bytes. The size test keeps a
// lone quote, which both starts and ends its field, from being cut to a negative length.
QByteArrayView unquoted(QByteArrayView field)
{
    for (const char quote : {'"', '\''})
        if (field.size() >= 2 && field.startsWith(quote) && field.endsWith(quote))
            return field.sliced(1, field.size() - 2);
    return field;
}

bool notKnown(QByteArrayView field)
{
    return field == "N/A";
}

// What became of one line.
enum class LineResult
{
    Quote,
    Skipped,
    Refused,
};

class LineReader
{
public:
    explicit LineReader(QByteArrayView line) : m_count(SplitReplyFields(line, m_fields, FieldCount))
    {
        // Trimming comes first, so blanks outside the quotes go and blanks inside them stay.
        for (QByteArrayView &field : m_fields)
            field = unquoted(field.trimmed());
    }

    LineResult Read(IntradayQuote &quote)
    {
        if (m_count != FieldCount)
            return refuse(
                QStringLiteral("it has %1 fields instead of %2").arg(m_count).arg(FieldCount));
        quote.Symbol = QString::fromUtf8(m_fields[SymbolField]);
        if (quote.Symbol.isEmpty())
            return refuse(QStringLiteral("it names no symbol"));
        // Tested before the parsing below, which would refuse "N/A" as a date or a number.
        if (notKnown(m_fields[DateField]) || notKnown(m_fields[LastField]))
            return LineResult::Skipped;
        quote.Date =
            QDate::fromString(QString::fromLatin1(m_fields[DateField]), QStringLiteral("M/d/yyyy"));
        if (!quote.Date.isValid())
            return refuse(
                QStringLiteral("\"%1\" is not a date").arg(VisibleText(m_fields[DateField])));
        quote.Time = QString::fromUtf8(m_fields[TimeField]);
        if (!number(LastField, "last", quote.Close))
            return LineResult::Refused;
        const bool openKnown = !notKnown(m_fields[OpenField]);
        if (!openKnown && notKnown(m_fields[PreviousCloseField]))
            return LineResult::Skipped;
        if (!number(openKnown ? OpenField : PreviousCloseField,
                    openKnown ? "open" : "previous close", quote.Open))
            return LineResult::Refused;
        // Defaults for the optional reads below, which leave them alone on "N/A". With open "N/A",
        // previous close 101.5 and last 103, the open becomes 101.5, the high starts at 103 and
        // the low at 101.5.
        quote.High = std::max(quote.Open, quote.Close);
        quote.Low = std::min(quote.Open, quote.Close);
        quote.Volume = 0;
        double change = 0;
        if (!optionalNumber(HighField, "high", quote.High) ||
            !optionalNumber(LowField, "low", quote.Low) ||
            !optionalNumber(VolumeField, "volume", quote.Volume) ||
            !optionalNumber(ChangeField, "change", change))
            return LineResult::Refused;
        // An unknown change must stay apart from a change of 0, as `change` holds 0 in both cases.
        quote.Change = notKnown(m_fields[ChangeField]) ? std::nullopt : std::optional(change);
        quote.ChangePercent = QString::fromUtf8(m_fields[ChangePercentField]);
        return LineResult::Quote;
    }

    QString Refusal() const { return m_refusal; }

private:
    LineResult refuse(const QString &why)
    {
        m_refusal = why;
        return LineResult::Refused;
    }

    bool number(Field field, const char *name, double &value)
    {
        const std::optional<double> read = ReplyNumber(m_fields[field]);
        if (!read) {
            // Both texts go in with one arg call, so a "%2" inside the field's own text is not
            // taken for a placeholder.
            refuse(QStringLiteral("the %1 \"%2\" is not a number")
                       .arg(QLatin1String(name), VisibleText(m_fields[field])));
            return false;
        }
        value = *read;
        return true;
    }

    // "N/A" leaves `value` as it is.
    bool optionalNumber(Field field, const char *name, double &value)
    {
        return notKnown(m_fields[field]) || number(field, name, value);
    }

    // Must stay declared before m_count, whose initialiser fills it; the other way round, the
    // views' own construction would empty them again.
    QByteArrayView m_fields[FieldCount];
    int m_count;
    QString m_refusal;
};

} // namespace

QuoteReply ParseIntradayQuotes(QByteArrayView reply)
{
    QuoteReply result;
    ForEachReplyLine(reply, 0, 1, [&result](QByteArrayView line, int number) {
        LineReader reader(line);
        IntradayQuote quote;
        switch (reader.Read(quote)) {
        case LineResult::Quote:
            result.Quotes.push_back(std::move(quote));
            return true;
        case LineResult::Skipped:
            return true;
        case LineResult::Refused:
            result.Refusal = QStringLiteral("line %1: %2").arg(number).arg(reader.Refusal());
            return false;
        }
        return false;
    });
    return result;
}

StoredQuotes StoreIntradayQuotes(const std::vector<IntradayQuote> &quotes)
{
    Globals &g = G();
    DBConnection &db = *g.MainConnection;
    StoredQuotes result;
    // Nothing to store is no error: Count stays 0 and no transaction is opened.
    if (quotes.empty())
        return result;
    QStringList tickers;
    for (const IntradayQuote &quote : quotes)
        tickers << quote.Symbol;
    DBConnection::Transaction transaction(db);
    if (!transaction.Active()) {
        result.Busy = db.Busy();
        result.Error = db.NotDoneMessage(QStringLiteral("The intraday prices of %1 were not stored")
                                             .arg(tickers.join(QStringLiteral(", "))));
        return result;
    }
    for (const IntradayQuote &quote : quotes) {
        bool ok = ReplaceIntradayPrice(db, quote);
        const FollowList::ItemPtr followed =
            ok && g.FollowList ? g.FollowList->Item(quote.Symbol) : nullptr;
        if (followed && followed->SymbolObject) {
            const std::shared_ptr<Symbol> symbol = followed->SymbolObject;
            const float close = symbol->LastClose;
            const bool dirty = symbol->Dirty;
            // Registered before the change, with the old values; the captured shared pointer keeps
            // the symbol alive for as long as the undo may run.
            db.UndoOnRollback([symbol, close, dirty] {
                symbol->LastClose = close;
                symbol->Dirty = dirty;
            });
            symbol->LastClose = float(quote.Close);
            ok = symbol->Save();
        }
        // Covers both the price row and the symbol's save. Returning without Commit drops the
        // transaction, and the quotes stored before this one go with it.
        if (!ok) {
            result.Error = db.LastError();
            return result;
        }
    }
    if (!transaction.Commit()) {
        result.Error = db.LastError();
        return result;
    }
    result.Count = int(quotes.size());
    return result;
}

} // namespace korvale
