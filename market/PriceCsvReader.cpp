#include "market/PriceCsvReader.h"

#include "core/VisibleText.h"
#include "platform/FileReader.h"

#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace korvale {

namespace {

constexpr int FieldCount = 8;
const char *const FieldNames[FieldCount] = {"Symbol",    "Date",     "Volume",     "OpenPrice",
                                            "HighPrice", "LowPrice", "ClosePrice", "AdjustedClose"};
const char *const Expected[FieldCount] = {"a symbol", "a date (M/d/yyyy)", "a number", "a number",
                                          "a number", "a number",          "a number", "a number"};

// No field of a price file comes near this many bytes (blanks in front and quotes included);
// a longer one is refused rather than read on, so that reading a file takes bounded memory.
constexpr qsizetype LongestField = 1 << 16;

// "Symbol, Date (M/d/yyyy), Volume, ...": the fields of a record with what each is read as.
QString fieldOrder()
{
    QStringList fields;
    for (int i = 0; i < FieldCount; ++i)
        fields << QLatin1String(FieldNames[i]) +
                      (i == 1 ? QStringLiteral(" (M/d/yyyy)") : QString());
    return fields.join(QStringLiteral(", "));
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// The line ends in a text: CR LF counts once, a CR or LF alone once.
int lineEnds(QByteArrayView text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++count;
    return count;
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

// A ticker that is not ASCII, upper-cased; nothing when its bytes are not text in UTF-8 (or
// hold the replacement character a conversion leaves for such bytes).
std::optional<QByteArray> upperCasedUtf8(QByteArrayView text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(text);
    if (decoder.hasError() || decoded.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    return decoded.toUpper().toUtf8();
}

} // namespace

PriceCsvReader::PriceCsvReader(FileReader &file, qsizetype blockSize)
    : m_file(&file), m_blockSize(blockSize), m_more(file.Position() < file.Size())
{
}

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
    // A first line that fails is most often a header or another layout: say what is read.
    if (recordLine == 1)
        m_error += QStringLiteral(".  A price file has no header line; each record holds, in "
                                  "this order: %1")
                       .arg(fieldOrder());
    return Result::Failed;
}

bool PriceCsvReader::fileFailed(const QString &problem)
{
    m_error = QStringLiteral("%1; the reading had reached line %2").arg(problem).arg(m_line);
    return false;
}

// Reading a file that has more to give, the end of what was read so far is not the end of the
// text: the record is read again once the next block is in.
bool PriceCsvReader::needMore()
{
    m_short = m_more;
    return m_more;
}

bool PriceCsvReader::refill()
{
    if (!m_file->Unchanged())
        return fileFailed(m_file->Problem());
    // What is left from the current position on stays, and the next block follows it.
    const qsizetype kept = m_data.size() - m_pos;
    if (kept > 0 && m_pos > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, std::size_t(kept));
    m_base += m_pos;
    m_pos = 0;
    m_buffer.resize(kept + m_blockSize);
    const qint64 got = m_file->Read(m_buffer.data() + kept, m_blockSize);
    if (got < 0)
        return fileFailed(m_file->Problem());
    m_buffer.resize(kept + qsizetype(got));
    m_data = m_buffer;
    m_more = m_file->Position() < m_file->Size();
    return true;
}

bool PriceCsvReader::SourceUnchanged()
{
    return !m_file || m_file->Unchanged() || fileFailed(m_file->Problem());
}

// Reads one field and the separator after it. False at the end of the data (or of what has
// been read of a file so far); a quoted field with text after its closing quote reads as that
// whole text, so that it fails to convert. A field that runs over LongestField bytes reads as
// its first LongestField + 1 bytes.
bool PriceCsvReader::field(QByteArrayView &text, int &line)
{
    const char *data = m_data.data();
    const qsizetype size = m_data.size();
    const qsizetype entry = m_pos;
    const qsizetype limit = std::min(size, entry + LongestField + 1);
    while (m_pos < limit && isBlank(data[m_pos]))
        ++m_pos;
    line = m_line;
    if (m_pos >= size) {
        needMore();
        return false;
    }
    if (m_pos - entry > LongestField) {
        text = m_data.sliced(entry, LongestField + 1);
        return true;
    }
    qsizetype start = m_pos;
    qsizetype end = m_pos;
    bool quoted = false;
    if (data[m_pos] == '"') {
        const qsizetype found = m_data.sliced(m_pos + 1, limit - m_pos - 1).indexOf('"');
        const qsizetype close = found < 0 ? -1 : m_pos + 1 + found;
        if (close < 0 && limit == size && needMore())
            return false;
        qsizetype after = close < 0 ? limit : close + 1;
        while (after < limit && isBlank(data[after]))
            ++after;
        if (close >= 0 && after >= size && needMore())
            return false;
        quoted = close >= 0 && (after >= size ||
                                (after < limit && (data[after] == ',' || isLineEnd(data[after]))));
        if (quoted) {
            start = m_pos + 1;
            end = close;
            m_pos = after;
        }
    }
    if (!quoted) {
        while (m_pos < limit && data[m_pos] != ',' && !isLineEnd(data[m_pos]))
            ++m_pos;
        if (m_pos >= size && needMore())
            return false;
        end = m_pos;
        if (data[start] != '"')
            while (end > start && isBlank(data[end - 1]))
                --end;
    }
    if (m_pos - entry > LongestField) {
        text = m_data.sliced(entry, LongestField + 1);
        return true;
    }
    text = m_data.sliced(start, end - start);
    if (quoted)
        m_line += lineEnds(text);
    if (m_pos < size) {
        if (data[m_pos] == ',') {
            ++m_pos;
        } else {
            if (data[m_pos] == '\r' && m_pos + 1 >= size && needMore())
                return false;
            if (data[m_pos] == '\r' && m_pos + 1 < size && data[m_pos + 1] == '\n')
                ++m_pos;
            ++m_pos;
            ++m_line;
        }
    }
    return true;
}

// Passes over UTF-8's byte-order mark at the start of the text: it belongs to no field. False
// when what has been read of a file so far is too short to tell.
bool PriceCsvReader::skipByteOrderMark()
{
    static constexpr QByteArrayView mark("\xEF\xBB\xBF");
    const QByteArrayView rest = m_data.sliced(m_pos);
    if (rest.size() < mark.size() && mark.startsWith(rest) && needMore())
        return false;
    if (rest.startsWith(mark))
        m_pos += mark.size();
    m_atStart = false;
    return true;
}

// Passes over empty lines before a record; false when the text (or what has been read of a
// file so far) ends first.
bool PriceCsvReader::skipEmptyLines()
{
    const char *data = m_data.data();
    const qsizetype size = m_data.size();
    for (qsizetype p = m_pos;; ++p) {
        if (p >= size) {
            // Blanks at the end of the text read so far go too, so that no line of blanks
            // is kept whole while the next block is read.
            m_pos = p;
            needMore();
            return false;
        }
        if (isLineEnd(data[p])) {
            if (data[p] == '\r' && p + 1 >= size && needMore()) {
                m_pos = p;
                return false;
            }
            if (data[p] == '\n' || p + 1 >= size || data[p + 1] != '\n')
                ++m_line;
            m_pos = p + 1;
        } else if (!isBlank(data[p])) {
            return true;
        }
    }
}

PriceCsvReader::Result PriceCsvReader::readRecord(PriceCsvRecord &record)
{
    QByteArrayView text;
    int line = 0;
    for (int i = 0; i < FieldCount; ++i) {
        if (!field(text, line)) {
            if (m_short)
                return Result::Failed;
            m_error = QStringLiteral("line %1: the record ends after %2 of its %3 fields")
                          .arg(record.Line)
                          .arg(i)
                          .arg(FieldCount);
            return Result::Failed;
        }
        if (i == 0)
            record.Line = line;
        if (text.size() > LongestField)
            return fail(record.Line, line, i, text, Expected[i]);
        if (i == 0) {
            if (text.isEmpty())
                return fail(line, line, i, text, Expected[i]);
            // ASCII tickers are upper-cased in place in one reused buffer; others by Unicode.
            m_symbol.resize(text.size());
            bool ascii = true;
            for (qsizetype c = 0; c < text.size(); ++c) {
                const char ch = text[c];
                ascii = ascii && (ch & 0x80) == 0;
                m_symbol[c] = ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
            }
            if (!ascii) {
                std::optional<QByteArray> upper = upperCasedUtf8(text);
                if (!upper)
                    return fail(line, line, i, text, "a symbol in UTF-8");
                // Decoding drops a byte-order mark: one alone is no ticker.
                if (upper->isEmpty())
                    return fail(line, line, i, text, Expected[i]);
                m_symbol = std::move(*upper);
            }
            record.Symbol = m_symbol;
        } else if (i == 1) {
            record.Date = readDate(text);
            if (!record.Date.isValid())
                return fail(record.Line, line, i, text, Expected[i]);
        } else {
            const auto number = readNumber(text);
            if (!number)
                return fail(record.Line, line, i, text, Expected[i]);
            float *const targets[] = {&record.Volume,   &record.OpenPrice,  &record.HighPrice,
                                      &record.LowPrice, &record.ClosePrice, &record.AdjustedClose};
            *targets[i - 2] = *number;
        }
    }
    return Result::Record;
}

PriceCsvReader::Result PriceCsvReader::Next(PriceCsvRecord &record)
{
    for (;;) {
        m_short = false;
        if (m_atStart && !skipByteOrderMark()) {
            if (!refill())
                return Result::Failed;
            continue;
        }
        if (skipEmptyLines()) {
            const qsizetype start = m_pos;
            const int line = m_line;
            const Result result = readRecord(record);
            if (!m_short)
                return result;
            m_pos = start;
            m_line = line;
        } else if (!m_short) {
            return Result::End;
        }
        if (!refill())
            return Result::Failed;
    }
}

} // namespace korvale
