#pragma once

#include "core/ChangeSaver.h"
#include "webdata/QuoteReportModel.h"
#include "webdata/WaitingWindow.h"

#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QMenuBar;
class QTreeWidget;

namespace korvale {

// The quote report window ("YahooReport"): every followed symbol's quotes in the columns of
// one quote report, sortable by a column, exported as comma-separated text; a double click on
// a row charts its symbol. One instance; Exit hides it, closing it saves its place
// ("YahooReport.bag") and the report's column widths; it closes when its report is deleted.
// Its logic is QuoteReportModel.
class YahooReport : public QWidget, public ChangeHolder
{
    Q_OBJECT

public:
    explicit YahooReport(QWidget *owner = nullptr);
    ~YahooReport() override;
    // The loaded window, or a new one owned by `owner`.
    static YahooReport *Instance(QWidget *owner = nullptr);

    QuoteReportModel &Model() { return m_model; }
    // Fetches the quotes and fills the list.
    Q_INVOKABLE void Update();
    // Writes the list to a file the person chooses.
    void Export();
    // The column widths the person set, when the report does not hold them yet, for the
    // program's closing.
    ChangeSaver HeldChanges() override;

    // Set by the program: charts the symbol of a double-clicked row.
    std::function<void(const QString &symbol)> SymbolChosen;

    QMenuBar *Menu;
    QAction *mnuFileExport;
    QAction *mnuFileExit;
    QAction *mnuViewRefresh;
    QAction *mnuSettingsFilter;
    QAction *mnuSettingsAutoRefresh;
    QAction *mnuYahooFinance;
    QTreeWidget *List;
    QLabel *txtMessage;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fill();
    void selectSymbol();
    void placeMessage();
    void loadState();
    void saveState() const;
    // The widths of the report's columns as the list shows them (twips); none without a report.
    QList<int> shownWidths() const;

    QuoteReportModel m_model;
    WaitingWindow m_waiting{this, {&m_model.Inet()}, [this] { return m_model.Busy(); }};
    int m_sortColumn = -1;
};

} // namespace korvale
