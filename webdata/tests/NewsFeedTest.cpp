/*
 * Exercises the news window from stored rows to what a person sees, and back again. The fixture's
 * constructor inserts three news items, Open() lists them unfiltered, Select() picks rows by index
 * and Listed() reads the rows back as text; a test then runs a command and compares the list, the
 * News table and the recorded dialogs. The filter and sort settings are plain fields read by
 * RefreshList(), so a test changes a field first and refreshes after. The two network tests make
 * UpdateSymbol() wait on a reply that does not come and act from a callback during that wait.
 */
#include "webdata/NewsFeed.h"
#include "annotations/NewsStore.h"
#include "annotations/Note.h"
#include "platform/FormRegistry.h"
#include "platform/PropertyBag.h"
#include "testing/CaseName.h"
#include "testing/LayoutCheck.h"
#include "testing/WriteLockHolder.h"
#include "webdata/tests/WebDataFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

namespace korvale::testing {
namespace {

// The news window over a few stored items; the chart shows IBM, today is 15 March 2024.
class NewsFeedWindow : public WebDataTest
{
protected:
    // The items go in newest first, so ordering by Id gives the same sequence as the list's
    // default order: row 0 is Newest, row 1 Middle, row 2 Oldest. The tests rely on these indexes.
    // The three differ on purpose: one has a web link, one has no link and one has a link that is
    // not a web page.
    NewsFeedWindow()
    {
        Fake.Chart = QStringLiteral("IBM");
        // Id, symbol, published, title, summary, link, source, read
        Add("IBM", "2024-03-14 10:05:00", "Newest", "About it", "https://n.example/1", "Yahoo",
            false);
        Add("MSFT", "2024-03-13 09:00:00", "Middle", "", "", "Korvale", false);
        Add("IBM", "2024-03-12 08:00:00", "Oldest", "", "javascript:alert(1)", "Yahoo", true);
    }
    // Open() hands out a bare pointer, so the window a test leaves behind is found by its form
    // name and destroyed here. A test that has deleted its window leaves nothing to find. The
    // delete is direct because no event loop runs here to carry out a postponed one.
    ~NewsFeedWindow() override
    {
        if (auto *form = qobject_cast<QWidget *>(FindForm("NewsFeed"))) {
            form->close();
            delete form;
        }
    }

    // The insert sits in a void method because ASSERT_EQ returns from the function it stands in,
    // which a constructor does not allow. A failed insert therefore ends this call and fails the
    // test, but the constructor goes on to its next item.
    void Add(const QString &symbol, const QString &published, const QString &title,
             const QString &summary, const QString &link, const QString &source, bool read)
    {
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"News\" (\"Symbol\", \"PubDate\", \"Title\", "
                                  "\"Description\", \"Link\", \"Source\", \"LastVisited\") "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)",
                                  {symbol, published, title, summary, link, source,
                                   read ? "2024-03-14 00:00:00" : UnreadStamp()}),
                  0);
    }
    // With the filter on, the chart's symbol IBM would hide the MSFT row and shift the indexes the
    // tests use. The constructor has already run by the time the field is changed, so the list is
    // rebuilt explicitly.
    NewsFeed *Open()
    {
        auto *feed = new NewsFeed;
        feed->AutoFilter = false;
        feed->RefreshList();
        return feed;
    }
    // Each row: symbol, PubDate text, title, icon key, bold.
    static QList<QStringList> Listed(const NewsFeed &feed)
    {
        QList<QStringList> rows;
        // Rows are read in display order, so an index into the result is the same number Select()
        // takes.
        for (int i = 0; i < feed.List->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = feed.List->topLevelItem(i);
            rows << QStringList{row->text(NewsFeed::SymbolColumn),
                                row->text(NewsFeed::PubDateColumn),
                                row->text(NewsFeed::TitleColumn),
                                row->data(NewsFeed::ReadColumn, Qt::UserRole).toString(),
                                row->font(NewsFeed::TitleColumn).bold() ? "bold" : "plain"};
        }
        return rows;
    }
    // Makes exactly the given rows the selection and the first of them the current row: {1, 2}
    // selects both with row 1 current. The list must not be empty, since first() needs an element.
    // RefreshList() may rebuild the items, so tests select again after a refresh.
    static void Select(NewsFeed &feed, const QList<int> &rows)
    {
        feed.List->clearSelection();
        // NoUpdate moves the current row without touching the selection, which the loop below sets
        // by itself.
        feed.List->setCurrentItem(feed.List->topLevelItem(rows.first()), 0,
                                  QItemSelectionModel::NoUpdate);
        for (int i : rows)
            feed.List->topLevelItem(i)->setSelected(true);
    }
};

