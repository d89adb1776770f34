// The price history download of the data management window: the queue of the selected
// symbols, one request, check and commit per symbol, and the end of the download.
#include "webdata/DataManagement.h"

#include "core/Globals.h"
#include "market/MarketHost.h"
#include "market/Symbol.h"
#include "market/Symbols.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "platform/VB.h"
#include "webdata/HistoryCommit.h"
#include "webdata/HistoryUrls.h"
#include "webdata/PriceHistoryCsv.h"
#include "webdata/WebServices.h"

#include <QFile>
#include <algorithm>

namespace korvale {

QString DataManagement::sentence(QString text)
{
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

void DataManagement::Run()
{
    if (m_running)
        return;
    const WebService service = m_dataSource == QLatin1String("Google")
                                   ? WebService::AlternativeHistory
                                   : WebService::History;
    if (RequireServiceAddress(service).isEmpty())
        return;
    if (!ServiceReachable(service)) {
        MsgBoxShow(QStringLiteral("Korvale Didorovo can not find a web connection.  Please check "
                                  "your internet connection and try again."));
        return;
    }
    m_stop = false;
    m_queue.clear();
    const std::optional<QDate> from = typedDate(m_fromDateText);
    if (!from) {
        MsgBoxShow(notADate(m_fromDateText), MsgBox::Exclamation);
        return;
    }
    SetFromDate(*from);
    const Globals &g = G();
    for (const Item &item : m_items)
        if (item.Selected && g.Symbols)
            if (std::shared_ptr<Symbol> symbol = g.Symbols->GetSymbol(item.Symbol))
                m_queue << symbol;
    setPanels(m_messagePanel, QString());
    if (m_queue.isEmpty()) {
        MsgBoxShow(QStringLiteral("There are no symbols selected to update."));
        return;
    }
    setProgress(true, int(m_queue.size()), 0);
    bool completed = false;
    {
        WaitCursor wait;
        Dirty = true;
        m_position = 0;
        m_running = true;
        emit RunningChanged(true);
        completed = downloadNextSymbol();
        m_running = false;
        emit RunningChanged(false);
    }
    // Told once the window takes input again, so that the message stands over the window as
    // the download left it.
    if (completed && !AutoRun)
        MsgBoxShow(QStringLiteral("Download has completed."));
}

bool DataManagement::downloadNextSymbol()
{
    // The staging file of earlier versions of the program.
    QFile stale(ProgramFile(QStringLiteral("PriceImport.csv")));
    if (stale.exists() && !stale.remove()) {
        MsgBoxShow(stale.errorString());
        return false;
    }
    bool completed = false;
    while (!m_stop) {
        if (m_position == m_queue.size()) {
            finishDownload();
            completed = true;
            break;
        }
        if (m_position != 0)
            setSelected(indexOf(m_currentSymbol), false);
        const std::shared_ptr<Symbol> symbol = m_queue[m_position++];
        m_currentSymbol = symbol->Ticker();
        downloadSymbol(symbol);
        Dialogs().DoEvents();
    }
    setProgress(false, m_progressMaximum, 0);
    return completed;
}

void DataManagement::downloadSymbol(const std::shared_ptr<Symbol> &symbol)
{
    const QString code = symbol->Ticker();
    const int index = indexOf(code);
    // From the newest stored bar as the list shows it; a date that is unset is not sent.
    const QDate stored = index >= 0 ? m_items[index].LastDate : symbol->LastPeriodDate();
    const QDate start = std::max(stored, m_fromDate);
    m_requestAddress = m_dataSource == QLatin1String("Google")
                           ? BuildGoogleHistoryUrl(code, start, ToDate)
                           : BuildYahooHistoryUrl(code, start, ToDate);
    setPanels(QStringLiteral("Importing price history for ") + code, m_statusPanel);
    setProgress(true, m_progressMaximum, m_position - 0.5);
    setSelected(index, true);
    emit ItemShown(index);

    m_inet.URL = m_requestAddress;
    const QByteArray reply = m_inet.OpenURL();
    // Exit while the request ran: nothing more is done for the symbol.
    if (m_stop)
        return;
    PriceHistoryReply parsed = ParsePriceCsv(reply);
    if (parsed.Result != PriceHistoryReply::Kind::Prices) {
        ClearPriceImport(*G().MainConnection);
        // A request that failed for another reason than a symbol the service does not know,
        // or the person's No to the time-out question, is told as such.
        const bool failed =
            !m_inet.LastError().isEmpty() && !m_inet.Cancelled() && m_inet.HttpStatus() != 404;
        if (parsed.Result == PriceHistoryReply::Kind::Refused)
            goOnAfter(code, QStringLiteral("could not be read: ") + sentence(parsed.Refusal),
                      false);
        else if (failed)
            goOnAfter(code,
                      QStringLiteral("could not be downloaded.  ") + sentence(m_inet.LastError()),
                      false);
        else
            goOnAfter(code, {}, true);
        return;
    }
    DropUnsettledFirstRow(parsed.Rows);
    const HistoryCommitResult committed = CommitPriceHistory(symbol, parsed.Rows, m_autoAdjust);
    // The next symbol would wait as long: the download ends with what it could not store.
    if (committed.Busy) {
        setPanels(committed.Error, m_statusPanel);
        MsgBoxShow(committed.Error, MsgBox::Exclamation);
        m_stop = true;
        return;
    }
    if (!committed.Ok) {
        goOnAfter(code, QStringLiteral("could not be stored: ") + sentence(committed.Error), false);
        return;
    }
    if (index >= 0) {
        m_items[index].LastDate = symbol->LastPeriodDate();
        m_items[index].LastDateText = vb::ShownDate(symbol->LastPeriodDate());
        emit ItemChanged(index);
    }
    setProgress(true, m_progressMaximum, m_position);
}

void DataManagement::goOnAfter(const QString &code, const QString &problem, bool notAvailable)
{
    const QString text = QStringLiteral("Price data for ") + code + QLatin1Char(' ') +
                         (notAvailable ? QStringLiteral("is not available right now.") : problem);
    setPanels(text, m_statusPanel);
    // With one symbol there is nothing to go on with: a symbol the service does not know
    // ends the download quietly, any other problem with its message.
    if (m_queue.size() < 2) {
        if (!notAvailable)
            MsgBoxShow(text, MsgBox::Exclamation);
        m_stop = true;
        return;
    }
    if (MsgBoxShow(text + QStringLiteral("  Would you like to continue?"), MsgBox::YesNo) ==
        MsgBox::No)
        m_stop = true;
}

void DataManagement::finishDownload()
{
    m_stop = true;
    G().LastHistoryUpdate = Host().Today();
    Dirty = true;
    setPanels(QStringLiteral("Done"), m_statusPanel);
    setProgress(false, m_progressMaximum, 0);
    if (AutoRun)
        emit Finished();
    if (PortfolioWindowRepriced)
        PortfolioWindowRepriced();
}

} // namespace korvale
