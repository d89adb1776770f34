#pragma once

#include "portfolio/formlogic/PortfolioColumns.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

namespace korvale {

// The rows of one of the portfolio window's lists (positions or transactions) for a view,
// shown in the order of the last sort. A cell's text is made once, when it is first shown,
// sorted on or exported: a list of thousands of rows opens having made the few it shows. The
// first column is the hidden sort text of each row, which starts as the row's own first text
// and is overwritten by WriteSortTexts.
class PortfolioListModel : public QAbstractTableModel
{
public:
    // The text of a cell: of the row at an index into the keys given, in a column.
    using CellText = std::function<QString(std::size_t row, int column)>;

    explicit PortfolioListModel(const std::vector<PortfolioColumn> &columns,
                                QObject *parent = nullptr);

    // Shows one row per key (of its position or transaction) in their order, its texts made
    // by `cell` from values that must not change while the rows are shown. Forgets the rows,
    // the sort texts and the selection of before.
    void SetRows(QStringList keys, CellText cell);

    // The key and a text of the row shown at `row`.
    QString Key(int row) const;
    QString Text(int row, int column) const;

    // The sort text of every row's cell in the column goes into the row's first text; a cell
    // that reads as neither a number nor a date leaves the row's first text as it is. The sort
    // texts of a column are made once per fill.
    void WriteSortTexts(int column);

    // Orders the rows shown on the texts of the column, compared as the person's language
    // orders text; rows that compare equal keep their order. Selected and current rows stay
    // selected and current.
    void sort(int column, Qt::SortOrder order) override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The captions; Qt::UserRole gives a column's key.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The text of a cell by the row's index into m_keys, made on the first call.
    const QString &cell(std::size_t row, int column) const;

    const std::vector<PortfolioColumn> &m_columns;
    QStringList m_keys;
    CellText m_cellText;
    // Row after row, the texts made so far, and which of them are made.
    mutable std::vector<QString> m_cells;
    mutable std::vector<bool> m_made;
    // The rows in the order shown: indexes into m_keys.
    std::vector<int> m_order;
    // By column: each row's sort text (nullopt for a cell that reads as neither a number nor a
    // date), by index into m_keys; empty until the column's texts are first asked for.
    std::vector<std::vector<std::optional<QString>>> m_sortTexts;
};

} // namespace korvale