// While a request waits the window goes on taking input; its close box ends the request at
// once and hides the window, which closes once the update is over, never under it.
TEST_F(NewsFeedWindow, ClosingWhileARequestWaitsEndsItAndClosesOnceTheUpdateIsOver)
{
    SetServiceAddress(QStringLiteral("HeadlineService"), Server.BaseAddress());
    // The server takes the request but holds back the reply, so UpdateSymbol() stays in its wait
    // until something cancels it.
    Server.Answer.Hang = true;
    NewsFeed *feed = Open();
    // The window must be shown first: windowHandle() is null until the native window has been
    // created.
    feed->show();
    // Becomes null when the window is destroyed, so the test can ask whether it still exists
    // without touching freed memory.
    const QPointer<NewsFeed> alive(feed);
    bool busy = false;
    bool hidden = false;
    // The callback runs inside the UpdateSymbol() call below, while the request is pending. What
    // it sees is kept in the two flags and checked once that call has returned.
    Server.OnceRequested(feed, [&] {
        busy = feed->Model().Busy();
        // The close box, as the window system tells it.
        feed->windowHandle()->close();
        hidden = !feed->isVisible();
    });
    feed->Model().UpdateSymbol("IBM");
    EXPECT_TRUE(busy);
    EXPECT_TRUE(hidden);
    // Fatal, because the next line uses the window. It must outlive the update, as UpdateSymbol()
    // was still running on its model when the close box was pressed.
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(feed->Model().Inet().Cancelled());
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    EXPECT_EQ(Server.Requests.size(), 1);
    // Deferred deletions wait for an event loop, and a test body has none of its own. Delivering
    // them by hand completes the close, after which both the pointer and the form's registration
    // are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(IsFormLoaded("NewsFeed"));
}

// Update while a fetch waits is not made twice; a second window's input waits for the end.
TEST_F(NewsFeedWindow, WhileARequestWaitsAnotherWindowTakesNoInput)
{
    SetServiceAddress(QStringLiteral("HeadlineService"), Server.BaseAddress());
    Server.Answer.Hang = true;
    NewsFeed *feed = Open();
    feed->show();
    QWidget other;
    other.resize(200, 100);
    other.show();
    bool otherStillShown = false;
    Server.OnceRequested(feed, [&] {
        // A second update asked for from within the first one's wait returns without contacting
        // the server; the request count of 1 below shows it.
        feed->Model().UpdateSymbol("MSFT");
        // Closing through the QWindow goes the way of user input, so it is held back while the
        // other window is blocked.
        other.windowHandle()->close();
        otherStillShown = other.isVisible();
        // Nothing closes the news window in this test, so the callback has to end the wait itself,
        // or the outer UpdateSymbol() would go on waiting.
        feed->Model().Inet().Cancel();
    });
    feed->Model().UpdateSymbol("IBM");
    EXPECT_TRUE(otherStillShown);
    EXPECT_EQ(Server.Requests.size(), 1);
    // The same close succeeds once the update is over, which shows that the wait alone held it
    // back.
    other.windowHandle()->close();
    EXPECT_FALSE(other.isVisible());
}

TEST_F(NewsFeedWindow, TheListShowsTheItemsNewestFirstWithTheirReadState)
{
    NewsFeed *feed = Open();
    EXPECT_EQ(feed->windowTitle(), "News");
    EXPECT_EQ(feed->List->columnCount(), 10);
    EXPECT_EQ(feed->List->headerItem()->text(NewsFeed::PubDateColumn), "PubDate");
    EXPECT_TRUE(feed->List->isColumnHidden(NewsFeed::DateColumn));
    EXPECT_FALSE(feed->List->isColumnHidden(NewsFeed::TitleColumn));
    // The stored 2024-03-14 10:05:00 is shown as 03/14/2024 10:05 GMT, without its seconds. The
    // icon key joins the source and the read state: an unread item from Korvale gives
    // KorvaleUnread, an unread one from Yahoo gives NewsUnread. Bold text follows the same read
    // state.
    EXPECT_EQ(
        Listed(*feed),
        (QList<QStringList>{{"IBM", "03/14/2024 10:05 GMT", "Newest", "NewsUnread", "bold"},
                            {"MSFT", "03/13/2024 09:00 GMT", "Middle", "KorvaleUnread", "bold"},
                            {"IBM", "03/12/2024 08:00 GMT", "Oldest", "NewsRead", "plain"}}));
    // Nothing is selected after a refresh, so the summary pane starts blank.
    EXPECT_EQ(feed->txtDescription->toPlainText(), "");
    Select(*feed, {0});
    EXPECT_EQ(feed->txtDescription->toPlainText(), "About it");
    EXPECT_TRUE(feed->mnuOpenPage->isEnabled());
    Select(*feed, {1});
    // Middle was stored with an empty link, so there is no page to open.
    EXPECT_FALSE(feed->mnuOpenPage->isEnabled());
}

