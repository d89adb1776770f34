/*
 * Keeps the report's rows in display order and writes them out as comma-separated text. AddRow and
 * SortBy share one comparison and the column held in m_sortColumn, so a row added after a sort
 * lands where sorting again would put it. Rows are fitted to the columns when they are added, so
 * the columns have to be in place first.
 */
#include "annotations/ListReport.h"

#include <algorithm>

namespace korvale {

namespace {

QString quoted(QString text)
{
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool needsQuotes(const QString &text)
{
    return text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
           text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

// Reads m_sortColumn unchecked, so it must be set before this is called.
bool ListReport::before(const QStringList &a, const QStringList &b) const
{
    const int column = *m_sortColumn;
    return a.value(column).compare(b.value(column), Qt::CaseInsensitive) < 0;
}

void ListReport::AddRow(QStringList cells)
{
    while (cells.size() < m_columns.size())
        cells << QString();
    if (cells.size() > m_columns.size())
        cells.resize(m_columns.size());
    if (!m_sortColumn) {
        m_rows << cells;
        return;
    }
    // The search needs rows already sorted by the same comparison. With a, B, c in the sort
    // column, a new b goes in at index 2, between B and c.
    const auto at = std::upper_bound(
        m_rows.begin(), m_rows.end(), cells,
        [this](const QStringList &a, const QStringList &b) { return before(a, b); });
    m_rows.insert(at, cells);
}

void ListReport::SortBy(int column)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_sortColumn = column;
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [this](const QStringList &a, const QStringList &b) { return before(a, b); });
}

bool ListReport::HoldsSymbols() const
{
    return !m_columns.isEmpty() && m_columns.first().Key == QLatin1String("Symbol");
}

std::optional<int> ListReport::FindSymbol(const QString &symbol) const
{
    if (!HoldsSymbols())
        return std::nullopt;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].value(0).startsWith(symbol, Qt::CaseInsensitive))
            return i;
    return std::nullopt;
}

QByteArray ListReport::Csv() const
{
    static const QString lineEnd = QStringLiteral("\r\n");
    QStringList captions;
    for (const ListColumn &column : m_columns)
        captions << quoted(column.Caption);
    QString text = captions.join(QLatin1Char(',')) + lineEnd;
    for (const QStringList &row : m_rows) {
        QStringList fields;
        // A first text AB stays bare, while A,B is put between quotes.
        for (int i = 0; i < row.size(); ++i)
            fields << (i > 0 || needsQuotes(row[i]) ? quoted(row[i]) : row[i]);
        text += fields.join(QLatin1Char(',')) + lineEnd;
    }
    return text.toUtf8();
}

} // namespace korvale
