#include "market/PriceCsv.h"

#include "core/DBConnection.h"
#include "core/StoredDate.h"
#include "core/VisibleText.h"
#include "market/RowInserter.h"
#include "platform/VB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <charconv>
#include <cmath>

namespace korvale {

namespace {

constexpr int FieldCount = 8;
const char *const FieldNames[FieldCount] = {"Symbol",    "Date",     "Volume",     "OpenPrice",
                                            "HighPrice", "LowPrice", "ClosePrice", "AdjustedClose"};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Digits only, one or more; nullopt otherwise.
std::optional<int> wholeNumber(QByteArrayView text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.isEmpty() || error != std::errc() || end != text.data() + text.size() ||
        text.front() == '-')
        return std::nullopt;
    return value;
}

// A date written M/d/yyyy (the program's fixed date format); a null date for anything else.
QDate readDate(QByteArrayView text)
{
    const qsizetype first = text.indexOf('/');
    const qsizetype second = first < 0 ? -1 : text.indexOf('/', first + 1);
    if (second < 0 || text.size() - second - 1 != 4 || first > 2 || second - first - 1 > 2)
        return {};
    const auto month = wholeNumber(text.first(first));
    const auto day = wholeNumber(text.sliced(first + 1, second - first - 1));
    const auto year = wholeNumber(text.sliced(second + 1));
    if (!month || !day || !year)
        return {};
    return QDate(*year, *month, *day);
}

// A finite number with a full stop as its decimal point, rounded to single precision.
std::optional<float> readNumber(QByteArrayView text)
{
    if (!text.isEmpty() && text.front() == '+')
        text = text.sliced(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.isEmpty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

const char InsertPrice[] =
    "INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"Volume\", \"OpenPrice\", \"HighPrice\", "
    "\"LowPrice\", \"ClosePrice\", \"AdjustedClose\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

// Stores the records one by one; an empty text when every record was stored, else why the
// first refused one was refused.
class PriceWriter
{
public:
    explicit PriceWriter(DBConnection &db) : m_rows(db, QString::fromLatin1(InsertPrice), 8) {}

    QString Write(const PriceCsvRecord &record)
    {
        char date[10];
        WriteStoredDate(record.Date, date);
        m_rows.SetText(1, record.Symbol);
        m_rows.SetText(2, QByteArrayView(date, 10));
        const float values[] = {record.Volume,   record.OpenPrice,  record.HighPrice,
                                record.LowPrice, record.ClosePrice, record.AdjustedClose};
        for (int i = 0; i < 6; ++i)
            m_rows.SetNumber(i + 3, values[i]);
        return m_rows.Run();
    }

private:
    RowInserter m_rows;
};

// Why nothing was stored; `source` is the name of the file read, when there is one.
QString notImported(const QString &source, const QString &why)
{
    const QString prices = source.isEmpty() ? QStringLiteral("The prices")
                                            : QStringLiteral("The prices of %1").arg(source);
    return QStringLiteral("%1 could not be imported: %2.  Nothing was imported.").arg(prices, why);
}

} // namespace

// A record that runs over two lines is named by the line it begins on too: the line of the
// field alone may look right (a short line takes its last fields from the next one).
PriceCsvReader::Result PriceCsvReader::fail(int recordLine, int line, int field,
                                            QByteArrayView text, const char *expected)
{
    QString where = QStringLiteral("line %1, field %2 (%3)")
                        .arg(line)
                        .arg(field + 1)
                        .arg(QLatin1String(FieldNames[field]));
    if (line != recordLine)
        where += QStringLiteral(" of the record that begins on line %1").arg(recordLine);
    m_error = QStringLiteral("%1: \"%2\" is not %3")
                  .arg(where, VisibleText(text), QLatin1String(expected));
    return Result::Failed;
}

// Reads one field and the separator after it. False at the end of the data; a quoted field
// with text after its closing quote reads as that whole text, so that it fails to convert.
bool PriceCsvReader::field(QByteArrayView &text, int &line)
{
    const char *data = m_data.data();
    const qsizetype size = m_data.size();
    while (m_pos < size && isBlank(data[m_pos]))
        ++m_pos;
    line = m_line;
    if (m_pos >= size)
        return false;
    qsizetype start = m_pos;
    qsizetype end;
    if (data[m_pos] == '"') {
        const qsizetype close = m_data.indexOf('"', m_pos + 1);
        qsizetype after = close < 0 ? size : close + 1;
        while (after < size && isBlank(data[after]))
            ++after;
        if (close >= 0 && (after >= size || data[after] == ',' || isLineEnd(data[after]))) {
            start = m_pos + 1;
            end = close;
            m_pos = after;
        } else {
            while (m_pos < size && data[m_pos] != ',' && !isLineEnd(data[m_pos]))
                ++m_pos;
            end = m_pos;
        }
    } else {
        while (m_pos < size && data[m_pos] != ',' && !isLineEnd(data[m_pos]))
            ++m_pos;
        end = m_pos;
        while (end > start && isBlank(data[end - 1]))
            --end;
    }
    text = m_data.sliced(start, end - start);
    if (m_pos < size) {
        if (data[m_pos] == ',') {
            ++m_pos;
        } else {
            if (data[m_pos] == '\r' && m_pos + 1 < size && data[m_pos + 1] == '\n')
                ++m_pos;
            ++m_pos;
            ++m_line;
        }
    }
    return true;
}

PriceCsvReader::Result PriceCsvReader::Next(PriceCsvRecord &record)
{
    // Empty lines between records are passed over.
    const char *data = m_data.data();
    for (qsizetype p = m_pos;; ++p) {
        if (p >= m_data.size())
            return Result::End;
        if (isLineEnd(data[p])) {
            if (data[p] == '\n' || p + 1 >= m_data.size() || data[p + 1] != '\n')
                ++m_line;
            m_pos = p + 1;
        } else if (!isBlank(data[p])) {
            break;
        }
    }
    QByteArrayView text;
    int line = 0;
    for (int i = 0; i < FieldCount; ++i) {
        if (!field(text, line)) {
            m_error = QStringLiteral("line %1: the record ends after %2 of its %3 fields")
                          .arg(record.Line)
                          .arg(i)
                          .arg(FieldCount);
            return Result::Failed;
        }
        if (i == 0) {
            record.Line = line;
            if (text.isEmpty())
                return fail(line, line, i, text, "a symbol");
            // ASCII tickers are upper-cased in place in one reused buffer; others by Unicode.
            m_symbol.resize(text.size());
            bool ascii = true;
            for (qsizetype c = 0; c < text.size(); ++c) {
                const char ch = text[c];
                ascii = ascii && (ch & 0x80) == 0;
                m_symbol[c] = ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
            }
            if (!ascii)
                m_symbol = QString::fromUtf8(text).toUpper().toUtf8();
            record.Symbol = m_symbol;
        } else if (i == 1) {
            record.Date = readDate(text);
            if (!record.Date.isValid())
                return fail(record.Line, line, i, text, "a date (M/d/yyyy)");
        } else {
            const auto number = readNumber(text);
            if (!number)
                return fail(record.Line, line, i, text, "a number");
            float *const targets[] = {&record.Volume,   &record.OpenPrice,  &record.HighPrice,
                                      &record.LowPrice, &record.ClosePrice, &record.AdjustedClose};
            *targets[i - 2] = *number;
        }
    }
    return Result::Record;
}

namespace {

// Why a record was refused. A price of the same ticker and day is named where the person finds
// it, on an earlier line of the file or among the stored prices; else the database says why.
QString refusal(DBConnection &db, QByteArrayView data, const PriceCsvRecord &record,
                const QString &databaseWhy)
{
    const QString shown = VisibleText(record.Symbol);
    const QString day = vb::CStr(record.Date);
    PriceCsvReader earlier(data);
    PriceCsvRecord other;
    while (earlier.Next(other) == PriceCsvReader::Result::Record && other.Line < record.Line)
        if (other.Date == record.Date && other.Symbol == record.Symbol)
            return QStringLiteral("line %1: a price of %2 for %3 is on line %4 already")
                .arg(record.Line)
                .arg(shown, day)
                .arg(other.Line);
    const QVariant stored =
        db.Scalar(QStringLiteral("SELECT 1 FROM \"Price\" WHERE \"Symbol\" = ? AND \"Date\" = ?"),
                  {QString::fromUtf8(record.Symbol), StoredDate(record.Date)});
    if (stored.isValid())
        return QStringLiteral("line %1: a price of %2 for %3 is stored already")
            .arg(record.Line)
            .arg(shown, day);
    return QStringLiteral("line %1: the database refused the record (%2)")
        .arg(record.Line)
        .arg(databaseWhy);
}

PriceImportResult importRecords(DBConnection &db, QByteArrayView data,
                                const ImportProgress &progress, const QString &source)
{
    PriceImportResult result;
    DBConnection::Transaction transaction(db);
    if (!transaction.Active()) {
        result.Message = notImported(source, db.LastError());
        return result;
    }
    PriceWriter writer(db);
    PriceCsvReader reader(data);
    PriceCsvRecord record;
    QSet<QByteArray> seen;
    QByteArray lastTicker;
    qint64 rows = 0;
    for (;;) {
        const PriceCsvReader::Result read = reader.Next(record);
        if (read == PriceCsvReader::Result::End)
            break;
        if (read == PriceCsvReader::Result::Failed) {
            result.Message = notImported(source, reader.Error());
            return result;
        }
        const QString refused = writer.Write(record);
        if (!refused.isEmpty()) {
            result.Message = notImported(source, refusal(db, data, record, refused));
            return result;
        }
        if (record.Symbol != lastTicker) {
            lastTicker = record.Symbol.toByteArray();
            if (!seen.contains(lastTicker)) {
                seen.insert(lastTicker);
                result.Tickers << QString::fromUtf8(lastTicker);
            }
        }
        if (++rows % 8192 == 0 && progress && !progress(reader.Position(), data.size())) {
            result.Cancelled = true;
            result.Tickers.clear();
            return result;
        }
    }
    if (!transaction.Commit()) {
        result.Message = notImported(source, db.LastError());
        result.Tickers.clear();
        return result;
    }
    if (progress)
        progress(data.size(), data.size());
    result.Ok = true;
    result.Rows = rows;
    return result;
}

} // namespace

PriceImportResult ImportPriceCsv(DBConnection &db, QByteArrayView data,
                                 const ImportProgress &progress)
{
    return importRecords(db, data, progress, {});
}

PriceImportResult ImportPriceCsvFile(DBConnection &db, const QString &path,
                                     const ImportProgress &progress)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PriceImportResult result;
        result.Message =
            notImported(name, QStringLiteral("%1 could not be read (%2)")
                                  .arg(QDir::toNativeSeparators(path), file.errorString()));
        return result;
    }
    const uchar *mapped = file.map(0, file.size());
    if (mapped)
        return importRecords(db, QByteArrayView(mapped, file.size()), progress, name);
    return importRecords(db, file.readAll(), progress, name);
}

} // namespace korvale