TEST_F(NewsFeedWindow, FiltersAndOrdersFollowTheSettings)
{
    NewsFeed *feed = Open();
    // Refreshes before reading, because assigning a setting changes nothing in the list by itself.
    const auto titles = [feed] {
        feed->RefreshList();
        QStringList list;
        for (const QStringList &row : Listed(*feed))
            list << row[2];
        return list;
    };
    feed->AutoFilter = true;
    EXPECT_EQ(titles(), (QStringList{"Newest", "Oldest"}));
    // With no symbol on the chart the automatic filter has nothing to compare with and lets all
    // three items through, though it is still on.
    Fake.Chart.clear();
    EXPECT_EQ(titles(), (QStringList{"Newest", "Middle", "Oldest"}));
    feed->UnreadOnly = true;
    EXPECT_EQ(titles(), (QStringList{"Newest", "Middle"}));
    feed->UnreadOnly = false;
    feed->SortBy = 1;
    // By symbol both IBM items come before MSFT. Checking the last title alone leaves the order
    // within IBM open.
    EXPECT_EQ(titles().last(), "Middle");
    EXPECT_TRUE(feed->mnuSortSymbol->isChecked());
    feed->SortBy = 2;
    EXPECT_EQ(titles().size(), 3);
    EXPECT_TRUE(feed->mnuSortSymbol->isChecked());
    EXPECT_FALSE(feed->mnuSortDate->isChecked());
    // The deleted view replaces the normal one instead of adding to it: no item has been deleted
    // yet, so the list is empty, and the command's caption turns to its opposite.
    feed->ViewDeleted = true;
    EXPECT_EQ(titles(), QStringList());
    EXPECT_EQ(feed->mnuDelete->text(), "Un&delete");
}

TEST_F(NewsFeedWindow, CopyPutsTheDateTitleSummaryAndLinkOnTheClipboard)
{
    NewsFeed *feed = Open();
    Select(*feed, {1});
    feed->Copy();
    // Each part that has text is followed by a blank line and empty parts are left out, so an item
    // without summary or link gives its date and title and one separator. Newest, below, has three
    // parts and so three separators.
    EXPECT_EQ(QApplication::clipboard()->text(), "03/13/2024 09:00 GMT  Middle\r\n\r\n");
    Select(*feed, {0});
    feed->Copy();
    EXPECT_EQ(QApplication::clipboard()->text(),
              "03/14/2024 10:05 GMT  Newest\r\n\r\nAbout it\r\n\r\nhttps://n.example/1\r\n\r\n");
}

TEST_F(NewsFeedWindow, TheSettingsPromptsProposeDefaultsAndKeepThemWhenCancelled)
{
    NewsFeed *feed = Open();
    // No answer has been queued, so both prompts count as cancelled and the defaults of 60 minutes
    // and 7 days stay.
    feed->AskInterval();
    feed->AskRetention();
    EXPECT_EQ(feed->Model().TimeInterval, 60);
    EXPECT_EQ(feed->Model().Retention, 7);
    ASSERT_EQ(Dialogs.Prompts.size(), 2);
    EXPECT_EQ(Dialogs.Prompts[0].text, "Enter time in minute between news queries.");
    EXPECT_EQ(Dialogs.Prompts[0].title, "News Feed Frequency");
    EXPECT_EQ(Dialogs.Prompts[0].defaultText, "60");
    EXPECT_EQ(Dialogs.Prompts[1].text, "Days past to search for and retain news.");
    EXPECT_EQ(Dialogs.Prompts[1].title, "News Feed Retention");
    // An answer is queued before the prompt that consumes it. "15" is taken as the new interval,
    // while "a week" is no number: it brings up the message and leaves the retention at 7.
    Dialogs.Answer(QStringLiteral("15"));
    feed->AskInterval();
    Dialogs.Answer(QStringLiteral("a week"));
    feed->AskRetention();
    EXPECT_EQ(feed->Model().TimeInterval, 15);
    EXPECT_EQ(feed->Model().Retention, 7);
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Enter a whole number of days."});
    Dialogs.Prompts.clear();
}

