#pragma once

#include "webdata/QuoteReportList.h"
#include "webdata/SyncHttp.h"

#include <QObject>
#include <memory>

namespace korvale {

class Report;

// The quote report window's logic: which report it shows, the rows of the last reply, the
// message laid over the list and the symbol whose row is selected. One request asks for every
// followed symbol (only those the filter admits while Filtered and the filter is on) and every
// column of the report.
class QuoteReportModel : public QObject
{
    Q_OBJECT

public:
    explicit QuoteReportModel(QObject *parent = nullptr);

    bool Filtered = false;
    bool AutoRefresh = false;
    QString ReportKey;

    // The report whose columns the list shows: that of the last Update that filled the rows;
    // null until one did. An Update of another report that gets no quotes leaves it as it was.
    // A report taken out of the reports (deleted) is let go of: when it is the one shown, the
    // rows and the key that named it go with it (ShownReportRemoved).
    const std::shared_ptr<Report> &ShownReport() const { return m_shown; }
    const std::vector<QuoteReportRow> &Rows() const { return m_rows; }
    // "Symbol" and the caption of every column of the report shown.
    QStringList Captions() const;
    // The text over the list; empty hides it.
    QString Message() const { return m_message; }
    void DisplayMessage(const QString &message);

    QString CurrentSymbol() const { return m_symbol; }
    // Stores the symbol; the row to select is RowOfSymbol of the rows' symbols.
    void SetCurrentSymbol(const QString &symbol);
    int SelectedRow() const;

    // Asks for the quotes and fills the rows: up to three attempts, "Unable to get data right
    // now." when none answered. The report's columns are read again first, unless it holds
    // changes not yet stored (widths whose save was refused), which are kept. A key that names no
    // report shows "Erroneous report key." unless a report was shown before, which is then asked
    // again. False when the rows were kept. No to the time-out question ends the attempts; an
    // Update asked for while one waits is not made.
    bool Update();
    // True while an Update waits for its reply.
    bool Busy() const { return m_busy > 0; }

    // The column widths (twips) the list shows, saved with the report shown when they differ
    // from its own; false when that save failed (it has said why).
    bool KeepWidths(const QList<int> &widths);
    // Whether the widths differ from those of the report shown (never while none is).
    bool WidthsDiffer(const QList<int> &widths) const;

    SyncHttp &Inet() { return m_inet; }

signals:
    void Filled();
    void MessageChanged();
    void SymbolChanged();
    // The Update that ran is over (Busy() is false again).
    void Idle();
    // The report shown left the reports: nothing is shown any more.
    void ShownReportRemoved();

private:
    void letGo(const Report *report);

    std::shared_ptr<Report> m_report; // asked for by the last Update
    std::shared_ptr<Report> m_shown;
    std::vector<QuoteReportRow> m_rows;
    QString m_message;
    QString m_symbol;
    SyncHttp m_inet;
    int m_busy = 0;
};

} // namespace korvale
