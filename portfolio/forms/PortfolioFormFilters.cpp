// The Filter menu of the portfolio window: the filter values with their menu items, and the
// commands that set them.
#include "portfolio/forms/PortfolioForm.h"

#include "market/MarketHost.h"
#include "platform/DialogService.h"
#include "platform/VB.h"
#include "portfolio/formlogic/PortfolioListModel.h"
#include "portfolio/model/Position.h"

#include <QAction>
#include <QTabWidget>
#include <QTreeView>

namespace korvale {

namespace {

QString dateText(const QDate &date)
{
    return vb::CStr(date);
}

// Asks for a date filter: the new date (null for none), or nullopt after the message for an
// answer that is not a date.
std::optional<QDate> askDate(const QString &prompt, const QDate &current, const QString &invalid)
{
    // A dialog that returns no value counts as an empty answer here. The text offered is the
    // current date, or "0" when there is none, so confirming it unchanged under no filter ends as
    // a null date again.
    const QString answer =
        Dialogs()
            .InputBox(prompt, {}, current.isNull() ? QStringLiteral("0") : dateText(current), false)
            .value_or(QString())
            .trimmed();
    // Empty and "0" are taken before parsing, because the null date they return means "remove the
    // filter". That differs from nullopt, on which the callers leave the filter as it is.
    if (answer.isEmpty() || answer == QLatin1String("0"))
        return QDate();
    const auto date = vb::ParseDate(answer);
    if (!date) {
        MsgBoxShow(invalid);
        return std::nullopt;
    }
    return date->date();
}

} // namespace

// Both checks are derived from the one status, so Open and Closed exclude each other, and an empty
// status unchecks both. The lists are not refilled here; the caller does that once its changes are
// made.
void PortfolioForm::SetStatusFilter(const QString &status)
{
    mnuFilterStatusOpen->setChecked(status == PositionText::Open);
    mnuFilterStatusClosed->setChecked(status == PositionText::Closed);
    m_values.Filters.StatusFilter = status;
}

void PortfolioForm::SetPositionFilter(const QString &type)
{
    mnuFilterPositionLong->setChecked(type == PositionText::Long);
    mnuFilterPositionShort->setChecked(type == PositionText::Short);
    m_values.Filters.PositionFilter = type;
}

// A null date stands for no filter: the item is unchecked and its caption loses the date. Nothing
// is refilled here.
void PortfolioForm::SetMinDateFilter(const QDate &date)
{
    mnuFilterDateMinimum->setChecked(!date.isNull());
    mnuFilterDateMinimum->setText(date.isNull()
                                      ? QStringLiteral("Opened after")
                                      : QStringLiteral("Opened after: ") + dateText(date));
    m_values.Filters.MinDateFilter = date;
}

void PortfolioForm::SetMaxDateFilter(const QDate &date)
{
    mnuFilterDateMaximum->setChecked(!date.isNull());
    mnuFilterDateMaximum->setText(date.isNull()
                                      ? QStringLiteral("Closed before")
                                      : QStringLiteral("Closed before: ") + dateText(date));
    m_values.Filters.MaxDateFilter = date;
}

void PortfolioForm::SetSymbolFilter(const QString &symbol)
{
    // While a double click on a position switches the chart, the symbol filter stays.
    if (m_holdRefresh)
        return;
    mnuFilterSymbol->setChecked(!symbol.isEmpty());
    // With no filter set, the caption names the selected symbol instead, so the unchecked item
    // still shows a candidate for the filter.
    mnuFilterSymbol->setText(QStringLiteral("Symbol = ") +
                             (symbol.isEmpty() ? SelectedSymbol() : symbol));
    m_values.Filters.SymbolFilter = symbol;
}

// Unlike the other filter setters, this one refills the window itself, so a caller that sets
// several filters would pay for an extra refresh.
void PortfolioForm::SetUseGlobalFilter(bool on)
{
    m_values.Filters.UseGlobalFilter = on;
    mnuFilterGlobalFilter->setChecked(on);
    RefreshForm();
}

void PortfolioForm::SetAutoFilter(bool on)
{
    m_values.Filters.AutoFilter = on;
    mnuFilterAutoFilter->setChecked(on);
}

void PortfolioForm::ResetFilter()
{
    // One refresh, with every filter off.
    m_values.Filters.UseGlobalFilter = false;
    mnuFilterGlobalFilter->setChecked(false);
    SetSymbolFilter({});
    SetMinDateFilter({});
    SetMaxDateFilter({});
    SetStatusFilter({});
    SetPositionFilter({});
    RefreshForm();
}

// The first selected row wins; without a selection the current row is used, and without either the
// result is empty. The symbol is read from column 1 of that row, whichever column the index itself
// points to.
QString PortfolioForm::selectedSymbolOf(const QTreeView *list) const
{
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    const QModelIndex row = selected.isEmpty() ? list->currentIndex() : selected.first();
    return row.isValid() ? row.siblingAtColumn(1).data().toString() : QString();
}

// The symbol Filter > Symbol would take, shown as the item's caption when the menu opens.
void PortfolioForm::mnuFilter_Opening()
{
    // The symbol stays empty on a tab other than the two lists. An empty positions list keeps the
    // symbol selected earlier, as it has no row to read one from.
    QString symbol;
    if (TabStrip->currentWidget() == frmPositions)
        symbol =
            m_positionRows->rowCount() == 0 ? SelectedSymbol() : selectedSymbolOf(PositionsList);
    else if (TabStrip->currentWidget() == frmTransactions)
        symbol = selectedSymbolOf(TransactionsList);
    mnuFilterSymbol->setText(QStringLiteral("Symbol=") + symbol);
    SetSelectedSymbol(symbol);
}

void PortfolioForm::mnuFilterSymbol_Click()
{
    // SetSymbolFilter ignores its argument while this flag is set, so it is dropped first for the
    // command to take effect.
    m_holdRefresh = false;
    // The check mark found here decides the direction: checked removes the filter, unchecked takes
    // the symbol of the row selected in the visible list.
    if (mnuFilterSymbol->isChecked()) {
        mnuFilterSymbol->setChecked(false);
        SetSymbolFilter({});
    } else {
        mnuFilterSymbol->setChecked(true);
        const QTreeView *list = TabStrip->currentWidget() == frmPositions      ? PositionsList
                                : TabStrip->currentWidget() == frmTransactions ? TransactionsList
                                                                               : nullptr;
        // The Summary tab gives no list, and an empty list has no symbol to offer; in both cases
        // SetSymbolFilter is not called.
        if (list && list->model()->rowCount() > 0)
            SetSymbolFilter(selectedSymbolOf(list));
    }
    RefreshForm();
}

void PortfolioForm::mnuFilterStatus_Click(const QString &status)
{
    // Choosing the status already in force turns it off: with Open set, a click on Open passes an
    // empty status, while a click on Closed switches straight over.
    SetStatusFilter(StatusFilter() == status ? QString() : status);
    // This refills the positions list and the summary and leaves the transactions list alone,
    // where RefreshForm would refill all of them.
    RefreshPositionsList();
    RefreshSummaryReport();
}

void PortfolioForm::mnuFilterPosition_Click(const QString &type)
{
    SetPositionFilter(PositionFilter() == type ? QString() : type);
    RefreshPositionsList();
    RefreshSummaryReport();
}

void PortfolioForm::mnuFilterDateMinimum_Click()
{
    const auto date =
        askDate(QStringLiteral("Earliest date to include (enter 0 to remove filter):"),
                MinDateFilter(), QStringLiteral("Invalid date please retry."));
    // nullopt means the answer could not be read as a date, and the old filter stays. A null date
    // passes this test and clears the filter below.
    if (!date)
        return;
    SetMinDateFilter(*date);
    RefreshForm();
}

void PortfolioForm::mnuFilterDateMaximum_Click()
{
    const auto date = askDate(QStringLiteral("Lastest date to include (enter 0 to remove filter):"),
                              MaxDateFilter(), QStringLiteral("Invalid date, please retry."));
    if (!date)
        return;
    SetMaxDateFilter(*date);
    RefreshForm();
}

void PortfolioForm::mnuFilterAutoFilter_Click()
{
    // Turning the switch off hands over to the symbol command, which acts on the item's check
    // mark: a checked symbol filter is removed there, and the window is refreshed by that command
    // too.
    if (AutoFilter()) {
        SetAutoFilter(false);
        mnuFilterSymbol_Click();
        return;
    }
    SetAutoFilter(true);
    const QString chartSymbol = Host().ChartSymbol();
    // The selected symbol must be set before the filter, since the next line reads it back through
    // SelectedSymbol().
    SetSelectedSymbol(chartSymbol);
    SetSymbolFilter(SelectedSymbol());
    // Written after SetSymbolFilter, which puts its own caption on the same item and would
    // overwrite this one.
    mnuFilterSymbol->setText(QStringLiteral("Symbol=") + chartSymbol);
    RefreshForm();
}

} // namespace korvale
