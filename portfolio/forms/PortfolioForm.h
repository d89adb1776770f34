#pragma once

#include "core/ChangeSaver.h"
#include "portfolio/formlogic/PortfolioColumns.h"
#include "portfolio/formlogic/PortfolioFilters.h"
#include "portfolio/formlogic/PortfolioFormState.h"
#include "portfolio/stats/ResultsSummary.h"

#include <QDate>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTabWidget;
class QTreeView;
class QTreeWidget;

namespace korvale {

class CanvasWidget;
class DBConnection;
class Portfolio;
class PortfolioListModel;

// "Portfolio": the tool window that shows one portfolio, its positions, its transactions and
// the summary of its results, each on a tab, with menus to filter, recalculate and purge. One
// window for the run (Instance()): its values (the portfolio shown, the filters, the sort
// columns, the switches) live from its first use to the end of the run, across closing and
// reopening. Its place and size are kept in "PortfolioForm.bag" in the program folder, its
// property sheet per user in table SavedProperty. The chart window opens it (Portfolio >
// View), hands it its portfolio and pushes its symbol; other windows refresh it.
class PortfolioForm : public QMainWindow, public ChangeHolder
{
    Q_OBJECT

public:
    // The window of the run, made with its saved properties at its first use.
    static PortfolioForm &Instance();
    // The window of the run when it has been made, else null.
    static PortfolioForm *Existing();
    // True while the window is open.
    static bool Loaded();

    // The portfolio shown; setting it loads, values and recalculates it as needed and refreshes
    // the window; another portfolio than the one shown sorts the positions on their units.
    std::shared_ptr<korvale::Portfolio> Portfolio() const { return m_portfolio; }
    void SetPortfolio(const std::shared_ptr<korvale::Portfolio> &portfolio);
    // Refills the lists and the summary from the portfolio (unless a double click on a
    // position is switching the chart's symbol).
    void RefreshForm();

    // The property sheet kept in SavedProperty.
    PropertyItems GetProperties() const;
    void SetProperties(const PropertyItems &items);
    void SetProperty(const QString &name, const QVariant &value);
    // Its property sheet when it differs from the stored one, for the program's closing.
    ChangeSaver HeldChanges() override;

    // The caption of the tab last clicked; empty until the first click of the run.
    QString CurrentView() const { return m_currentView; }
    void SetCurrentView(const QString &view);

    // The sort columns of the lists, counted from 1: setting the column sorted on reverses
    // the order, another column sorts ascending on it.
    qint16 PositionsSortIdx() const { return m_values.PositionsSortIdx; }
    void SetPositionsSortIdx(qint16 index);
    qint16 TransactionsSortIdx() const { return m_values.TransactionsSortIdx; }
    void SetTransactionsSortIdx(qint16 index);

    // The filters, each setter showing its value in the Filter menu.
    const PortfolioFilters &Filters() const { return m_values.Filters; }
    QString SymbolFilter() const { return m_values.Filters.SymbolFilter; }
    void SetSymbolFilter(const QString &symbol);
    QString StatusFilter() const { return m_values.Filters.StatusFilter; }
    void SetStatusFilter(const QString &status);
    QString PositionFilter() const { return m_values.Filters.PositionFilter; }
    void SetPositionFilter(const QString &type);
    QDate MinDateFilter() const { return m_values.Filters.MinDateFilter; }
    void SetMinDateFilter(const QDate &date);
    QDate MaxDateFilter() const { return m_values.Filters.MaxDateFilter; }
    void SetMaxDateFilter(const QDate &date);
    bool UseGlobalFilter() const { return m_values.Filters.UseGlobalFilter; }
    void SetUseGlobalFilter(bool on);
    bool AutoFilter() const { return m_values.Filters.AutoFilter; }
    void SetAutoFilter(bool on);
    // Every filter off but AutoFilter; refreshes the window.
    void ResetFilter();
    // The portfolio's positions that pass the filters; nullopt without a portfolio.
    std::optional<PositionList> FilteredPositions() const;

    // The statistics table of the positions (the buy-and-hold draw-down follows SymbolFilter).
    SummaryTable ResultsSummary(const PositionList &positions) const;

    // The symbol of the row last clicked, or pushed by the chart window.
    QString SelectedSymbol() const { return m_selectedSymbol; }
    void SetSelectedSymbol(const QString &symbol);
    // The chart's symbol: selects the first position of that symbol when a row was selected.
    QString CurrentSymbol() const { return m_currentSymbol; }
    void SetCurrentSymbol(const QString &symbol);

    bool UseAutoSeek() const { return m_values.UseAutoSeek; }
    void SetUseAutoSeek(bool on);

    // Refreshed by the chart window after it refreshes intraday prices; off at creation.
    bool AutoRefresh = false;
    // The date of the chart's current bar: the date a new transaction proposes.
    QDate TransactionDate;

