/*
 * Builds the news window from a list, a summary box and a menu bar, and leaves fetching and
 * storing to m_model. Menu commands, list events and the timer lead into the window's methods; a
 * changed view setting is put in its member first and RefreshList then refills the list. While the
 * feed runs, each timer tick asks the model whether an update pass is due. Settings are read once
 * in the constructor and written back when the window closes, after which the window deletes
 * itself.
 */
#include "webdata/NewsFeed.h"

#include "market/MarketHost.h"
#include "platform/DialogService.h"
#include "platform/FormRegistry.h"
#include "platform/MenuBuilder.h"
#include "platform/PropertyBag.h"
#include "platform/VB.h"
#include "platform/WindowState.h"
#include "webdata/WebServices.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvale {

namespace {

// Serves as object name, as the key Instance looks the window up by and as the name of the saved
// property bag, so a new value would also leave the saved settings behind.
const QString WindowName = QStringLiteral("NewsFeed");
// How often the feed looks whether an update is due, here every 6 seconds; the time between
// updates is the model's TimeInterval, in minutes.
constexpr int TickMs = 6000;

// Drops any fraction of a pixel. At 15 twips to the pixel (96 dpi), the window's 9390 by 6435
// twips come to 626 by 429 pixels.
int pixels(int twips)
{
    return int(vb::TwipsToPixels(float(twips)));
}

// A whole number of at least 0 from a prompt's reply; nothing for an empty or other reply.
std::optional<int> wholeNumber(const std::optional<QString> &reply, const QString &unit)
{
    // A cancelled or blank prompt is no mistake, so it ends without a message.
    if (!reply || reply->trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = reply->trimmed().toInt(&ok);
    // 0 is accepted. "-5" parses but is negative, while "1.5" or a number too large for an int
    // clears `ok`; all of these get the message below.
    if (ok && value >= 0)
        return value;
    MsgBoxShow(QStringLiteral("Enter a whole number of ") + unit + QLatin1Char('.'),
               MsgBox::Exclamation);
    return std::nullopt;
}

} // namespace

// The order matters: buildMenus needs Menu, loadState sets the check mark of mnuAutoFilter, and
// StopFeed uses both mnuFeed and Timer, so the widgets, actions and timer must exist before the
// last three calls.
NewsFeed::NewsFeed(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(WindowName);
    setWindowTitle(m_model.Caption());
    // closeEvent lets m_waiting hold a close back while the model is busy; this tells it when the
    // model has become idle.
    connect(&m_model, &NewsFeedModel::Idle, this, [this] { m_waiting.Idle(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Menu = new QMenuBar(this);
    layout->setMenuBar(Menu);
    buildList();
    buildMenus();
    layout->addWidget(List);
    layout->addWidget(txtDescription);

    Timer = new QTimer(this);
    connect(Timer, &QTimer::timeout, this, &NewsFeed::Tick);
    connect(&m_model, &NewsFeedModel::ListChanged, this, &NewsFeed::RefreshList);
    connect(&m_model, &NewsFeedModel::CaptionChanged, this, &QWidget::setWindowTitle);

    resize(pixels(9390), pixels(6435));
    // Makes the window known to FindForm, through which Instance finds it again instead of making
    // a second one.
    RegisterForm(this);
    loadState();
    // The saved settings do not say whether the feed was running, so a new window starts with it
    // stopped.
    StopFeed();
    RefreshList();
}

NewsFeed::~NewsFeed() = default;

NewsFeed *NewsFeed::Instance(QWidget *owner)
{
    if (auto *feed = qobject_cast<NewsFeed *>(FindForm(WindowName)))
        return feed;
    // `owner` counts only here; a window already loaded keeps the owner it has.
    return new NewsFeed(owner);
}

void NewsFeed::buildList()
{
    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setRootIsDecorated(false);
    List->setAllColumnsShowFocus(true);
    // Lets the list measure one row and use its height for all, which holds only while every row
    // is equally high.
    List->setUniformRowHeights(true);
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    List->header()->setStretchLastSection(false);
    // Key presses go to the list when it has the focus, so eventFilter has to catch Return and
    // Delete there.
    List->installEventFilter(this);
    // Both signals are needed: with extended selection the current row can move without the
    // selection changing, and the other way round. One click can raise both, so showSelected must
    // bear being run twice.
    connect(List, &QTreeWidget::itemSelectionChanged, this, &NewsFeed::showSelected);
    connect(List, &QTreeWidget::currentItemChanged, this, &NewsFeed::showSelected);
    connect(List, &QTreeWidget::itemDoubleClicked, this, &NewsFeed::OpenPage);
    // The position is relative to the viewport, not to the list with its header. mnuPopup is set
    // later, by buildMenus, and is read only when the menu is asked for.
    connect(List, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { mnuPopup->popup(List->viewport()->mapToGlobal(at)); });

    txtDescription = new QPlainTextEdit(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setReadOnly(true);
    txtDescription->setFixedHeight(pixels(795));
    // The text colour is fixed along with the pale background, as a dark theme's light text would
    // be hard to read on it.
    txtDescription->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: rgb(255, 255, 192); color: black; }"));
}

// Describes the menus as one table in which an entry's second text names its parent, then fetches
// the built actions by name. The handlers read members such as mnuDeleted only when they run, by
// which time these are set. The context menu shares the actions of the File and Edit menus, so one
// handler serves both places.
void NewsFeed::buildMenus()
{
    using namespace menus;
    MenuItemDef copy = item("mnuCopy", "mnuEdit", "&Copy", [this] { Copy(); });
    copy.StandardShortcut = QKeySequence::Copy;
    MenuItemDef selectAll =
        item("mnuSelectAll", "mnuEdit", "Select &All", [this] { List->selectAll(); });
    selectAll.StandardShortcut = QKeySequence::SelectAll;
    const BuiltMenus built = BuildMenus(
        {
            menu("mnuFile", "", "&File"),
            item("mnuOpenPage", "mnuFile", "&Open page", [this] { OpenPage(); }),
            item("mnuLoadChart", "mnuFile", "&Load Chart", [this] { LoadChart(); }),
            separator("mnuFileSep1", "mnuFile"),
            item("mnuExit", "mnuFile", "E&xit", [this] { close(); }),

            menu("mnuEdit", "", "&Edit"),
            copy,
            selectAll,
            separator("mnuEditSep1", "mnuEdit"),
            item("mnuDelete", "mnuEdit", "&Delete", [this] { DeleteSelected(); }),
            separator("mnuEditSep2", "mnuEdit"),
            item("mnuMarkRead", "mnuEdit", "&Mark as read", [this] { MarkAsRead(); }),
            separator("mnuEditSep3", "mnuEdit"),
            item("mnuMakeNote", "mnuEdit", "Make &Note", [this] { MakeNote(); }),

            menu("mnuView", "", "&View"),
            checkItem("mnuUnreadOnly", "mnuView", "&Unread only",
                      [this] {
                          // A checkable action has already switched its mark when its command
                          // runs, so this reads the new state.
                          UnreadOnly = mnuUnreadOnly->isChecked();
                          RefreshList();
                      }),
            separator("mnuViewSep1", "mnuView"),
            checkItem("mnuDeleted", "mnuView", "&Deleted",
                      [this] {
                          ViewDeleted = mnuDeleted->isChecked();
                          RefreshList();
                      }),

            menu("mnuSettings", "", "&Settings"),
            checkItem("mnuSortDate", "mnuSettings", "Sort by &Date", [this] { setSortBy(0); }),
            checkItem("mnuSortSymbol", "mnuSettings", "Sort by &Symbol", [this] { setSortBy(1); }),
            separator("mnuSettingsSep1", "mnuSettings"),
            item("mnuInterval", "mnuSettings", "&Interval", [this] { AskInterval(); }),
            separator("mnuSettingsSep2", "mnuSettings"),
            item("mnuRetention", "mnuSettings", "&Retention", [this] { AskRetention(); }),
            separator("mnuSettingsSep3", "mnuSettings"),
            checkItem("mnuAutoFilter", "mnuSettings", "&AutoFilter",
                      [this] {
                          AutoFilter = mnuAutoFilter->isChecked();
                          RefreshList();
                      }),

            menu("mnuUpdate", "", "&Update"),
            item("mnuUpdateSymbol", "mnuUpdate", "Update Symbol",
                 [this] {
                     if (!RequireServiceAddress(WebService::Headlines).isEmpty())
                         m_model.UpdateSymbol(m_model.ChartSymbol());
                 }),
            item("mnuUpdateAllNow", "mnuUpdate", "Update &All Now",
                 [this] {
                     // An empty service address ends the command before UpdateAll is touched.
                     if (RequireServiceAddress(WebService::Headlines).isEmpty())
                         return;
                     m_model.UpdateAll = true;
                     m_model.UpdateAllNews();
                 }),
            separator("mnuUpdateSep1", "mnuUpdate"),
            item("mnuFeed", "mnuUpdate", "Start Feed",
                 [this] {
                     // The new state is the opposite of the running one: with the timer active
                     // UpdateAll becomes false and the feed stops, otherwise it becomes true and
                     // the feed starts.
                     m_model.UpdateAll = !FeedRunning();
                     if (m_model.UpdateAll)
                         StartFeed();
                     else
                         StopFeed();
                 }),

            menu("mnuHelp", "", "&Help"),
            item("mnuHelpTopics", "mnuHelp", "&Topics",
                 [] { Dialogs().ShowHelpTopic(QStringLiteral("NewsFeed.htm")); }),

            popup("mnuPopup", ""),
            shared("mnuCopy", "mnuPopup"),
            shared("mnuSelectAll", "mnuPopup"),
            separator("mnuPopupSep1", "mnuPopup"),
            shared("mnuDelete", "mnuPopup"),
            separator("mnuPopupSep2", "mnuPopup"),
            shared("mnuMarkRead", "mnuPopup"),
            separator("mnuPopupSep3", "mnuPopup"),
            shared("mnuMakeNote", "mnuPopup"),
            separator("mnuPopupSep4", "mnuPopup"),
            shared("mnuOpenPage", "mnuPopup"),
            shared("mnuLoadChart", "mnuPopup"),
        },
        Menu, this);
    // The names must match those in the table above.
    mnuOpenPage = built.Action(QStringLiteral("mnuOpenPage"));
    mnuLoadChart = built.Action(QStringLiteral("mnuLoadChart"));
    mnuExit = built.Action(QStringLiteral("mnuExit"));
    mnuCopy = built.Action(QStringLiteral("mnuCopy"));
    mnuSelectAll = built.Action(QStringLiteral("mnuSelectAll"));
    mnuDelete = built.Action(QStringLiteral("mnuDelete"));
    mnuMarkRead = built.Action(QStringLiteral("mnuMarkRead"));
    mnuMakeNote = built.Action(QStringLiteral("mnuMakeNote"));
    mnuUnreadOnly = built.Action(QStringLiteral("mnuUnreadOnly"));
    mnuDeleted = built.Action(QStringLiteral("mnuDeleted"));
    mnuSortDate = built.Action(QStringLiteral("mnuSortDate"));
    mnuSortSymbol = built.Action(QStringLiteral("mnuSortSymbol"));
    mnuInterval = built.Action(QStringLiteral("mnuInterval"));
    mnuRetention = built.Action(QStringLiteral("mnuRetention"));
    mnuAutoFilter = built.Action(QStringLiteral("mnuAutoFilter"));
    mnuUpdate = built.Menu(QStringLiteral("mnuUpdate"));
    mnuUpdateSymbol = built.Action(QStringLiteral("mnuUpdateSymbol"));
    mnuUpdateAllNow = built.Action(QStringLiteral("mnuUpdateAllNow"));
    mnuFeed = built.Action(QStringLiteral("mnuFeed"));
    mnuHelpTopics = built.Action(QStringLiteral("mnuHelpTopics"));
    mnuPopup = built.Menu(QStringLiteral("mnuPopup"));
    // The chart's symbol can change between two openings, so the text is made anew each time, for
    // example "Update IBM".
    connect(mnuUpdate, &QMenu::aboutToShow, this, [this] {
        mnuUpdateSymbol->setText(QStringLiteral("Update ") + m_model.ChartSymbol());
    });
}

bool NewsFeed::FeedRunning() const
{
    // The timer itself is the only record of a running feed, so no separate flag can fall out of
    // step with it.
    return Timer->isActive();
}

// The first look for due news comes one tick later, not at once; calling this on a running feed
// starts that wait over. UpdateAll is left as it is, since the menu command sets it.
void NewsFeed::StartFeed()
{
    mnuFeed->setText(QStringLiteral("Stop Feed"));
    Timer->start(TickMs);
}

void NewsFeed::StopFeed()
{
    mnuFeed->setText(QStringLiteral("Start Feed"));
    Timer->stop();
}

void NewsFeed::Tick()
{
    // A tick that falls into a running pass is dropped, not queued; the next one asks again.
    if (!m_model.Busy() && m_model.UpdateDue())
        m_model.UpdateAllNews();
}

// The entry for scripts: every value but the date is turned into text here, and the date goes on
// to the model as it came.
void NewsFeed::AddNews(const QVariant &date, const QVariant &symbol, const QVariant &title,
                       const QVariant &description, const QVariant &link, const QVariant &source)
{
    m_model.AddNews(date, vb::CStr(symbol), vb::CStr(title), vb::CStr(description), vb::CStr(link),
                    vb::CStr(source));
}

void NewsFeed::AskInterval()
{
    // 0 is also what loadState gives when nothing was saved. The 60 offered here stays in force
    // when the prompt brings no number.
    if (m_model.TimeInterval == 0)
        m_model.TimeInterval = 60;
    const std::optional<int> minutes =
        wholeNumber(Dialogs().InputBox(QStringLiteral("Enter time in minute between news queries."),
                                       QStringLiteral("News Feed Frequency"),
                                       QString::number(m_model.TimeInterval)),
                    QStringLiteral("minutes"));
    if (minutes)
        m_model.TimeInterval = *minutes;
}

void NewsFeed::AskRetention()
{
    // As with the interval, the 7 replaces a 0 before the prompt and remains if the prompt is
    // cancelled.
    if (m_model.Retention == 0)
        m_model.Retention = 7;
    const std::optional<int> days =
        wholeNumber(Dialogs().InputBox(QStringLiteral("Days past to search for and retain news."),
                                       QStringLiteral("News Feed Retention"),
                                       QString::number(m_model.Retention)),
                    QStringLiteral("days"));
    if (days)
        m_model.Retention = *days;
}

void NewsFeed::setSortBy(int sortBy)
{
    SortBy = sortBy;
    RefreshList();
}

// Without a saved bag the interval and retention are 0, the last update is an invalid time, the
// filter is on and the newest items come first. UnreadOnly and ViewDeleted are not saved and keep
// their initial false.
void NewsFeed::loadState()
{
    const PropertyBag bag = PropertyBag::ReadFromProgramFolder(WindowName);
    ReadWindowGeometry(this, bag, true);
    m_model.TimeInterval = bag.ReadProperty(QStringLiteral("TimeInterval"), 0).toInt();
    m_model.Retention = bag.ReadProperty(QStringLiteral("Retention"), 0).toInt();
    m_model.LastUpdate = bag.ReadProperty(QStringLiteral("LastUpdate")).toDateTime();
    AutoFilter = bag.ReadProperty(QStringLiteral("AutoFilter"), true).toBool();
    SortBy = bag.ReadProperty(QStringLiteral("SortBy"), 0).toInt();
    mnuAutoFilter->setChecked(AutoFilter);
}

// Each property name must be spelt as in loadState, which otherwise falls back to its default.
void NewsFeed::saveState() const
{
    PropertyBag bag;
    WriteWindowGeometry(this, bag);
    bag.WriteProperty(QStringLiteral("TimeInterval"), m_model.TimeInterval);
    bag.WriteProperty(QStringLiteral("Retention"), m_model.Retention);
    bag.WriteProperty(QStringLiteral("LastUpdate"), m_model.LastUpdate);
    bag.WriteProperty(QStringLiteral("AutoFilter"), AutoFilter);
    bag.WriteProperty(QStringLiteral("SortBy"), SortBy);
    bag.WriteToProgramFolder(WindowName);
}

void NewsFeed::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitTitleColumn();
}

void NewsFeed::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; only the gain
    // counts. The marks are then taken from SortBy, which scripts can set without the menu, and
    // any value but 0 shows as sorting by symbol.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        mnuSortDate->setChecked(SortBy == 0);
        mnuSortSymbol->setChecked(SortBy != 0);
    }
}

bool NewsFeed::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == List && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return is the main key and Enter the one on the keypad. Returning true keeps the press
        // from the list's own handling.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenPage();
            return true;
        }
        if (key == Qt::Key_Delete) {
            DeleteSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NewsFeed::closeEvent(QCloseEvent *event)
{
    // A held close leaves the feed running and saves nothing; the steps below belong to a close
    // that goes through.
    if (m_waiting.HoldClose(event))
        return;
    StopFeed();
    // Back to normal size first, so that the geometry saved next is not that of a minimized or
    // maximized window.
    if (isMinimized() || isMaximized())
        showNormal();
    saveState();
    event->accept();
    // Closing a widget only hides it by default. The deletion waits for the event loop, as this
    // handler still runs inside the window.
    deleteLater();
}

} // namespace korvale
