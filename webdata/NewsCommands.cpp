#include "webdata/NewsCommands.h"

#include "annotations/ChartNoteHost.h"
#include "annotations/FollowList.h"
#include "annotations/NewsDesk.h"
#include "annotations/NewsStore.h"
#include "annotations/Note.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "market/LiveWorkbench.h"
#include "platform/FormRegistry.h"
#include "scripting/ScriptHost.h"
#include "webdata/EarningsCalendar.h"
#include "webdata/NewsFeed.h"
#include "webdata/NewsFeedScript.h"

namespace korvale {

namespace {

NewsFeed *loadedNewsFeed()
{
    return qobject_cast<NewsFeed *>(FindForm(QStringLiteral("NewsFeed")));
}

// The news store as the breakout scan reaches it, whether or not the window is loaded.
class WindowNewsDesk final : public NewsDesk
{
public:
    void ImportNews() override { MergeStagedNews(*G().MainConnection); }
    void RefreshList() override
    {
        if (NewsFeed *feed = loadedNewsFeed())
            feed->RefreshList();
    }
};

// Charts a symbol chosen in one of the two windows and makes its follow item current.
void chartSymbol(WorkbenchHost &window, const QString &symbol)
{
    window.SetSymbol(symbol);
    if (G().FollowList)
        if (const auto item = G().FollowList->GetItem(symbol))
            window.MakeCurrent(item.get());
}

NewsFeed *newsFeed(WorkbenchHost &window, ChartNoteHost &notes)
{
    NewsFeed *feed = NewsFeed::Instance(&window.MainWidget());
    feed->SymbolChosen = [&window](const QString &symbol) { chartSymbol(window, symbol); };
    feed->NoteMade = [&notes](const std::shared_ptr<Note> &note) { notes.ShowNote(note); };
    return feed;
}

void showNews(WorkbenchHost &window, ChartNoteHost &notes)
{
    NewsFeed *feed = newsFeed(window, notes);
    feed->show();
    feed->raise();
    feed->RefreshList();
    window.RefreshWindowsMenu();
    feed->UpdateSymbol(window.Symbol());
}

// The news window as scripts reach it ("NewsFeed"): a stand-in, owned by the main window, that
// loads the window hidden when a script first uses it.
QObject *newsFeedForScripts(WorkbenchHost &window, ChartNoteHost &notes)
{
    QWidget &main = window.MainWidget();
    if (auto *script = main.findChild<NewsFeedScript *>(QString(), Qt::FindDirectChildrenOnly))
        return script;
    return new NewsFeedScript([&window, &notes] { return newsFeed(window, notes); }, &main);
}

void showEarningsCalendar(WorkbenchHost &window)
{
    EarningsCalendar *calendar = EarningsCalendar::Instance(&window.MainWidget());
    calendar->SymbolChosen = [&window](const QString &symbol) { chartSymbol(window, symbol); };
    calendar->show();
    calendar->raise();
    window.RefreshWindowsMenu();
}

} // namespace

void RegisterNewsCommands(WorkbenchHost &window, ChartNoteHost &notes)
{
    static WindowNewsDesk desk;
    if (Globals *g = GlobalsOrNull())
        g->NewsDesk = &desk;
    window.Commands().SetCommand(QStringLiteral("mnuStdViewNews"),
                                 [&window, &notes] { showNews(window, notes); });
    window.Commands().SetCommand(QStringLiteral("mnuStdViewEarningsCalendar"),
                                 [&window] { showEarningsCalendar(window); });
    window.RegisterStartupWindow(QStringLiteral("NewsFeed"),
                                 [&window, &notes] { showNews(window, notes); });
    // The host is made by the start-up, after the main window: it gets this when it registers.
    ScriptHost::SetWindowLayer(
        QStringLiteral("News"), [shown = LiveWorkbench(window), &notes](ScriptHost &host) {
            host.SetNamedObject(QStringLiteral("NewsFeed"), [shown, &notes]() -> QObject * {
                WorkbenchHost *main = shown.get();
                return main ? newsFeedForScripts(*main, notes) : nullptr;
            });
        });
    window.FollowSymbol([](const QString &ticker) {
        NewsFeed *feed = loadedNewsFeed();
        if (!feed)
            return;
        feed->RefreshList();
        if (G().InternetConnected)
            feed->UpdateSymbol(ticker);
    });
}

} // namespace korvale
