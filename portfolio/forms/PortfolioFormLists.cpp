// The positions and transactions lists of the portfolio window: their fill, their sorting on
// a column, and what a click on a row does.
#include "portfolio/forms/PortfolioForm.h"

#include "annotations/FollowList.h"
#include "annotations/FollowListHost.h"
#include "core/Globals.h"
#include "market/MarketHost.h"
#include "platform/DialogService.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/window/PortfolioHost.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace korvale {

namespace {

// Positions sort on the texts of these columns themselves, the others on sort texts.
bool sortsOnOwnTexts(const PortfolioColumn &column)
{
    return column.Sort == SortKind::Text;
}

QTreeWidgetItem *rowItem(const QString &key, const QStringList &cells,
                         const std::vector<PortfolioColumn> &columns)
{
    auto *item = new QTreeWidgetItem(cells);
    item->setData(0, Qt::UserRole, key);
    for (int c = 0; c < int(columns.size()); ++c)
        if (columns[c].RightAligned)
            item->setTextAlignment(c, Qt::AlignVCenter | Qt::AlignRight);
    return item;
}

QString rowKey(const QTreeWidgetItem *item)
{
    return item->data(0, Qt::UserRole).toString();
}

} // namespace

void PortfolioForm::applySort(QTreeWidget *list, const ListSort &sort)
{
    if (!sort.Sorted)
        return;
    list->sortItems(sort.SortKey, sort.Order);
}

void PortfolioForm::RefreshTransactionsList()
{
    TransactionsList->clear();
    if (!m_portfolio)
        return;
    const Globals *g = GlobalsOrNull();
    const Filter *global = g ? g->Filter.get() : nullptr;
    QList<QTreeWidgetItem *> rows;
    rows.reserve(m_portfolio->Transactions.Count());
    for (const auto &t : m_portfolio->Transactions)
        if (TransactionListed(*t, m_values.Filters, global))
            rows << rowItem(t->Key, TransactionCells(*t), TransactionListColumns());
    TransactionsList->addTopLevelItems(rows);
    applySort(TransactionsList, m_transactionsSort);
}

void PortfolioForm::RefreshPositionsList()
{
    PositionsList->clear();
    const std::optional<PositionList> positions = FilteredPositions();
    if (!positions)
        return;
    const QDate today = Host().Today();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(int(positions->size()));
    for (const auto &p : *positions)
        if (PositionListed(*p, m_values.Filters))
            rows << rowItem(p->Key, PositionCells(*p, today), PositionListColumns());
    PositionsList->addTopLevelItems(rows);
    applySort(PositionsList, m_positionsSort);
}

// Every row's hidden first text becomes the sort text of its cell in the column; a cell that
// reads as neither a number nor a date keeps the row's text.
void PortfolioForm::rebuildSortTexts(QTreeWidget *list, const std::vector<PortfolioColumn> &columns,
                                     int column)
{
    const SortKind kind = columns[std::size_t(column)].Sort;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        if (const auto text = SortText(item->text(column), kind))
            item->setText(0, *text);
    }
}

void PortfolioForm::SetPositionsSortIdx(qint16 index)
{
    ListSort &sort = m_positionsSort;
    if (index == m_values.PositionsSortIdx) {
        sort.Sorted = true;
        sort.Order = sort.Order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        m_values.PositionsSortIdx = index;
        sort.Order = Qt::AscendingOrder;
    }
    const std::vector<PortfolioColumn> &columns = PositionListColumns();
    if (index < 1 || index > qint16(columns.size()))
        return;
    const int column = index - 1;
    if (sortsOnOwnTexts(columns[std::size_t(column)])) {
        sort.SortKey = column;
    } else {
        rebuildSortTexts(PositionsList, columns, column);
        sort.SortKey = 0;
    }
    sort.Sorted = true;
    applySort(PositionsList, sort);
    PositionsList->header()->setSortIndicator(column, sort.Order);
}

void PortfolioForm::SetTransactionsSortIdx(qint16 index)
{
    ListSort &sort = m_transactionsSort;
    const std::vector<PortfolioColumn> &columns = TransactionListColumns();
    if (index == m_values.TransactionsSortIdx) {
        sort.Sorted = true;
        sort.Order = sort.Order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        if (index < 1 || index > qint16(columns.size()))
            return;
        sort.Order = Qt::AscendingOrder;
        m_values.TransactionsSortIdx = index;
        const int column = index - 1;
        if (sortsOnOwnTexts(columns[std::size_t(column)])) {
            sort.SortKey = column;
        } else {
            rebuildSortTexts(TransactionsList, columns, column);
            sort.SortKey = 0;
        }
        sort.Sorted = true;
    }
    applySort(TransactionsList, sort);
    TransactionsList->header()->setSortIndicator(index - 1, sort.Order);
}

void PortfolioForm::PositionsList_Click()
{
    if (PositionsList->topLevelItemCount() == 0)
        return;
    const QList<QTreeWidgetItem *> selected = PositionsList->selectedItems();
    PortfolioHost &host = PortfolioWindowHost();
    if (selected.isEmpty()) {
        SetSelectedSymbol({});
        host.HidePositionMarks();
        return;
    }
    SetSelectedSymbol(selected.first()->text(1));
    const auto position =
        m_portfolio ? m_portfolio->Positions.Find(rowKey(selected.first())) : nullptr;
    if (!position || position->Symbol != Host().ChartSymbol()) {
        host.HidePositionMarks();
        return;
    }
    host.MarkPosition(position->EnterDate, position->ExitDate, UseAutoSeek());
}

// Switches the chart to the position's symbol, offering to import a symbol the follow list
// does not know; the lists are not refilled meanwhile.
void PortfolioForm::PositionsList_DblClick()
{
    const QList<QTreeWidgetItem *> selected = PositionsList->selectedItems();
    if (selected.isEmpty())
        return;
    m_holdRefresh = true;
    const QString symbol = selected.first()->text(1);
    FollowListHost &chart = ListHost();
    if (chart.Visible()) {
        const FollowList *followed = GlobalsOrNull() ? G().FollowList.get() : nullptr;
        if (!followed || !followed->GetSymbol(symbol)) {
            if (MsgBoxShow(QStringLiteral("The price history for ") + symbol +
                               QStringLiteral(" does not exist.  Would you like to import it now?"),
                           MsgBox::YesNo) == MsgBox::No) {
                m_holdRefresh = false;
                return;
            }
            if (PortfolioWindowHost().NewSymbol(symbol) != QLatin1String("Imported"))
                MsgBoxShow(QStringLiteral("There is a problem importing price history right now."));
        }
        chart.SetSymbol(symbol);
        PositionsList_Click();
    }
    m_holdRefresh = false;
}

void PortfolioForm::TransactionsList_Click()
{
    const QList<QTreeWidgetItem *> selected = TransactionsList->selectedItems();
    if (!selected.isEmpty())
        SetSelectedSymbol(selected.first()->text(1));
}

} // namespace korvale