TEST_F(NewsFeedWindow, DeletingReselectsTheRowAboveAndUndeleteRestores)
{
    NewsFeed *feed = Open();
    // Rows 1 and 2 go together. The nearest unselected row above them is row 0, so Newest is what
    // remains selected.
    Select(*feed, {1, 2});
    feed->DeleteSelected();
    EXPECT_EQ(Rows("SELECT \"Title\" FROM \"News\" WHERE \"Deleted\" = 1 ORDER BY \"Id\""),
              (QList<QStringList>{{"Middle"}, {"Oldest"}}));
    ASSERT_EQ(feed->List->selectedItems().size(), 1);
    EXPECT_EQ(feed->List->selectedItems()[0]->text(NewsFeed::TitleColumn), "Newest");

    // Rows from the top: no unselected row above, nothing is reselected.
    Select(*feed, {0});
    feed->DeleteSelected();
    EXPECT_EQ(feed->List->topLevelItemCount(), 0);
    // In the deleted view the same command restores. The three rows deleted in the two steps above
    // are now listed, and restoring them brings the count of undeleted rows back to 3.
    feed->ViewDeleted = true;
    feed->RefreshList();
    Select(*feed, {0, 1, 2});
    feed->DeleteSelected();
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"News\" WHERE \"Deleted\" = 0"),
              (QList<QStringList>{{"3"}}));
}

TEST_F(NewsFeedWindow, OpenPageMarksReadAndOpensOnlyWebLinks)
{
    NewsFeed *feed = Open();
    Select(*feed, {2});
    // Return on the list acts as Open page. Oldest carries a javascript: link, so no page may open
    // for it; the single entry in OpenedLinks below covers both attempts.
    QTest::keyClick(feed->List, Qt::Key_Return);
    Select(*feed, {0});
    feed->OpenPage();
    EXPECT_EQ(Dialogs.OpenedLinks, QStringList{"https://n.example/1"});
    EXPECT_EQ(Listed(*feed)[0][3], "NewsRead");
    EXPECT_EQ(Listed(*feed)[0][4], "plain");
    Select(*feed, {1});
    feed->MarkAsRead();
    EXPECT_EQ(Listed(*feed)[1][3], "KorvaleRead");
    // Reading stamps the item with today's date. Oldest moves from 14 to 15 March as well, so an
    // item whose link is refused is still marked read.
    EXPECT_EQ(Rows("SELECT \"LastVisited\" FROM \"News\" ORDER BY \"Id\""),
              (QList<QStringList>{
                  {"2024-03-15 00:00:00"}, {"2024-03-15 00:00:00"}, {"2024-03-15 00:00:00"}}));
}

// ShortBusyWait comes first in the base list, so it is constructed before the fixture and
// destroyed after it.
class BusyNewsFeedWindow : public ShortBusyWait, public NewsFeedWindow
{
};

