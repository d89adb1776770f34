#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace korvale {

// A column of the list report window.
struct ListColumn
{
    QString Key;
    QString Caption;
    float Width = 1440; // twips
    bool RightAligned = false;
};

// The rows and columns of the list report window, in the order the window shows them, with
// what the window does with them: sorting by a column, finding a symbol's row and the export
// as comma-separated text. A report fills it column by column and row by row; rows are texts,
// one per column.
class ListReport
{
public:
    const QList<ListColumn> &Columns() const { return m_columns; }
    // The rows in their current order, each with one text per column.
    const QList<QStringList> &Rows() const { return m_rows; }

    void ClearRows() { m_rows.clear(); }
    void ClearColumns() { m_columns.clear(); }
    void AddColumn(const ListColumn &column) { m_columns << column; }
    // Adds a row after the others; while the list is sorted, at its place by the sort column,
    // after the rows of equal text. Missing texts are empty, texts beyond the columns dropped.
    void AddRow(QStringList cells);

    // Sorts the rows by a column's text (0-based), ascending, letters without case, numbers
    // as text (10 before 9); rows of equal text keep their order. The list stays sorted by
    // that column, also for rows added later, until another column is chosen.
    void SortBy(int column);
    std::optional<int> SortColumn() const { return m_sortColumn; }

    // True when the first column's key is "Symbol": every row's first text is a symbol.
    bool HoldsSymbols() const;
    // The first row, in the current order, whose symbol begins with the text (letters without
    // case); nothing when there is none or the rows hold no symbols.
    std::optional<int> FindSymbol(const QString &symbol) const;

    // The list as comma-separated text in UTF-8, each line ended by CR LF: the captions
    // between double quotes, then one line per row in the current order, the first text bare
    // (quoted when it holds a comma, a double quote or a line break) and the others quoted.
    // Double quotes inside a text are doubled.
    QByteArray Csv() const;

private:
    bool before(const QStringList &a, const QStringList &b) const;

    QList<ListColumn> m_columns;
    QList<QStringList> m_rows;
    std::optional<int> m_sortColumn;
};

} // namespace korvale
