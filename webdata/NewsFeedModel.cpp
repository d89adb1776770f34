#include "webdata/NewsFeedModel.h"

#include "annotations/FollowList.h"
#include "annotations/NewsStore.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "market/MarketHost.h"
#include "platform/DialogService.h"
#include "webdata/BusyScope.h"
#include "webdata/NewsRss.h"
#include "webdata/WebServices.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace korvale {

namespace {

constexpr int RequestTimeout = 30000;
constexpr int Attempts = 3;
const QString Updating = QStringLiteral("News Updating ");

// Whether a reply is a headline feed: its first element is "rss". An error page's is "html";
// random bytes have none.
bool isHeadlineFeed(const QString &reply)
{
    QXmlStreamReader xml(reply.trimmed());
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.name() == QLatin1String("rss");
    return false;
}

// A reply's text, or why it is refused. What is no headline feed at all (an error page,
// random bytes) is refused whatever its bytes; a feed its encoding can't read is refused for
// that.
NewsReply readReply(const QByteArray &bytes)
{
    const DecodedNewsReply decoded = DecodeNewsReply(bytes);
    const bool read = decoded.Result == DecodedNewsReply::Read;
    if (read && decoded.Text.isEmpty())
        return {};
    if (!isHeadlineFeed(decoded.Text))
        return {{}, UnexpectedReplyMessage(WebService::Headlines)};
    if (read)
        return {decoded.Text, {}};
    if (decoded.Result == DecodedNewsReply::UnknownEncoding)
        return {{}, UnknownEncodingReplyMessage(WebService::Headlines, decoded.Encoding)};
    return {{}, InvalidTextReplyMessage(WebService::Headlines, decoded.Encoding, decoded.Declared)};
}

} // namespace

NewsFeedModel::NewsFeedModel(QObject *parent) : QObject(parent)
{
    m_inet.TimeoutInterval = RequestTimeout;
    ChartSymbol = [] { return Host().ChartSymbol(); };
    Now = [] { return QDateTime::currentDateTime(); };
}

void NewsFeedModel::setCaption(const QString &caption)
{
    m_caption = caption;
    emit CaptionChanged(caption);
}

NewsReply NewsFeedModel::FetchNewsRss(const QString &symbol)
{
    if (ServiceAddress(WebService::Headlines).isEmpty())
        return {};
    // The symbol is escaped so that no character of it can change the request.
    m_inet.URL =
        ServiceUrl(WebService::Headlines, QStringLiteral("rss/2.0/headline?s=") +
                                              QString::fromLatin1(QUrl::toPercentEncoding(symbol)) +
                                              QStringLiteral("&region=US&lang=en-US"));
    for (int attempt = 1; attempt <= Attempts; ++attempt) {
        if (m_inet.StillExecuting())
            m_inet.Cancel();
        const QByteArray reply = m_inet.OpenURL();
        if (!m_inet.LastError().isEmpty())
            return {m_inet.HttpStatus() >= 400 ? QString()
                                               : QStringLiteral("Error ") + m_inet.LastError(),
                    {}};
        // An error reply is asked for again before its text is read: it need not be in the
        // encoding the feed declares.
        if (!reply.contains("errorid:"))
            return readReply(reply);
    }
    return {};
}

bool NewsFeedModel::Store(const QString &notDone, const QString &failed,
                          const std::function<bool(DBConnection &)> &store)
{
    DBConnection &db = *G().MainConnection;
    QString failure;
    {
        DBConnection::Transaction storing(db);
        if (storing.Active() && store(db) && storing.Commit())
            return true;
        failure = db.Busy() || failed.isEmpty() ? db.NotDoneMessage(notDone) : failed;
    }
    // Told once the transaction has ended, so that the database is not held meanwhile.
    MsgBoxShow(failure, MsgBox::Exclamation);
    return false;
}

NewsFeedModel::Update NewsFeedModel::updateOne(const QString &symbol, bool stopAtError)
{
    setCaption(Updating + symbol);
    const NewsReply reply = FetchNewsRss(symbol);
    if (stopAtError && reply.Text.startsWith(QLatin1String("Error")))
        return Update::NotRead;
    if (!reply.Refusal.isEmpty()) {
        MsgBoxShow(reply.Refusal, MsgBox::Exclamation);
        return Update::NotRead;
    }
    const std::vector<NewsItem> items = ParseNewsRss(reply.Text, symbol);
    const bool stored =
        Store(QStringLiteral("The news of %1 was not stored").arg(symbol), {},
              [&items](DBConnection &db) { return StageNews(db, items) && MergeStagedNews(db); });
    return stored ? Update::Stored : Update::NotStored;
}

void NewsFeedModel::UpdateSymbol(const QString &symbol)
{
    if (Busy())
        return;
    const BusyScope busy(m_busy, [this] { emit Idle(); });
    UpdateAll = false;
    // News that could not be stored leaves the stored news as they were: none is purged.
    if (updateOne(symbol, false) == Update::NotStored) {
        setCaption(QStringLiteral("News"));
        return;
    }
    PurgeOldNews();
}

void NewsFeedModel::UpdateAllNews()
{
    if (Busy())
        return;
    const BusyScope busy(m_busy, [this] { emit Idle(); });
    if (UpdateAll) {
        QStringList symbols;
        if (const FollowList *list = G().FollowList.get())
            for (const auto &entry : *list)
                symbols << entry.value->Symbol;
        for (const QString &symbol : symbols)
            if (updateOne(symbol, true) != Update::Stored)
                return;
    } else if (const QString symbol = ChartSymbol(); !symbol.isEmpty()) {
        if (updateOne(symbol, false) == Update::NotStored)
            return;
    }
    PurgeOldNews();
    LastUpdate = Now();
}

bool NewsFeedModel::ImportNews()
{
    return Store(QStringLiteral("The staged news was not imported"), {},
                 [](DBConnection &db) { return MergeStagedNews(db); });
}

bool NewsFeedModel::AddNews(const QVariant &date, const QString &symbol, const QString &title,
                            const QString &description, const QString &link, const QString &source)
{
    return Store(QStringLiteral("The news item %1 was not added").arg(title),
                 QStringLiteral("The news item could not be added."), [&](DBConnection &db) {
                     return AddNewsItem(db, date, symbol, title, description, link, source);
                 });
}

void NewsFeedModel::PurgeOldNews()
{
    // A retention never set (0) keeps everything: a new installation stores its first news.
    if (Retention > 0)
        PurgeNewsBefore(*G().MainConnection, Host().Today().addDays(-Retention));
    emit ListChanged();
    setCaption(QStringLiteral("News"));
}

bool NewsFeedModel::UpdateDue() const
{
    return !LastUpdate.isValid() || Now() > LastUpdate.addSecs(qint64(TimeInterval) * 60);
}

} // namespace korvale
