#pragma once

#include "annotations/ListReport.h"

#include <QMainWindow>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvale {

class frmProgress;

// "Portfolio Reports": the returns of the current portfolio by symbol, or of every portfolio
// of the user, one row each, the cells taken from the statistics the portfolio window computes
// for the positions its filters choose. The window drives the portfolio window for each row
// and puts its portfolio and filters back afterwards. The rows sort on a column (as text),
// export as comma-separated text, and a double click hands a row's symbol or portfolio to the
// chart. Its place and size are kept in "PortfolioReports.bag". One window for the run.
class PortfolioReports : public QMainWindow
{
    Q_OBJECT

public:
    static PortfolioReports &Instance();

    void ReturnBySymbol();
    void ReturnByPortfolio();
    // Selects the first row whose symbol begins with the text, in the symbol report.
    void SetCurrentSymbol(const QString &symbol);
    // File > Export: asks for a file (a second time with "*.csv" when the first is cancelled).
    void Export();

    const ListReport &Report() const { return m_report; }

    QTreeWidget *List;
    QAction *mnuFileExport;
    QAction *mnuFileExit;
    QAction *mnuReportReturnBySymbol;
    QAction *mnuReturnByPortfolio;
    frmProgress *Progress;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit PortfolioReports(QWidget *owner);
    void startReport(const QString &caption, const QString &message, bool bySymbol);
    void List_DblClick();

    ListReport m_report;
    // A report runs: another one waits for it to end.
    bool m_running = false;
};

} // namespace korvale
