// The current quotes of the data management window: every followed symbol's at once (Tools >
// Refesh Intraday) or one symbol's (the symbol switch), stored in table IntradayPrice.
#include "webdata/DataManagement.h"

#include "annotations/FollowList.h"
#include "core/Globals.h"
#include "platform/DialogService.h"
#include "webdata/HistoryUrls.h"
#include "webdata/IntradayQuotes.h"
#include "webdata/WebServices.h"

namespace korvale {

namespace {

// Set when the symbol switch's quote request got no answer; cleared by the next answer of a
// request of every followed symbol.
bool quotesOff = false;

} // namespace

bool DataManagement::IntradayQuotesOff()
{
    return quotesOff;
}

QString DataManagement::RequestIntradayPrices()
{
    if (RequireServiceAddress(WebService::Quotes).isEmpty())
        return QStringLiteral("Failed");
    Globals &g = G();
    QStringList symbols;
    if (g.FollowList)
        for (const auto &item : *g.FollowList)
            symbols << item.value->Symbol;
    m_inet.TimeoutInterval = 10000;
    m_inet.URL = BuildQuotesUrl(symbols);
    QString result = QStringLiteral("Success");
    {
        WaitCursor wait;
        const QByteArray reply = m_inet.OpenURL();
        if (reply.isEmpty()) {
            MsgBoxShow(QStringLiteral("There is a problem getting intraday price updates.  Please "
                                      "check your internet connection and try again."));
            result = QStringLiteral("Failed");
        } else {
            if (quotesOff) {
                quotesOff = false;
                g.InternetConnected = true;
            }
            const StoredQuotes stored = storeQuotes(reply);
            if (!stored.Error.isEmpty())
                MsgBoxShow(stored.Busy
                               ? stored.Error
                               : QStringLiteral("The intraday prices could not all be stored: ") +
                                     sentence(stored.Error),
                           MsgBox::Exclamation);
        }
    }
    setPanels(QStringLiteral("Done."), m_statusPanel);
    return result;
}

void DataManagement::UpdateIntradayPrice(const QString &symbol)
{
    if (ServiceAddress(WebService::Quotes).isEmpty())
        return;
    m_inet.URL = BuildQuotesUrl({symbol});
    m_inet.Cancel();
    const QByteArray reply = m_inet.OpenURL();
    if (reply.isEmpty()) {
        quotesOff = true;
        G().InternetConnected = false;
        if (MainStatus)
            MainStatus(QStringLiteral("Intraday updates are off: the quote service did not "
                                      "answer.  Refesh Intraday asks it again."));
        return;
    }
    const StoredQuotes stored = storeQuotes(reply);
    if (!stored.Error.isEmpty() && MainStatus)
        MainStatus(stored.Busy
                       ? stored.Error
                       : QStringLiteral("The quote of ") + symbol +
                             QStringLiteral(" could not be stored: ") + sentence(stored.Error));
}

StoredQuotes DataManagement::storeQuotes(QByteArrayView reply)
{
    WaitCursor wait;
    const QuoteReply parsed = ParseIntradayQuotes(reply);
    StoredQuotes stored = StoreIntradayQuotes(parsed.Quotes);
    if (stored.Count > 0) {
        Dirty = true;
        if (PortfolioWindowRepriced)
            PortfolioWindowRepriced();
        if (OtherSeriesReread)
            OtherSeriesReread();
    }
    setPanels(QStringLiteral("Done"), m_statusPanel);
    // The quotes the reply held before a wrong line are stored; the line is told.
    if (stored.Error.isEmpty())
        stored.Error = parsed.Refusal;
    return stored;
}

} // namespace korvale