// Another program holding the database's write lock past the wait: Delete, Mark as read and
// Open page each say once what was not stored and leave the list and the rows as they were
// (no page is opened); afterwards they work.
TEST_F(BusyNewsFeedWindow, ListCommandsThatCanNotGetTheDatabaseChangeNothing)
{
    NewsFeed *feed = Open();
    const QList<QStringList> listed = Listed(*feed);
    const QList<QStringList> stored =
        Rows("SELECT \"Title\", \"Deleted\", \"LastVisited\" FROM \"News\" ORDER BY \"Id\"");
    {
        WriteLockHolder other(Db().CurrentCatalog());
        // Without the lock the commands would succeed and the checks below would mean nothing, so
        // the test stops here if it is not held.
        ASSERT_TRUE(other.Held()) << other.Output();
        Select(*feed, {0, 1});
        // Two rows are selected, yet each command reports one message for the whole selection;
        // Open page, acting on one item, names it.
        feed->DeleteSelected();
        feed->MarkAsRead();
        Select(*feed, {0});
        feed->OpenPage();
        EXPECT_EQ(Dialogs.Messages(),
                  (QStringList{BusyMessage("The selected news items were not deleted"),
                               BusyMessage("The selected news items were not marked read"),
                               BusyMessage("The news item Newest was not marked read")}));
        EXPECT_TRUE(Dialogs.OpenedLinks.isEmpty());
        EXPECT_EQ(Listed(*feed), listed);
        EXPECT_EQ(Rows("SELECT \"Title\", \"Deleted\", \"LastVisited\" FROM \"News\" ORDER BY "
                       "\"Id\""),
                  stored);
        // Released explicitly and checked, since the commands after the block need the database to
        // be writable again.
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    // The selection of row 0 made under the lock still stands, so this opens Newest.
    feed->OpenPage();
    EXPECT_EQ(Dialogs.OpenedLinks, QStringList{"https://n.example/1"});
    EXPECT_EQ(Listed(*feed)[0][4], "plain");
    Select(*feed, {0, 1});
    feed->DeleteSelected();
    EXPECT_EQ(Rows("SELECT \"Title\" FROM \"News\" WHERE \"Deleted\" = 1 ORDER BY \"Id\""),
              (QList<QStringList>{{"Newest"}, {"Middle"}}));
    // Still the three messages from the locked part: the later commands succeeded without a word.
    EXPECT_EQ(Dialogs.Messages().size(), 3);
}

TEST_F(NewsFeedWindow, MakeNoteSavesANoteOfTheItemAndHandsItToTheChart)
{
    AddSymbol("IBM");
    Follow("IBM");
    NewsFeed *feed = Open();
    std::shared_ptr<Note> made;
    // The callback is run within MakeNote(), so the note is at hand as soon as that call returns.
    feed->NoteMade = [&made](const std::shared_ptr<Note> &note) { made = note; };
    Select(*feed, {0});
    feed->MakeNote();
    ASSERT_TRUE(made);
    // The note takes its date from the item's publication, 14 March, not from today's 15 March;
    // the title becomes its text.
    EXPECT_EQ(Rows("SELECT \"NoteDate\", \"Note\", \"Link\" FROM \"Note\""),
              (QList<QStringList>{{"2024-03-14", "Newest", "https://n.example/1"}}));
    QString charted;
    feed->SymbolChosen = [&charted](const QString &symbol) { charted = symbol; };
    Select(*feed, {1});
    feed->LoadChart();
    EXPECT_EQ(charted, "MSFT");
}

TEST_F(NewsFeedWindow, TheFeedsSettingsAndPlaceAreSavedAndTheFeedStartsStopped)
{
    NewsFeed *feed = Open();
    EXPECT_EQ(feed->mnuFeed->text(), "Start Feed");
    feed->mnuFeed->trigger();
    EXPECT_TRUE(feed->Timer->isActive());
    // The timer ticks every 6 seconds and is separate from TimeInterval, which counts minutes
    // between queries.
    EXPECT_EQ(feed->Timer->interval(), 6000);
    EXPECT_TRUE(feed->Model().UpdateAll);
    EXPECT_EQ(feed->mnuFeed->text(), "Stop Feed");
    // Values other than the defaults of 60 and 7, so that finding them again proves they were
    // stored.
    feed->Model().TimeInterval = 30;
    feed->Model().Retention = 5;
    feed->Model().LastUpdate = QDateTime(QDate(2024, 3, 15), QTime(9, 30));
    feed->SortBy = 1;
    feed->AutoFilter = false;
    feed->close();
    delete feed;

    const PropertyBag bag = PropertyBag::ReadFromProgramFolder("NewsFeed");
    EXPECT_EQ(bag.ReadProperty("TimeInterval").toInt(), 30);
    // Created directly, as Open() would set AutoFilter to false itself and hide whether the saved
    // value came back.
    auto *again = new NewsFeed;
    // The feed was running when the first window closed, but that state is not carried over: the
    // timer is idle and UpdateAll is false again.
    EXPECT_FALSE(again->Timer->isActive());
    EXPECT_EQ(again->mnuFeed->text(), "Start Feed");
    EXPECT_EQ(again->Model().TimeInterval, 30);
    EXPECT_EQ(again->Model().Retention, 5);
    EXPECT_EQ(again->Model().LastUpdate, QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    EXPECT_EQ(again->SortBy, 1);
    EXPECT_FALSE(again->AutoFilter);
    EXPECT_FALSE(again->Model().UpdateAll);
}

// The window as a person meets it at the platform's font and at 12, 14 and 16 points: the
// symbols, dates and headers whole, nothing cut or on top of another control.
class NewsFeedLayout : public NewsFeedWindow, public ::testing::WithParamInterface<FontSize>
{
protected:
    // A member is built before the test body runs, so the window that Open() creates is laid out
    // with this font from the start.
    ApplicationFontSize font{GetParam().points};
};

TEST_P(NewsFeedLayout, Shown)
{
    NewsFeed *feed = Open();
    EXPECT_EQ(ShownLayoutProblems(*feed), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Fonts, NewsFeedLayout, ::testing::ValuesIn(CheckedFontSizes), CaseName());

} // namespace
} // namespace korvale::testing