    QTabWidget *TabStrip;
    QWidget *frmPositions;
    QWidget *frmTransactions;
    QWidget *frmReport;
    // The lists over their rows (PortfolioListModel): the row shown at r has its symbol in
    // column 1.
    QTreeView *PositionsList;
    QTreeView *TransactionsList;
    QTreeWidget *ReportList;
    QFrame *VDivider;
    QLabel *lblHistogram;
    CanvasWidget *Histogram;

    QAction *mnuFileNewTransaction;
    QAction *mnuFileSave;
    QAction *mnuFileImport;
    QAction *mnuFileExport;
    QAction *mnuFileExit;
    QMenu *mnuEdit;
    QAction *mnuEditChange;
    QAction *mnuEditDelete;
    QAction *mnuEditSelectAll;
    QMenu *mnuFilter;
    QAction *mnuFilterSymbol;
    QAction *mnuFilterStatusOpen;
    QAction *mnuFilterStatusClosed;
    QAction *mnuFilterDateMinimum;
    QAction *mnuFilterDateMaximum;
    QAction *mnuFilterPositionLong;
    QAction *mnuFilterPositionShort;
    QAction *mnuFilterGlobalFilter;
    QAction *mnuFilterAutoFilter;
    QAction *mnuFilterReset;
    QAction *mnuSettingsAutoRefresh;
    QAction *mnuUtilitieUseAutoSeek;
    QAction *mnuUtilitiesRecalcPositions;
    QAction *mnuUtilitiesRefeshForm;
    QAction *mnuUtilitiesPurgeSymbol;
    QAction *mnuHelpTopics;

    // The menu commands, for the menus and for scripts and tests.
    void mnuFilterSymbol_Click();
    void mnuFilterStatus_Click(const QString &status);
    void mnuFilterPosition_Click(const QString &type);
    void mnuFilterDateMinimum_Click();
    void mnuFilterDateMaximum_Click();
    void mnuFilterAutoFilter_Click();
    void mnuFilter_Opening();
    void mnuUtilitiesRecalcPositions_Click();
    void mnuUtilitiesPurgeSymbol_Click();
    // PortfolioFormTransactions.cpp
    void mnuFileNewTransaction_Click();
    void mnuFileImport_Click();
    void mnuFileExport_Click();
    void mnuEditChange_Click();
    void mnuEditDelete_Click();
    void mnuEditSelectAll_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PortfolioForm(QWidget *parent);

    // PortfolioForm.cpp
    void buildMenus();
    QWidget *listPage(QTreeView *list, PortfolioListModel *rows,
                      const std::vector<PortfolioColumn> &columns);
    void loadState();
    void saveState();
    void TabStrip_Click(int index);
    void PurgeOrphanTransactions();
    // Deletes the transactions and positions of the symbols, in one database transaction.
    void clearSymbols(DBConnection &db, const QStringList &symbols);
    // Rebuilds the positions of the symbol (of every symbol: empty) from the transactions. They
    // are stored with the portfolio, which is changed: the program's closing, or the window's,
    // stores them.
    void rebuildPositions(const QString &symbol = {});

    // PortfolioFormLists.cpp
    struct ListSort
    {
        bool Sorted = false;
        int SortKey = 0;
        Qt::SortOrder Order = Qt::AscendingOrder;
    };
    void RefreshTransactionsList();
    void RefreshPositionsList();
    void applySort(PortfolioListModel *rows, const ListSort &sort);
    void PositionsList_Click();
    void PositionsList_DblClick();
    void TransactionsList_Click();
    QString selectedSymbolOf(const QTreeView *list) const;

    // PortfolioFormTransactions.cpp: selects the first row of the transactions list that
    // `pick` takes (by its position from 0) and scrolls it into view; none when there is none.
    void selectTransactionRow(const std::function<bool(int)> &pick);

    // PortfolioFormSummary.cpp
    void buildSummaryPage();
    void arrangeSummaryPage();
    void RefreshSummaryReport();
    void RefreshHistogram(const PositionList &positions);
    bool divider_MouseEvent(QEvent *event);

    std::shared_ptr<korvale::Portfolio> m_portfolio;
    PortfolioListModel *m_positionRows;
    PortfolioListModel *m_transactionRows;
    PortfolioFormValues m_values;
    QString m_currentView;
    QString m_selectedSymbol;
    QString m_currentSymbol;
    ListSort m_positionsSort;
    ListSort m_transactionsSort;
    bool m_holdRefresh = false;
    // Opened and not closed since: showing the window again after it was only hidden (the
    // portfolio report hides it while it works) is no opening.
    bool m_opened = false;
    float m_dividerLeft = DividerDesignLeft;
    bool m_dragging = false;
};

} // namespace korvale
