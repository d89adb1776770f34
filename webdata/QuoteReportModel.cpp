/*
 * Runs one quote request at a time for the report window and keeps what the list shows. Update
 * resolves ReportKey to a report, reads its columns, sends the request and replaces the rows only
 * when the reply is usable; the signals tell the window what changed. m_report is the report being
 * asked for and m_shown the one the rows came from, and they differ after an update of another
 * report fails. letGo clears both when their report leaves the collection.
 */
#include "webdata/QuoteReportModel.h"

#include "platform/DialogService.h"
#include "webdata/BusyScope.h"
#include "webdata/QuoteReports.h"
#include "webdata/ReplyText.h"
#include "webdata/WebServices.h"

namespace korvale {

QuoteReportModel::QuoteReportModel(QObject *parent) : QObject(parent)
{
    m_inet.TimeoutInterval = 60000;
}

QStringList QuoteReportModel::Captions() const
{
    QStringList captions{QStringLiteral("Symbol")};
    // Taken from m_shown rather than m_report, so the captions belong to the report the rows came
    // from.
    if (m_shown)
        for (const auto &entry : m_shown->ReportItems)
            captions << entry.value->Name;
    return captions;
}

void QuoteReportModel::DisplayMessage(const QString &message)
{
    m_message = message;
    emit MessageChanged();
}

void QuoteReportModel::SetCurrentSymbol(const QString &symbol)
{
    m_symbol = symbol;
    emit SymbolChanged();
}

int QuoteReportModel::SelectedRow() const
{
    QStringList symbols;
    for (const QuoteReportRow &row : m_rows)
        symbols << row.Symbol;
    return RowOfSymbol(symbols, m_symbol);
}

bool QuoteReportModel::Update()
{
    // Asked again while the request waits (Refresh, Filter): that request goes on.
    if (Busy())
        return false;
    // Declared ahead of the checks below so that it covers their early returns as well as the
    // request.
    const BusyScope updating(m_busy, [this] { emit Idle(); });
    if (!ServiceReachable(WebService::Quotes)) {
        MsgBoxShow(QStringLiteral("Korvale Didorovo can not find a web connection.  Please check "
                                  "your internet connection and try again."));
        return false;
    }
    const std::shared_ptr<Reports> reports = CurrentReports();
    // Update runs many times; without UniqueConnection each run would add another call of letGo
    // per removal.
    if (reports)
        connect(reports.get(), &Reports::Removed, this, &QuoteReportModel::letGo,
                Qt::UniqueConnection);
    // A key that finds nothing leaves m_report alone, so the report asked for before is asked for
    // again.
    if (const auto named = reports ? reports->Find(ReportKey) : nullptr)
        m_report = named;
    if (!m_report) {
        MsgBoxShow(QStringLiteral("Erroneous report key."), MsgBox::OKOnly,
                   QStringLiteral("YahooReport Error"));
        return false;
    }
    if (RequireServiceAddress(WebService::Quotes).isEmpty())
        return false;
    // Widths whose save was refused stay until a save stores them.
    if (!m_report->Dirty())
        m_report->Read();
    m_inet.URL = BuildQuoteReportUrl(QuoteReportSymbols(Filtered), *m_report);
    QByteArray reply;
    {
        WaitCursor wait;
        // The first reply with any bytes ends the loop; whether they are quotes is judged further
        // down.
        for (int attempt = 0; attempt < 3 && reply.isEmpty(); ++attempt) {
            m_inet.Cancel();
            reply = m_inet.OpenURL();
            // No to the time-out question (or Exit) ends the attempts.
            if (m_inet.Cancelled())
                break;
        }
    }
    if (reply.isEmpty()) {
        DisplayMessage(QStringLiteral("Unable to get data right now."));
        return false;
    }
    // An error page or bytes that are no quote list leave the rows as they were.
    std::vector<QuoteReportRow> rows = ParseQuoteReport(reply, *m_report);
    // Text without a single row counts as unexpected, but a reply of nothing but white space is
    // accepted and empties the list.
    if (!IsReplyText(reply) || (rows.empty() && !reply.trimmed().isEmpty())) {
        DisplayMessage(UnexpectedReplyMessage(WebService::Quotes));
        return false;
    }
    DisplayMessage({});
    // A column with no width yet gets 1440 twips, one inch. The report is not marked dirty for it,
    // so the value lasts only until the columns are read again.
    for (const auto &entry : m_report->ReportItems)
        if (entry.value->ColumnWidth == 0)
            entry.value->ColumnWidth = 1440;
    // Rows and report change together before Filled, so a listener finds captions and rows that
    // match.
    m_rows = std::move(rows);
    m_shown = m_report;
    emit Filled();
    // The symbol is unchanged; setting it again emits SymbolChanged so that its row can be
    // selected among the new ones.
    SetCurrentSymbol(m_symbol);
    return true;
}

void QuoteReportModel::letGo(const Report *report)
{
    // Must come before m_shown is reset: when another report is still shown, the next update falls
    // back to that one.
    if (m_report.get() == report)
        m_report = m_shown.get() == report ? nullptr : m_shown;
    if (m_shown.get() != report)
        return;
    m_shown.reset();
    m_rows.clear();
    if (ReportKey == report->Name())
        ReportKey.clear();
    emit ShownReportRemoved();
}

bool QuoteReportModel::WidthsDiffer(const QList<int> &widths) const
{
    if (!m_shown)
        return false;
    const int count = std::min(int(widths.size()), m_shown->ReportItems.Count());
    for (int i = 0; i < count; ++i)
        if (m_shown->ReportItems.Item(i + 1)->ColumnWidth != widths[i])
            return true;
    return false;
}

bool QuoteReportModel::KeepWidths(const QList<int> &widths)
{
    // Also covers the case of no report shown, since WidthsDiffer is false then; below this line
    // m_shown is not null.
    if (!WidthsDiffer(widths))
        return true;
    const int count = std::min(int(widths.size()), m_shown->ReportItems.Count());
    // Widths count from 0 and report items from 1. Columns beyond the shorter of the two lists
    // keep their width.
    for (int i = 0; i < count; ++i)
        m_shown->ReportItems.Item(i + 1)->ColumnWidth = widths[i];
    // Changed until stored: a refused save leaves the report to the next save of the reports.
    m_shown->SetDirty(true);
    return m_shown->SaveDef();
}

} // namespace korvale
