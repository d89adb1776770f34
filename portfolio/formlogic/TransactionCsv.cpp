/*
 * Turns the text of a comma-separated file into transactions, or into an error that names the
 * first thing wrong. readRecord cuts one record at a time off the text and moves the caller's
 * position on; ReadTransactionCsv then checks the field count and converts the fields through
 * typeOfWord, dateOf and vb::ParseNumber. An empty text gives neither transactions nor an error,
 * so only Error tells a refusal from a file with nothing in it.
 */
#include "portfolio/formlogic/TransactionCsv.h"

#include "platform/VB.h"

#include <QStringList>
#include <array>
#include <cmath>

namespace korvale {

namespace {

// In the order of the fields in a record, since refuse looks a name up by field index. The size
// also sets how many fields are expected, so Id counts although its text is not read.
const std::array<QString, 9> FieldNames = {
    QStringLiteral("Symbol"), QStringLiteral("Date"),  QStringLiteral("Action"),
    QStringLiteral("Price"),  QStringLiteral("Units"), QStringLiteral("Fees/Other"),
    QStringLiteral("Amount"), QStringLiteral("Memo"),  QStringLiteral("Id")};

std::optional<qint32> typeOfWord(const QString &word)
{
    if (word == QLatin1String("Split"))
        return TransType::StockSplit;
    for (qint32 code = TransType::Buy; code <= TransType::StockSplit; ++code)
        if (word == TransactionTypeName(code))
            return code;
    return std::nullopt;
}

// A date written by the locale, or between number signs as year-month-day.
std::optional<QDate> dateOf(const QString &text)
{
    // "#2024-01-02#" loses its first and last character and is read as an ISO date. A failure here
    // is final: the text is not tried again by the locale.
    if (text.size() > 2 && text.startsWith(u'#') && text.endsWith(u'#')) {
        const QDate date = QDate::fromString(text.mid(1, text.size() - 2), Qt::ISODate);
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    if (text.isEmpty())
        return std::nullopt;
    const auto parsed = vb::ParseDate(text);
    return parsed ? std::optional<QDate>(parsed->date()) : std::nullopt;
}

// The fields of the record that begins at `i` (text with LF line ends), `i` then after its
// line end. Blanks before a field are skipped; a quoted field runs to its closing quote,
// commas and line ends included, "" standing for one quote. Nothing when a quote is not
// closed.
std::optional<QStringList> readRecord(const QString &text, qsizetype &i)
{
    QStringList fields;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        QString field;
        if (i < n && text[i] == u'"') {
            ++i;
            bool closed = false;
            while (i < n && !closed) {
                const bool quote = text[i] == u'"';
                // Of a doubled quote the first is added and both are stepped over, so a field of
                // four quotes opens, yields one quote and closes.
                const bool doubled = quote && i + 1 < n && text[i + 1] == u'"';
                closed = quote && !doubled;
                if (!closed)
                    field += text[i];
                i += doubled ? 2 : 1;
            }
            if (!closed)
                return std::nullopt;
            // What follows the closing quote up to the separator belongs to no field.
            while (i < n && text[i] != u',' && text[i] != u'\n')
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != u',' && text[i] != u'\n')
                ++i;
            field = text.mid(start, i - start).trimmed();
        }
        fields << field;
        if (i >= n || text[i] == u'\n') {
            // Steps past the line end or, at the end of the text, to n + 1, which ends the
            // caller's loop just as n does.
            ++i;
            return fields;
        }
        ++i; // the comma
    }
}

} // namespace

TransactionCsv ReadTransactionCsv(const QString &text)
{
    TransactionCsv result;
    // CRLF goes first; replacing single CRs first would make two line ends of each pair and throw
    // the line numbers off.
    const QString lf =
        QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    int skip = 0;
    int lineNumber = 1;
    std::vector<std::shared_ptr<Transaction>> read;
    for (qsizetype i = 0; i < lf.size();) {
        const qsizetype start = i;
        const QString where = QStringLiteral("Line %1").arg(lineNumber);
        const auto fields = readRecord(lf, i);
        if (!fields) {
            result.Error = where + QStringLiteral(": a quoted field is not closed.");
            return result;
        }
        const bool header = start == 0;
        const bool empty = fields->size() == 1 && fields->first().isEmpty();
        lineNumber += int(lf.mid(start, i - start).count(u'\n'));
        // The first record is taken as the header whatever it holds, and serves only to tell
        // whether the fields are shifted by one.
        if (header)
            skip = fields->size() == 10 && fields->first() == QLatin1String("SortValue") ? 1 : 0;
        if (header || empty)
            continue;
        const qsizetype expected = qsizetype(FieldNames.size()) + skip;
        if (fields->size() != expected) {
            result.Error = where + QStringLiteral(": %1 fields where %2 are expected.")
                                       .arg(fields->size())
                                       .arg(expected);
            return result;
        }
        const auto field = [&](int index) { return fields->at(index + skip); };
        const auto refuse = [&](int index, const QString &what) {
            // The position counts from 1 and includes the sort value: a bad Price is field 4, or
            // field 5 behind a sort value. The last three texts go into one arg() call, so that a
            // "%5" in the file's own text is not taken for a placeholder.
            result.Error = QStringLiteral("%1, field %2 (%3): \"%4\" %5")
                               .arg(where)
                               .arg(index + skip + 1)
                               .arg(FieldNames[std::size_t(index)], field(index), what);
        };
        auto t = std::make_shared<Transaction>();
        // Bytes that are not UTF-8 arrive as the replacement character: never stored.
        if (field(0).contains(QChar::ReplacementCharacter)) {
            refuse(0, QStringLiteral("is not a symbol in UTF-8."));
            return result;
        }
        t->Symbol = field(0);
        const auto date = dateOf(field(1));
        if (!date) {
            refuse(1, QStringLiteral("is not a date."));
            return result;
        }
        t->TransDate = *date;
        const auto type = typeOfWord(field(2));
        if (!type) {
            refuse(2, QStringLiteral("is not a transaction type."));
            return result;
        }
        t->TransType = *type;
        // In the order of fields 3 to 6, so that numbers[k] takes field 3 + k.
        float *numbers[] = {&t->TransPrice, &t->Units, &t->TransFees, &t->TransTotal};
        for (int k = 0; k < 4; ++k) {
            const QString value = field(3 + k);
            const auto number = value.isEmpty() ? std::optional<double>(0) : vb::ParseNumber(value);
            if (!number) {
                refuse(3 + k, QStringLiteral("is not a number."));
                return result;
            }
            // Stored in single precision: beyond its range the value would be infinity.
            *numbers[k] = float(*number);
            if (!std::isfinite(*numbers[k])) {
                refuse(3 + k, QStringLiteral("is too large a number."));
                return result;
            }
        }
        t->Memo = field(7);
        read.push_back(std::move(t));
    }
    // Reached only when no record was refused; the returns above leave Transactions empty,
    // whatever was read before them.
    result.Transactions = std::move(read);
    return result;
}

} // namespace korvale
