#pragma once

#include "webdata/IntradayQuotes.h"
#include "webdata/SyncHttp.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace korvale {

class Symbol;

// The data management window's logic ("Data Management Tool", ImportForm): the list of every
// stored symbol with its last stored day, the start date, the data source and automatic
// adjustment, the price history download (DataManagementDownload.cpp), the deletion of
// stored history and the start-up's question whether the history is out of date. The window
// shows this state and forwards the person's actions; the signals tell it what changed.
// Prompts go through the dialog service.
class DataManagement : public QObject
{
    Q_OBJECT
public:
    // One row of the symbol list.
    struct Item
    {
        QString Symbol;
        QDate LastDate;       // the newest stored bar's; null: no stored prices
        QString LastDateText; // as shown; emptied when its prices were deleted
        bool Selected = false;
    };

    enum class Deletion
    {
        None, // no option chosen yet
        All,
        Before,
        After,
        Between,
    };
    // The date boxes of the deletion panel, as typed.
    struct DeletionDates
    {
        QString Before;
        QString After;
        QString From;
        QString To;
    };

    // The window's own state at creation: the earliest date, AutoAdjust, the start date and
    // the data source from the settings; the test file "zxcvbnm.txt" in the program folder.
    explicit DataManagement(QObject *parent = nullptr);
    // Deletes the test file (so does the end of the program, should the window outlive it).
    ~DataManagement() override;

    // ---- What the main window sets and reads ----
    QDate ToDate;       // end of the requested range: today at every activation
    bool Dirty = false; // prices were imported or deleted
    bool AutoRun = false;
    bool RunAll = false;

    // "Google" or "Yahoo"; another text leaves the source as it is.
    QString DataSource() const { return m_dataSource; }
    void SetDataSource(const QString &source);
    QDate FromDate() const { return m_fromDate; }
    // Also writes the date into the start date box.
    void SetFromDate(const QDate &date);
    QString SelectedSymbol() const { return m_selectedSymbol; }
    // Also selects the symbol in the list.
    void SetSelectedSymbol(const QString &symbol);
    bool AutoAdjust() const { return m_autoAdjust; }
    // Also the setting AutoAdjust, saved with the settings.
    void SetAutoAdjust(bool on);

    // ---- The window's state ----
    const QList<Item> &Items() const { return m_items; }
    // The person selected or unselected a row.
    void SetItemSelected(int index, bool selected);
    QString FromDateText() const { return m_fromDateText; }
    void SetFromDateText(const QString &text);
    QString MessagePanel() const { return m_messagePanel; }
    QString StatusPanel() const { return m_statusPanel; }
    bool ProgressVisible() const { return m_progressVisible; }
    int ProgressMaximum() const { return m_progressMaximum; }
    // In half steps of a symbol: a symbol under way shows half done.
    double ProgressValue() const { return m_progressValue; }
    // True while a download runs: only Exit may act meanwhile.
    bool Running() const { return m_running; }
    // The client of every request of the window; its time-out question comes after 10 seconds.
    SyncHttp &Inet() { return m_inet; }

    // ---- Commands ----
    // The window became active: the list is read again, the start date follows the selection,
    // and with AutoRun the symbols are selected and downloaded (true: the caller runs Run).
    bool Activate();
    // Downloads the history of the selected symbols.
    void Run();
    // Reads every stored symbol into the application's Symbols and the list.
    void PopulateSymbolList();
    void SelectAll();
    void SelectSymbolInList(const QString &symbol);
    // A click in the list: the start date becomes the earliest date among the selected rows.
    void ListClicked();
    // Sorts the list ascending by a column (0 symbol, 1 last date).
    void SortByColumn(int column);
    // "Execute": deletes the chosen range of the selected symbols' stored history, after asking,
    // in one transaction: when the database can't be had, one message names the symbols whose
    // prices were not deleted, and nothing changes.
    void Execute(Deletion mode, const DeletionDates &dates);
    // "Exit": stops the download at its next step and abandons the running request.
    void Exit();
    // Whether the history service offers a day newer than the newest stored one; asks it for
    // the first followed symbol's days. False without symbols, followed symbols or a service
    // address (asked at start-up, it says nothing of what is missing).
    bool HistoryOutOfDate();
    // The earliest last stored day among the selected rows; the earliest date when one of
    // them has none.
    QDate EarliestSelectedDate() const;

    // ---- Intraday quotes (DataManagementIntraday.cpp) ----
    // Asks the quote service for every followed symbol's current quote and stores them:
    // "Success", or "Failed" after saying what went wrong.
    QString RequestIntradayPrices();
    // Asks for one symbol's quote (the symbol switch asks it). A service that gives no answer
    // switches the quotes off, which the main window's first panel says, until a
    // RequestIntradayPrices gets one; a service without an address is not asked.
    void UpdateIntradayPrice(const QString &symbol);
    // Whether an unanswered UpdateIntradayPrice switched the quotes off.
    static bool IntradayQuotesOff();

    // Set by the program around the window: the main window's first status panel shows the
    // request's state; the portfolio window values its open positions anew after a download
    // or new quotes; the current view's series other than its chart series are read again
    // after new quotes, so that overlays show them.
    std::function<void(const QString &text)> MainStatus;
    std::function<void()> PortfolioWindowRepriced;
    std::function<void()> OtherSeriesReread;

signals:
    void ItemsChanged();
    void ItemChanged(int index);
    void FromDateTextChanged();
    void PanelsChanged();
    void ProgressChanged();
    void RunningChanged(bool running);
    void ItemShown(int index);
    void ListFocused();
    // An automatic download is done: the window hides, which ends its modal display.
    void Finished();

private:
    // ---- DataManagementDownload.cpp ----
    // Downloads the queued symbols; true when it reached the end of the queue.
    bool downloadNextSymbol();
    void downloadSymbol(const std::shared_ptr<Symbol> &symbol);
    // The download ran into a symbol it can't use: says so, and stops it when it can't go on.
    void goOnAfter(const QString &code, const QString &problem, bool notAvailable);
    void finishDownload();

    // ---- DataManagementIntraday.cpp ----
    // Stores a quote reply and brings what shows quotes up to date; its Error is the reason a
    // line or the quotes were refused, empty when all went in.
    StoredQuotes storeQuotes(QByteArrayView reply);

    // A date as the person typed it (the form dateText writes included); nullopt when the text
    // is not one. An empty text and day 0 are the null date (unset).
    static std::optional<QDate> typedDate(const QString &text);
    static QString notADate(const QString &text);
    // A sentence of the client or the database, ended with a full stop.
    static QString sentence(QString text);

    void setPanels(const QString &message, const QString &status);
    void setProgress(bool visible, int maximum, double value);
    void setSelected(int index, bool selected);
    int indexOf(const QString &symbol) const;
    QString earliestText() const;

    QList<Item> m_items;
    QString m_dataSource = QStringLiteral("Yahoo");
    QDate m_fromDate;
    QString m_fromDateText;
    QString m_selectedSymbol;
    QDate m_earliestDate;
    bool m_autoAdjust = false;
    QString m_messagePanel;
    QString m_statusPanel;
    bool m_progressVisible = false;
    int m_progressMaximum = 0;
    double m_progressValue = 0;
    bool m_running = false;

    // The download: the queue of symbols, where it stands, and the request to stop.
    QList<std::shared_ptr<Symbol>> m_queue;
    int m_position = 0;
    bool m_stop = false;
    QString m_currentSymbol;
    QString m_requestAddress;

    SyncHttp m_inet;
};

} // namespace korvale
