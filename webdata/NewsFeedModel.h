#pragma once

#include "webdata/SyncHttp.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <functional>

namespace korvale {

class DBConnection;

// What the headline service answered for one symbol (NewsFeedModel::FetchNewsRss).
struct NewsReply
{
    // The reply's text; "" for none and for a refused reply; "Error " and why when no reply
    // came.
    QString Text;
    // Why the reply is refused, as the person is told; empty when it is not. A reply that is
    // no headline feed names the key of the address asked; a feed whose bytes its encoding
    // can't read names that encoding.
    QString Refusal;
};

// The logic of the news window (NewsFeed): asks the RSS headline service for a symbol's
// headlines, stages and merges them into table News, purges what is older than the retention,
// and runs the update pass over the followed symbols. Everything runs on the GUI thread; a
// fetch waits for its reply (SyncHttp).
class NewsFeedModel : public QObject
{
    Q_OBJECT
public:
    explicit NewsFeedModel(QObject *parent = nullptr);

    // Minutes between two timed update passes; days of news kept (0, never set, keeps all);
    // the end of the last complete pass (invalid when never).
    int TimeInterval = 0;
    int Retention = 0;
    QDateTime LastUpdate;
    // A pass covers every followed symbol; otherwise only the chart's symbol.
    bool UpdateAll = false;

    // The chart window's symbol (empty when no chart is shown) and the clock; tests set them.
    std::function<QString()> ChartSymbol;
    std::function<QDateTime()> Now;

    SyncHttp &Inet() { return m_inet; }
    QString Caption() const { return m_caption; }

    // The headline service's reply for `symbol`, decoded as its declaration says
    // (DecodeNewsReply): a reply holding "errorid:" is asked again, up to three requests, and
    // three such replies give "". A reply that did not come (no connection, cut short,
    // cancelled) gives "Error " and why; a refusal by the service (an error status) and a
    // service without an address give "". A reply that is not the feed's text is refused.
    NewsReply FetchNewsRss(const QString &symbol);
    // Fetches, stages and merges one symbol's headlines, purges, and asks for a new list. The
    // following timed passes cover only the chart's symbol.
    void UpdateSymbol(const QString &symbol);
    // The update pass (UpdateAll decides which symbols); a fetch of all symbols that gives
    // "Error" ends it at once, without purge and without a new LastUpdate.
    void UpdateAllNews();
    // Moves the staged items into News without duplicates.
    bool ImportNews();
    // Stages one item and merges it; the list is not refilled. When it is not stored, a
    // message says "The news item could not be added." (after a wait for another program's
    // write that ran out: that the news item <title> was not added).
    bool AddNews(const QVariant &date, const QString &symbol, const QString &title,
                 const QString &description = {}, const QString &link = {},
                 const QString &source = {});
    // Runs `store` on the main connection in one transaction. False when it failed or the
    // database could not be had, after one message: after a wait for another program's write
    // that ran out, that one with `notDone` ("The news of IBM was not stored"); else `failed`,
    // or the database's reason when `failed` is empty.
    static bool Store(const QString &notDone, const QString &failed,
                      const std::function<bool(DBConnection &)> &store);
    // Deletes the items older than Retention days before today (none while Retention is 0),
    // asks for a new list and puts the caption back to "News".
    void PurgeOldNews();
    // Whether a timed pass is due: the interval has passed since LastUpdate.
    bool UpdateDue() const;
    // True while a fetch or a pass runs.
    bool Busy() const { return m_busy > 0; }

signals:
    void CaptionChanged(const QString &caption);
    // The list should be filled again from News.
    void ListChanged();
    // The fetch or pass that ran is over (Busy() is false again).
    void Idle();

private:
    void setCaption(const QString &caption);
    // What an update of one symbol came to: its news stored; no news read, the reply being an
    // error or refused (said in a message); or the news read but not stored (said).
    enum class Update
    {
        Stored,
        NotRead,
        NotStored,
    };
    // Caption, fetch, stage and merge of one symbol.
    Update updateOne(const QString &symbol, bool stopAtError);

    SyncHttp m_inet;
    QString m_caption = QStringLiteral("News");
    int m_busy = 0;
};

} // namespace korvale
