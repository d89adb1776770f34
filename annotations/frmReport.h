#pragma once

#include "annotations/ListReport.h"

#include <QMainWindow>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvale {

// Shows a report's columns and rows in a list view; a column whose caption or texts need more
// than the report's width at the person's font gets what they need.
void FillReportList(QTreeWidget &list, const ListReport &report);

// "List Form": a report window that shows rows of texts in columns. A caller sets its caption
// and ReportName, fills Report() (rows, then columns emptied; columns added; rows added) and
// calls RefreshList, then shows it. The person sorts the rows by clicking a column, shows a
// row's symbol in the chart with a double click and exports the list (File > Export); while
// it is open the main window keeps its symbol's row selected (SetCurrentSymbol). Its place,
// size and ReportName are kept in "frmReport.bag" in the program folder, so that the start-up
// can rebuild the report it showed. One window for the run (LoadedOrNewForm "frmReport").
class frmReport : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(QString ReportName MEMBER ReportName)

public:
    explicit frmReport(QWidget *parent = nullptr);

    // The name of the report shown ("TrendlinesReport"); restored from the window-state file.
    QString ReportName;

    // The rows and columns shown; RefreshList shows changes made to them.
    ListReport &Report() { return m_report; }
    void RefreshList();

    // Selects the first row, in the order shown, whose symbol begins with the text, after
    // clearing the selection; only when the first column holds symbols.
    Q_INVOKABLE void SetCurrentSymbol(const QString &symbol);
    // File > Export: asks for a file and writes the list as comma-separated text.
    void Export();

    QTreeWidget *List;
    QAction *mnuFileExport;
    QAction *mnuFileExit;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void loadState();
    void saveState() const;
    void List_ColumnClick(int column);
    void List_DblClick(const QTreeWidgetItem *item);
    // The position in Report() of the row an item of the list shows.
    int rowOf(QTreeWidgetItem *item) const;
    void selectRow(int row);

    ListReport m_report;
};

} // namespace korvale
