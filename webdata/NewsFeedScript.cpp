/*
 * Asks m_load for the window at every call and keeps no pointer to it between calls. Commands go
 * straight to the window's methods, while the header's getters and setters go through field and
 * setField by property name.
 */
#include "webdata/NewsFeedScript.h"

#include "webdata/NewsFeed.h"

namespace korvale {

NewsFeedScript::NewsFeedScript(std::function<NewsFeed *()> load, QObject *parent)
    : QObject(parent), m_load(std::move(load))
{
}

NewsFeed &NewsFeedScript::feed() const
{
    // m_load must give a window: its result is used untested.
    return *m_load();
}

QVariant NewsFeedScript::field(const char *name) const
{
    // A name the window lacks gives an invalid QVariant, which reads as 0 or false.
    return feed().property(name);
}

void NewsFeedScript::setField(const char *name, const QVariant &value)
{
    feed().setProperty(name, value);
}

void NewsFeedScript::RefreshList()
{
    feed().RefreshList();
}

void NewsFeedScript::StartFeed()
{
    feed().StartFeed();
}

void NewsFeedScript::StopFeed()
{
    feed().StopFeed();
}

void NewsFeedScript::OpenPage()
{
    feed().OpenPage();
}

void NewsFeedScript::LoadChart()
{
    feed().LoadChart();
}

void NewsFeedScript::UpdateSymbol(const QString &symbol)
{
    feed().UpdateSymbol(symbol);
}

void NewsFeedScript::ImportNews()
{
    feed().ImportNews();
}

void NewsFeedScript::AddNews(const QVariant &date, const QVariant &symbol, const QVariant &title,
                             const QVariant &description, const QVariant &link,
                             const QVariant &source)
{
    feed().AddNews(date, symbol, title, description, link, source);
}

} // namespace korvale
