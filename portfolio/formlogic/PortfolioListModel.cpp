/*
 * Serves a list to a view from texts made on demand, and reorders it without moving them. Texts,
 * their made flags and the sort texts are stored by index into m_keys, while m_order maps each
 * shown row to such an index; sort replaces only that map. SetRows comes first and puts the order
 * back to that of the keys. To order by a date or number column, WriteSortTexts fills the first
 * column from it, and a sort on column 0 then uses those texts.
 */
#include "portfolio/formlogic/PortfolioListModel.h"

#include <QCollator>
#include <algorithm>
#include <numeric>

namespace korvale {

// The columns are held by reference, so the vector passed in must outlive the model.
PortfolioListModel::PortfolioListModel(const std::vector<PortfolioColumn> &columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(columns), m_sortTexts(columns.size())
{
}

void PortfolioListModel::SetRows(QStringList keys, CellText cell)
{
    beginResetModel();
    m_keys = std::move(keys);
    m_cellText = std::move(cell);
    const std::size_t cells = std::size_t(m_keys.size()) * m_columns.size();
    m_cells.assign(cells, QString());
    m_made.assign(cells, false);
    m_order.resize(std::size_t(m_keys.size()));
    std::iota(m_order.begin(), m_order.end(), 0);
    m_sortTexts.assign(m_columns.size(), {});
    endResetModel();
}

const QString &PortfolioListModel::cell(std::size_t row, int column) const
{
    // Row and column give one flat position: with ten columns, row 2 and column 3 are at 23. `row`
    // indexes m_keys and not the shown order, so a text made once is still found after a sort.
    const std::size_t at = row * m_columns.size() + std::size_t(column);
    if (!m_made[at]) {
        m_cells[at] = m_cellText(row, column);
        m_made[at] = true;
    }
    return m_cells[at];
}

QString PortfolioListModel::Key(int row) const
{
    return m_keys[m_order[std::size_t(row)]];
}

QString PortfolioListModel::Text(int row, int column) const
{
    return cell(std::size_t(m_order[std::size_t(row)]), column);
}

void PortfolioListModel::WriteSortTexts(int column)
{
    const std::size_t rows = std::size_t(m_keys.size());
    std::vector<std::optional<QString>> &texts = m_sortTexts[std::size_t(column)];
    if (texts.empty() && rows > 0) {
        const SortKind kind = m_columns[std::size_t(column)].Sort;
        texts.reserve(rows);
        for (std::size_t r = 0; r < rows; ++r)
            texts.push_back(SortText(cell(r, column), kind));
    }
    for (std::size_t r = 0; r < rows; ++r) {
        if (!texts[r])
            continue;
        const std::size_t at = r * m_columns.size();
        m_cells[at] = *texts[r];
        // Without the mark, a first text not yet asked for would be made by cell() on the next
        // read and overwrite the sort text.
        m_made[at] = true;
    }
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void PortfolioListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    // Each row's text compared once into a key, so that the sort compares bytes.
    const QCollator collator;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(m_keys.size()));
    for (std::size_t r = 0; r < std::size_t(m_keys.size()); ++r)
        keys.push_back(collator.sortKey(cell(r, column)));
    // Starts from the order now shown, not that of the keys, so rows that tie here stay as the
    // previous sort left them.
    std::vector<int> sorted = m_order;
    const auto less = [&keys](int a, int b) {
        return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0;
    };
    // Descending swaps the arguments; reversing an ascending result would also reverse the rows
    // that compare equal.
    if (order == Qt::AscendingOrder)
        std::stable_sort(sorted.begin(), sorted.end(), less);
    else
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&less](int a, int b) { return less(b, a); });

    // Views may save their selection as persistent indexes on this signal, so it goes out before
    // persistentIndexList is read.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where each row goes, by its index into m_keys.
    std::vector<int> place(m_order.size());
    // Inverts the new order: if {0, 1, 2} becomes {2, 0, 1}, place is {1, 2, 0}, and an index on
    // shown row 0 moves to row 1.
    for (std::size_t i = 0; i < sorted.size(); ++i)
        place[std::size_t(sorted[i])] = int(i);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    // old.row() is a row of the old order, so m_order may be replaced only after this loop.
    for (const QModelIndex &old : before)
        after << index(place[std::size_t(m_order[std::size_t(old.row())])], old.column());
    m_order = std::move(sorted);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int PortfolioListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int PortfolioListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PortfolioListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return Text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && m_columns[std::size_t(index.column())].RightAligned)
        return int(Qt::AlignVCenter | Qt::AlignRight);
    return {};
}

QVariant PortfolioListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const PortfolioColumn &column = m_columns[std::size_t(section)];
    switch (role) {
    case Qt::DisplayRole:
        return column.Caption;
    case Qt::UserRole:
        return column.Key;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter | (column.RightAligned ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

} // namespace korvale
