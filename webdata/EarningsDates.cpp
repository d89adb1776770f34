#include "webdata/EarningsDates.h"

#include "annotations/FollowList.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "market/Symbol.h"
#include "platform/DialogService.h"
#include "platform/VB.h"
#include "webdata/SyncHttp.h"
#include "webdata/WebServices.h"

#include <QUrl>

namespace korvale {

namespace {

const QString Marker = QStringLiteral("Earnings Calendar for");
constexpr int KeptDays = 90;

QString escaped(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Stores what a symbol's page says on its follow item; false, with the item as it was, when it
// could not be stored (the message has said why).
bool storeEarningsDate(FollowItem &item, const QDate &date)
{
    DBConnection &db = *G().MainConnection;
    const QString notDone =
        QStringLiteral("The earnings date of %1 was not stored").arg(item.Symbol);
    DBConnection::Transaction storing(db);
    if (!storing.Begun(notDone))
        return false;
    const std::shared_ptr<Symbol> symbol = item.SymbolObject;
    const QDate formerDate = symbol ? symbol->EarningsDate : QDate();
    const bool symbolDirty = symbol && symbol->Dirty;
    const bool itemDirty = item.Dirty();
    item.SetProperty(QStringLiteral("EarningsDate"), date);
    const bool stored = item.Save() && storing.Committed(notDone);
    if (!stored) {
        if (symbol) {
            symbol->EarningsDate = formerDate;
            symbol->Dirty = symbolDirty;
        }
        item.SetDirty(itemDirty);
    }
    return stored;
}

} // namespace

QString EarningsPagePath(const QString &symbol)
{
    return QStringLiteral("research/earncal/") + escaped(symbol.left(1)) + QLatin1Char('/') +
           escaped(symbol) + QStringLiteral(".html");
}

EarningsPageDate ReadEarningsPage(const QString &page, const QDate &today)
{
    const qsizetype marker = page.indexOf(Marker);
    if (marker < 0)
        return {};
    const qsizetype start = marker + Marker.size();
    const qsizetype end = page.indexOf(QLatin1Char('<'), start);
    const QString text = page.mid(start, end < 0 ? -1 : end - start).trimmed();
    EarningsPageDate result{.Found = true};
    if (const auto date = vb::ParseDate(text); date && date->date() >= today.addDays(-KeptDays))
        result.Date = date->date();
    return result;
}

void UpdateEarningsDates(
    SyncHttp &inet, FollowList &list, const QDate &today,
    const std::function<void(const QString &symbol)> &progress,
    const std::function<void(const QString &symbol, const QDate &date)> &stored)
{
    QList<FollowList::ItemPtr> items;
    for (const auto &entry : list)
        items << entry.value;
    for (const FollowList::ItemPtr &item : items) {
        inet.URL = ServiceUrl(WebService::EarningsDate, EarningsPagePath(item->Symbol));
        const QByteArray reply = inet.OpenURL();
        // No to the time-out question, or the window closed: the rest is not asked.
        if (inet.Cancelled())
            return;
        progress(item->Symbol);
        const EarningsPageDate said = ReadEarningsPage(QString::fromUtf8(reply), today);
        if (!said.Found)
            continue;
        // The next symbol would wait as long for the database: the update ends.
        if (!storeEarningsDate(*item, said.Date))
            return;
        stored(item->Symbol, said.Date);
    }
}

} // namespace korvale
