// The portfolio window's commands on its transactions: New Transaction, Change, Delete and
// Select All, and the exchange with comma-separated files (Import Transactions, Export).
#include "portfolio/forms/PortfolioForm.h"

#include "annotations/FollowListHost.h"
#include "annotations/ListReport.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "market/MarketHost.h"
#include "platform/DialogService.h"
#include "platform/FileReader.h"
#include "platform/ListExport.h"
#include "platform/ProgramFolder.h"
#include "platform/VB.h"
#include "portfolio/formlogic/PortfolioListModel.h"
#include "portfolio/formlogic/TransactionCsv.h"
#include "portfolio/forms/TransactionForm.h"
#include "portfolio/model/Portfolio.h"

#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>

namespace korvale {

namespace {

// TransactionForm::ShowModal returns this text only after btnOkay_Click has posted the
// transaction. The two spellings must stay equal, or each posted transaction would be taken for a
// cancelled one here.
const QString Okay = QStringLiteral("Okay");
// A file of transactions larger than this is no file of transactions.
constexpr qint64 ImportLimit = 256LL * 1024 * 1024;

// The chart loads its symbol again, which redraws its trade markers.
void reloadChart()
{
    // A hidden chart, or one without a symbol, is left alone.
    FollowListHost &chart = ListHost();
    const QString symbol = Host().ChartSymbol();
    if (chart.Visible() && !symbol.isEmpty())
        chart.SetSymbol(symbol);
}

// The list as the export writes it: every column, hidden ones included, with the texts shown.
ListReport reportOf(const QAbstractItemModel &list)
{
    // The texts come from the model's default display role, so the file holds what the list would
    // show, in the model's present row order. A column's caption serves as its key too.
    ListReport report;
    for (int c = 0; c < list.columnCount(); ++c) {
        const QString caption = list.headerData(c, Qt::Horizontal).toString();
        report.AddColumn({.Key = caption, .Caption = caption});
    }
    for (int r = 0; r < list.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list.columnCount(); ++c)
            cells << list.index(r, c).data().toString();
        report.AddRow(cells);
    }
    return report;
}

} // namespace

