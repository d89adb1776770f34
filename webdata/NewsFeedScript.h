#pragma once

#include <QObject>
#include <QVariant>
#include <functional>

namespace korvale {

class NewsFeed;

// The news window as scripts reach it by name: the window's public fields and members, each
// passed on to the window. The script engine is handed its named objects whenever it starts,
// and a loaded news window fetches headlines at every symbol switch, so the window is loaded
// (hidden) only when a script first reads, writes or calls one of them.
class NewsFeedScript : public QObject
{
    Q_OBJECT
    // What TypeName gives for it: the window's class.
    Q_CLASSINFO("TypeName", "NewsFeed")
    Q_PROPERTY(int InetState READ inetState WRITE setInetState)
    Q_PROPERTY(bool AutoFilter READ autoFilter WRITE setAutoFilter)
    Q_PROPERTY(int SortBy READ sortBy WRITE setSortBy)
    Q_PROPERTY(bool UnreadOnly READ unreadOnly WRITE setUnreadOnly)
    Q_PROPERTY(bool ViewDeleted READ viewDeleted WRITE setViewDeleted)
    Q_PROPERTY(bool UpdateAll READ updateAll WRITE setUpdateAll)

public:
    // `load` gives the news window, loading it when it is not loaded yet.
    NewsFeedScript(std::function<NewsFeed *()> load, QObject *parent);

    Q_INVOKABLE void RefreshList();
    Q_INVOKABLE void StartFeed();
    Q_INVOKABLE void StopFeed();
    Q_INVOKABLE void OpenPage();
    Q_INVOKABLE void LoadChart();
    Q_INVOKABLE void UpdateSymbol(const QString &symbol);
    Q_INVOKABLE void ImportNews();
    Q_INVOKABLE void AddNews(const QVariant &date, const QVariant &symbol, const QVariant &title,
                             const QVariant &description = {}, const QVariant &link = {},
                             const QVariant &source = {});

private:
    NewsFeed &feed() const;
    QVariant field(const char *name) const;
    void setField(const char *name, const QVariant &value);

    int inetState() const { return field("InetState").toInt(); }
    void setInetState(int value) { setField("InetState", value); }
    bool autoFilter() const { return field("AutoFilter").toBool(); }
    void setAutoFilter(bool on) { setField("AutoFilter", on); }
    int sortBy() const { return field("SortBy").toInt(); }
    void setSortBy(int value) { setField("SortBy", value); }
    bool unreadOnly() const { return field("UnreadOnly").toBool(); }
    void setUnreadOnly(bool on) { setField("UnreadOnly", on); }
    bool viewDeleted() const { return field("ViewDeleted").toBool(); }
    void setViewDeleted(bool on) { setField("ViewDeleted", on); }
    bool updateAll() const { return field("UpdateAll").toBool(); }
    void setUpdateAll(bool on) { setField("UpdateAll", on); }

    std::function<NewsFeed *()> m_load;
};

} // namespace korvale
