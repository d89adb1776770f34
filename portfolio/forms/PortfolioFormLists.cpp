// The positions and transactions lists of the portfolio window: their fill, their sorting on
// a column, and what a click on a row does.
#include "portfolio/forms/PortfolioForm.h"

#include "annotations/FollowList.h"
#include "annotations/FollowListHost.h"
#include "core/Globals.h"
#include "market/MarketHost.h"
#include "platform/DialogService.h"
#include "portfolio/formlogic/PortfolioHost.h"
#include "portfolio/formlogic/PortfolioListModel.h"
#include "portfolio/model/Portfolio.h"

#include <QHeaderView>
#include <QTreeView>

namespace korvale {

namespace {

// Positions sort on the texts of these columns themselves, the others on sort texts.
bool sortsOnOwnTexts(const PortfolioColumn &column)
{
    return column.Sort == SortKind::Text;
}

// The row shown first among the selected rows of a list with one selected row at most.
std::optional<int> selectedRow(const QTreeView *list)
{
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().row();
}

} // namespace

void PortfolioForm::applySort(PortfolioListModel *rows, const ListSort &sort)
{
    // Until a sort column has been set, the rows stay in the order in which they were filled.
    if (!sort.Sorted)
        return;
    rows->sort(sort.SortKey, sort.Order);
}

// The lists show copies of the transactions and positions as they are at the fill, so that
// a row made later reads as it would have then.
void PortfolioForm::RefreshTransactionsList()
{
    QStringList keys;
    // Keys and copies grow together, so one row number indexes both. The vector is shared because
    // the cell function handed to SetRows holds on to it after this method has returned.
    auto listed = std::make_shared<std::vector<Transaction>>();
    if (m_portfolio) {
        // Without globals the global filter is passed on as null.
        const Globals *g = GlobalsOrNull();
        const Filter *global = g ? g->Filter.get() : nullptr;
        listed->reserve(std::size_t(m_portfolio->Transactions.Count()));
        for (const auto &t : m_portfolio->Transactions)
            if (TransactionListed(*t, m_values.Filters, global)) {
                keys << t->Key;
                listed->push_back(*t);
            }
    }
    // Cell texts are made from the copies through this function, so a change to the portfolio's
    // own transaction shows in the list after the next refill.
    m_transactionRows->SetRows(keys, [listed](std::size_t row, int column) {
        return TransactionCell((*listed)[row], column);
    });
    if (m_portfolio)
        applySort(m_transactionRows, m_transactionsSort);
}

void PortfolioForm::RefreshPositionsList()
{
    QStringList keys;
    auto listed = std::make_shared<std::vector<Position>>();
    // Without a portfolio there is no list of positions, and SetRows below then receives no keys,
    // which empties the view.
    const std::optional<PositionList> positions = FilteredPositions();
    if (positions) {
        listed->reserve(positions->size());
        // Positions pass two tests: FilteredPositions has chosen them from the portfolio, and
        // PositionListed then decides whether each gets a row. The list can therefore hold fewer
        // positions than the summary counts.
        for (const auto &p : *positions)
            if (PositionListed(*p, m_values.Filters)) {
                keys << p->Key;
                listed->push_back(*p);
            }
    }
    // The day is taken once per fill, so that cells made at different moments are all worked out
    // for the same date.
    const QDate today = Host().Today();
    m_positionRows->SetRows(keys, [listed, today](std::size_t row, int column) {
        return PositionCell((*listed)[row], today, column);
    });
    if (positions)
        applySort(m_positionRows, m_positionsSort);
}

void PortfolioForm::SetPositionsSortIdx(qint16 index)
{
    ListSort &sort = m_positionsSort;
    // Setting the current column again flips the order: a new index 3 sorts ascending, 3 again
    // descending, and then 5 starts ascending on the fifth column.
    if (index == m_values.PositionsSortIdx) {
        sort.Sorted = true;
        sort.Order = sort.Order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        m_values.PositionsSortIdx = index;
        sort.Order = Qt::AscendingOrder;
    }
    const std::vector<PortfolioColumn> &columns = PositionListColumns();
    // An index outside the columns has already been remembered at this point, but it goes no
    // further, which keeps the lookup in the column table within its bounds.
    if (index < 1 || index > qint16(columns.size()))
        return;
    const int column = index - 1;
    // A text column is its own sort key. For another kind, sort texts are written for the column
    // and the rows are sorted on column 0: index 4 means column 3, and SortKey becomes 0 unless
    // column 3 sorts on its own texts.
    if (sortsOnOwnTexts(columns[std::size_t(column)])) {
        sort.SortKey = column;
    } else {
        m_positionRows->WriteSortTexts(column);
        sort.SortKey = 0;
    }
    sort.Sorted = true;
    applySort(m_positionRows, sort);
    // The arrow goes on the chosen column and not on SortKey, which may be column 0 standing in
    // for it.
    PositionsList->header()->setSortIndicator(column, sort.Order);
}

void PortfolioForm::SetTransactionsSortIdx(qint16 index)
{
    ListSort &sort = m_transactionsSort;
    const std::vector<PortfolioColumn> &columns = TransactionListColumns();
    // Setting the same index again only reverses the order; the sort key from the earlier choice
    // is kept and no sort texts are written.
    if (index == m_values.TransactionsSortIdx) {
        sort.Sorted = true;
        sort.Order = sort.Order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        // Here the range is checked before anything is stored, so a bad new index leaves the
        // current sorting as it was.
        if (index < 1 || index > qint16(columns.size()))
            return;
        sort.Order = Qt::AscendingOrder;
        m_values.TransactionsSortIdx = index;
        const int column = index - 1;
        if (sortsOnOwnTexts(columns[std::size_t(column)])) {
            sort.SortKey = column;
        } else {
            m_transactionRows->WriteSortTexts(column);
            sort.SortKey = 0;
        }
        sort.Sorted = true;
    }
    applySort(m_transactionRows, sort);
    TransactionsList->header()->setSortIndicator(index - 1, sort.Order);
}

void PortfolioForm::PositionsList_Click()
{
    if (m_positionRows->rowCount() == 0)
        return;
    const std::optional<int> selected = selectedRow(PositionsList);
    PortfolioHost &host = PortfolioWindowHost();
    // Having rows but none selected clears the symbol and the chart's marks, whereas an empty list
    // returned above without touching either.
    if (!selected) {
        SetSelectedSymbol({});
        host.HidePositionMarks();
        return;
    }
    SetSelectedSymbol(m_positionRows->Text(*selected, 1));
    // The row's key leads to the portfolio's own position, not to the copy made at the fill; it is
    // null when the portfolio no longer holds that key.
    const auto position =
        m_portfolio ? m_portfolio->Positions.Find(m_positionRows->Key(*selected)) : nullptr;
    // Entry and exit are marked when the chart shows the position's own symbol; for another symbol
    // the marks are hidden.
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
    const std::optional<int> selected = selectedRow(PositionsList);
    if (!selected)
        return;
    // Held while the chart changes symbol, so that a call back into this window leaves the symbol
    // filter alone. Each way out from here on must clear it, as the No answer below does.
    m_holdRefresh = true;
    const QString symbol = m_positionRows->Text(*selected, 1);
    FollowListHost &chart = ListHost();
    if (chart.Visible()) {
        const FollowList *followed = GlobalsOrNull() ? G().FollowList.get() : nullptr;
        // A missing follow list is treated like an unknown symbol and leads to the same question.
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
        // The chart is switched whatever the import returned; a failed import has only shown its
        // message.
        chart.SetSymbol(symbol);
        // Run after the switch, because the click compares the position's symbol with the chart's
        // and would hide the marks if the chart still showed the old one.
        PositionsList_Click();
    }
    m_holdRefresh = false;
}

void PortfolioForm::TransactionsList_Click()
{
    // With no row selected the earlier symbol is kept, unlike in the positions list, where it is
    // cleared.
    const QModelIndexList selected = TransactionsList->selectionModel()->selectedRows();
    if (!selected.isEmpty())
        SetSelectedSymbol(m_transactionRows->Text(selected.first().row(), 1));
}

} // namespace korvale