// Selects and scrolls to the first row that pick accepts. The old selection is cleared first, so
// when pick accepts none, nothing stays selected. The index is taken in column 1, and the Rows
// flag widens the selection to the whole row.
void PortfolioForm::selectTransactionRow(const std::function<bool(int)> &pick)
{
    TransactionsList->clearSelection();
    for (int i = 0; i < m_transactionRows->rowCount(); ++i) {
        if (pick(i)) {
            const QModelIndex row = m_transactionRows->index(i, 1);
            TransactionsList->selectionModel()->setCurrentIndex(
                row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            TransactionsList->scrollTo(row);
            return;
        }
    }
}

void PortfolioForm::mnuFileNewTransaction_Click()
{
    if (!m_portfolio)
        return;
    // Today is proposed only while the form holds no valid date; otherwise the held date is
    // proposed again.
    if (!TransactionDate.isValid())
        TransactionDate = QDate::currentDate();
    const float fees = G().Settings.DefaultTransactionCost;
    auto transaction = std::make_shared<korvale::Transaction>();
    transaction->TransDate = TransactionDate;
    // Positions carry their units whether long or short: a symbol with open positions is
    // proposed for selling them, one without for buying 100.
    const float open = m_portfolio->openunits(m_selectedSymbol);
    // With 250 units open the form proposes selling 250; with none open it proposes buying 100.
    transaction->TransType = open > 0 ? TransType::Sell : TransType::Buy;
    transaction->Units = open == 0 ? 100 : open;
    transaction->Symbol = m_selectedSymbol;
    transaction->TransFees = fees;
    transaction->TransPrice = 0;
    transaction->PortfolioId = m_portfolio->RecId;
    TransactionForm &form = TransactionForm::Instance();
    form.SetTransaction(transaction);
    form.Calculate();
    if (form.ShowModal(this) != Okay)
        return;
    m_portfolio->RecalcPositions();
    RefreshTransactionsList();
    RefreshPositionsList();
    // No key was given to the new transaction above, so it is read only once the form has posted.
    // The row is then looked up by key in the refreshed list, since its position there isn't known
    // beforehand.
    const QString key = transaction->Key;
    selectTransactionRow([this, &key](int row) { return m_transactionRows->Key(row) == key; });
    reloadChart();
}

void PortfolioForm::mnuEditChange_Click()
{
    const QItemSelectionModel *selection = TransactionsList->selectionModel();
    const QModelIndexList selected = selection->selectedRows();
    if (!m_portfolio || m_transactionRows->rowCount() == 0 || selected.isEmpty())
        return;
    const QModelIndex current = TransactionsList->currentIndex();
    // The current row can lie outside the selection. With rows 2 and 5 selected and row 7 current,
    // the first entry of the selection is edited, not row 7.
    int place = current.isValid() && selection->isRowSelected(current.row())
                    ? current.row()
                    : selected.first().row();
    const auto transaction = m_portfolio->Transactions.Find(m_transactionRows->Key(place));
    if (!transaction)
        return;
    // Kept before the form opens: btnOkay_Click writes the boxes into this same object, so
    // afterwards the old date and symbol could no longer be compared.
    const QDate date = transaction->TransDate;
    const QString symbol = transaction->Symbol;
    TransactionForm &form = TransactionForm::Instance();
    form.SetTransaction(transaction);
    if (form.ShowModal(this) != Okay)
        return;
    if (transaction->TransDate != date || transaction->Symbol != symbol)
        place = m_transactionRows->rowCount() - 1;
    m_portfolio->RecalcPositions();
    RefreshTransactionsList();
    RefreshPositionsList();
    selectTransactionRow([place](int row) { return row == place; });
}

void PortfolioForm::mnuEditDelete_Click()
{
    if (!m_portfolio)
        return;
    if (MsgBoxShow(QStringLiteral("Are you sure you want to delete the selected transactions?"),
                   MsgBox::YesNo, QStringLiteral("Confirm Deletion")) != MsgBox::Yes)
        return;
    {
        const WaitCursor wait;
        DBConnection &db = *G().MainConnection;
        const QString notDone =
            QStringLiteral("The selected transactions of the portfolio %1 were not deleted")
                .arg(m_portfolio->Name());
        // The selected rows go together: when one can't be deleted, every one stays, with
        // its transaction.
        DBConnection::Transaction deleting(db);
        // Every return from here up to the commit leaves the block with the database transaction
        // uncommitted.
        if (!deleting.Begun(notDone))
            return;
        // Has to precede the first removal below, so that the portfolio's own list can be put back
        // along with the stored rows.
        m_portfolio->UndoOnRollback(db);
        const QItemSelectionModel *selection = TransactionsList->selectionModel();
        // Goes from the last row to the first, so a removal can't shift the rows still to be
        // visited: with 2 and 5 selected, 5 goes first and 2 is still 2.
        for (int i = m_transactionRows->rowCount() - 1; i >= 0; --i) {
            if (!selection->isRowSelected(i))
                continue;
            const QString key = m_transactionRows->Key(i);
            const auto transaction = m_portfolio->Transactions.Find(key);
            if (!transaction)
                continue;
            // The stored row is deleted before the object leaves the list. The key is turned into
            // an index afresh each time, because earlier removals move the indices.
            if (!transaction->Delete())
                return;
            m_portfolio->Transactions.Remove(m_portfolio->Transactions.IndexOf(key));
        }
        // The lists and positions are rebuilt only after the commit, so a deletion that fails
        // never reaches the window.
        if (!deleting.Committed(notDone))
            return;
        RefreshTransactionsList();
        rebuildPositions();
        RefreshPositionsList();
    }
    reloadChart();
}

void PortfolioForm::mnuEditSelectAll_Click()
{
    TransactionsList->setFocus();
    TransactionsList->selectAll();
}

void PortfolioForm::mnuFileImport_Click()
{
    if (!m_portfolio)
        return;
    const QString path = Dialogs().OpenFileName(
        QStringLiteral("Import Transactions"),
        QStringLiteral("Text File (*.csv) (*.CSV);;All Files(*.*) (*.*);;Directories (*.)"),
        QStringLiteral("*.csv"));
    if (!path.isEmpty()) {
        QString problem;
        // On failure the result is empty and problem holds the text to show.
        const std::optional<QByteArray> bytes = ReadWholeFile(path, ImportLimit, &problem);
        if (!bytes) {
            MsgBoxShow(problem);
            return;
        }
        // The whole text is read before the portfolio is touched, so an error in any line leaves
        // the portfolio as it was.
        const TransactionCsv read = ReadTransactionCsv(QString::fromUtf8(*bytes));
        if (!read.Error.isEmpty()) {
            MsgBoxShow(path + QStringLiteral(": ") + read.Error +
                       QStringLiteral("\nNo transaction was imported."));
            return;
        }
        // Imported into a partial list, the next save would drop the stored transactions.
        if (!m_portfolio->TransactionsLoaded)
            m_portfolio->ReadTransactions();
        // The rows read take this portfolio's id before they are inserted, which ties them to it.
        for (const auto &transaction : read.Transactions)
            transaction->PortfolioId = m_portfolio->RecId;
        m_portfolio->InsertTransactions(read.Transactions);
    }
    // Also reached when the file dialog was cancelled, so nothing from here on may assume that
    // rows were added.
    m_portfolio->RecalcPositions();
    RefreshForm();
}

void PortfolioForm::mnuFileExport_Click()
{
    // The tab's caption decides both the proposed file name and the list written: "Positions"
    // proposes Positions.csv and writes the positions. A tab with any caption other than the two
    // tested below writes ReportList, so renaming a tab means changing the comparison too.
    const QString caption = TabStrip->tabText(TabStrip->currentIndex());
    const QString path = Dialogs().SaveFileName(
        QStringLiteral("Export"),
        QStringLiteral(
            "Comma delimited values (*.csv) (*.CSV);;All Files(*.*) (*.*);;Directories (*.)"),
        ProgramFile(caption + QStringLiteral(".csv")));
    if (path.isEmpty())
        return;
    const QAbstractItemModel *list = caption == QLatin1String("Positions") ? PositionsList->model()
                                     : caption == QLatin1String("Transactions")
                                         ? TransactionsList->model()
                                         : ReportList->model();
    WriteListExport(path, reportOf(*list).Csv());
}

} // namespace korvale
