// Another program holds the database's write lock longer than the program waits: following a
// symbol, saving and deleting follow items, trend lines and notes, clearing flags and lines and
// the breakout scan each say once what was not done; the objects, the lists and the file stay as
// they were, and the same call goes through once the other program has finished.
#include "annotations/BreakoutScan.h"
#include "annotations/Note.h"
#include "annotations/TrendLineCommands.h"
#include "annotations/tests/FollowCommandsFixture.h"
#include "testing/BesideAWriter.h"

namespace korvale::testing {
namespace {

// Bases are constructed in the order named, so ShortBusyWait is in place before FollowCommandsTest
// is set up and goes after it.
class AnnotationsBesideAWriter : public ShortBusyWait, public FollowCommandsTest
{
protected:
    // Each test starts with AAA and BBB followed, in that order. Prompts left by the set-up are
    // dropped so that they are not counted among those of the step under test.
    AnnotationsBesideAWriter()
    {
        Follow({QStringLiteral("AAA"), QStringLiteral("BBB")});
        Dialogs.Prompts.clear();
    }

    // The step returns true when it was carried out, and it must be repeatable, since the same
    // call is made again once the lock is gone. The query in rows picks the stored data that a
    // failed step must leave alone. The checks in unchanged are for objects in memory and hold
    // only while the step has failed, such as a RecId of 0; what success changes is checked after
    // this call.
    void FailsThenGoesThrough(const std::function<bool()> &step, const QString &notDone,
                              const QString &rows, const std::function<void()> &unchanged = {})
    {
        FailsBesideAWriterThenGoesThrough(Db(), Dialogs, step, BusyMessage(notDone), rows,
                                          unchanged);
    }

    // Every value comes back as text: a cleared flag is "0" and an empty LastSignal is "<null>".
    QList<QStringList> FollowItems()
    {
        return Rows("SELECT \"Symbol\", \"Rating\", \"Flag\", \"LastSignal\" FROM \"FollowItem\" "
                    "ORDER BY \"Id\"");
    }

    // Shared by the tests of saving, deleting and clearing lines. The order by Id keeps two
    // readings of the same rows comparable.
    static const inline QString LinesRows =
        QStringLiteral("SELECT \"Name\", \"X2Date\", \"Y2\" FROM \"TrendLine\" ORDER BY \"Id\"");
};

// A failed save must leave the item dirty, or a later save could take the change for stored; only
// the save that succeeds clears the mark. The mark is set by hand here so that both states can be
// seen.
TEST_F(AnnotationsBesideAWriter, AChangedFollowItemStaysChangedUntilItIsSaved)
{
    const auto item = List().Item(QStringLiteral("AAA"));
    item->Rating = 2;
    item->SetDirty(true);
    FailsThenGoesThrough([&] { return item->Save(); },
                         QStringLiteral("The follow item AAA was not saved"),
                         QStringLiteral("SELECT \"Rating\" FROM \"FollowItem\" ORDER BY \"Id\""),
                         [&] {
                             EXPECT_TRUE(item->Dirty());
                             EXPECT_EQ(item->RecId, 1);
                         });
    EXPECT_FALSE(item->Dirty());
}

// Deleting an item also deletes its trend lines. The query therefore reads both tables, so that a
// delete that got only half way would show.
TEST_F(AnnotationsBesideAWriter, AFollowItemKeepsItsRowsUntilItIsDeleted)
{
    InsertLine(QStringLiteral("AAA"), Line{});
    const auto item = List().Item(QStringLiteral("AAA"));
    FailsThenGoesThrough([&] { return item->Delete(FollowItem::PriceHistory::Keep); },
                         QStringLiteral("The follow item AAA was not deleted"),
                         QStringLiteral("SELECT \"Symbol\" FROM \"FollowItem\" UNION ALL "
                                        "SELECT \"Name\" FROM \"TrendLine\""));
    // BBB keeps its row with the same values: the delete touched AAA alone.
    EXPECT_EQ(FollowItems(), (QList<QStringList>{{"BBB", "0", "0", "<null>"}}));
}

// AddItem returns null when the symbol could not be stored. The symbol is typed in small letters,
// while the message, the key and the item use CCC. Both the FollowItem and the Symbol table are
// watched, so that a row left in one of them by a failed add would show.
TEST_F(AnnotationsBesideAWriter, ANewSymbolIsNotFollowedUntilItIsSaved)
{
    FailsThenGoesThrough([&] { return List().AddItem(QStringLiteral("ccc")) != nullptr; },
                         QStringLiteral("The symbol CCC was not added to the follow list"),
                         QStringLiteral("SELECT \"Symbol\" FROM \"FollowItem\" UNION ALL "
                                        "SELECT \"Symbol\" FROM \"Symbol\""),
                         [&] {
                             // The list in memory must not run ahead of the file: CCC appears in
                             // it only after the second, successful call.
                             EXPECT_EQ(Keys(), (QStringList{"AAA=AAA", "BBB=BBB"}));
                         });
    EXPECT_EQ(Keys(), (QStringList{"AAA=AAA", "BBB=BBB", "CCC=CCC"}));
}

TEST_F(AnnotationsBesideAWriter, FlagsStayUntilTheyAreCleared)
{
    for (const char *ticker : {"AAA", "BBB"}) {
        const auto item = List().Item(QString::fromLatin1(ticker));
        item->Flag = true;
        item->LastSignal = QStringLiteral("Buy");
        ASSERT_TRUE(item->Save());
    }
    // Kept outside the step so that the count can be checked afterwards: the failed call sets it
    // to nullopt, the successful one to 2, one for each flagged item.
    std::optional<int> cleared;
    FailsThenGoesThrough([&] { return (cleared = List().ClearFlags()).has_value(); },
                         QStringLiteral("The flags of the follow list were not cleared"),
                         QStringLiteral("SELECT \"Flag\", \"LastSignal\" FROM \"FollowItem\""),
                         [&] {
                             EXPECT_TRUE(List().Item(QStringLiteral("AAA"))->Flag);
                             EXPECT_EQ(List().Item(QStringLiteral("BBB"))->LastSignal,
                                       QStringLiteral("Buy"));
                         });
    EXPECT_EQ(cleared, 2);
    EXPECT_FALSE(List().Item(QStringLiteral("AAA"))->Flag);
    // Clearing a flag also clears the last signal, which is stored as null and not as an empty
    // text.
    EXPECT_EQ(FollowItems(),
              (QList<QStringList>{{"AAA", "0", "0", "<null>"}, {"BBB", "0", "0", "<null>"}}));
}

// An item that can't be saved once the others were takes every item's change back with it.
TEST_F(AnnotationsBesideAWriter, FlagsThatCantAllBeClearedStayOnEveryItem)
{
    for (const char *ticker : {"AAA", "BBB"}) {
        const auto item = List().Item(QString::fromLatin1(ticker));
        item->Flag = true;
        ASSERT_TRUE(item->Save());
    }
    // Refuses the update of BBB alone, while that of AAA would go through. The trigger is made
    // after the loop above, because it would otherwise refuse BBB's own save there.
    ASSERT_EQ(Db().ExecuteSQL("CREATE TRIGGER \"Refuse\" BEFORE UPDATE ON \"FollowItem\" WHEN "
                              "OLD.\"Symbol\" = 'BBB' BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    EXPECT_EQ(List().ClearFlags(), std::nullopt);
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    // The database is not locked here, so the message starts with the trigger's error text and not
    // with the busy message.
    EXPECT_TRUE(Dialogs.Messages()[0].startsWith("refused")) << Dialogs.Messages()[0].toStdString();
    for (const char *ticker : {"AAA", "BBB"}) {
        const auto item = List().Item(QString::fromLatin1(ticker));
        EXPECT_TRUE(item->Flag) << ticker;
        // The flags are back and the items are not dirty, so memory agrees with the file again.
        EXPECT_FALSE(item->Dirty()) << ticker;
    }
    EXPECT_EQ(FollowItems(),
              (QList<QStringList>{{"AAA", "0", "1", "<null>"}, {"BBB", "0", "1", "<null>"}}));
}

// RecId 0 marks a line that has no row yet. A failed save must leave it at 0, as any other value
// would name a row that does not exist.
TEST_F(AnnotationsBesideAWriter, ANewTrendLineKeepsNoIdUntilItIsSaved)
{
    auto line = std::make_shared<TrendLine>();
    line->SetName(QStringLiteral("Up"));
    line->FollowItemId = List().Item(QStringLiteral("AAA"))->RecId;
    line->SetX1Date(QDate(2024, 1, 1));
    line->SetX2Date(QDate(2024, 1, 5));
    line->SetDirty(true);
    FailsThenGoesThrough([&] { return line->Save(); },
                         QStringLiteral("The trend line Up was not saved"), LinesRows,
                         [&] {
                             EXPECT_EQ(line->RecId, 0);
                             EXPECT_TRUE(line->Dirty());
                         });
    EXPECT_FALSE(line->Dirty());

    // The save cleared the mark; it is set again so that the failed delete can be seen to leave it
    // alone.
    line->SetDirty(true);
    FailsThenGoesThrough([&] { return line->Delete(); },
                         QStringLiteral("The trend line Up was not deleted"), LinesRows,
                         [&] { EXPECT_TRUE(line->Dirty()); });
}

// The line count goes from 2 to 1 to 0: ClearFibonacci takes away the Fibonacci line only,
// ClearTrendlines the one that is left. After each failed call the collection must still hold the
// lines that the file holds.
TEST_F(AnnotationsBesideAWriter, TheChartsLinesStayUntilTheyAreCleared)
{
    Line fibonacci;
    fibonacci.name = QStringLiteral("Fib");
    fibonacci.lineType = LineTypeCode::Fibonacci;
    InsertLine(QStringLiteral("AAA"), fibonacci);
    InsertLine(QStringLiteral("AAA"), Line{});
    TrendLines lines = *List().Item(QStringLiteral("AAA"))->ReadTrendlines();
    FailsThenGoesThrough([&] { return TrendLineCommands::ClearFibonacci(lines); },
                         QStringLiteral("The Fibonacci lines of AAA were not deleted"), LinesRows,
                         [&] { EXPECT_EQ(lines.Count(), 2); });
    EXPECT_EQ(lines.Count(), 1);
    FailsThenGoesThrough([&] { return TrendLineCommands::ClearTrendlines(lines); },
                         QStringLiteral("The trend lines of AAA were not deleted"), LinesRows,
                         [&] { EXPECT_EQ(lines.Count(), 1); });
    EXPECT_EQ(lines.Count(), 0);
}

// Saving and deleting are tried on the same note, so the delete works on the row that the save has
// just made. The message names the note by its symbol and date, as a note has no name of its own.
TEST_F(AnnotationsBesideAWriter, ANoteKeepsNoIdUntilItIsSaved)
{
    auto note = std::make_shared<Note>();
    note->Symbol = QStringLiteral("AAA");
    note->NoteDate = QDate(2024, 1, 5);
    note->Text = QStringLiteral("Gap up");
    note->SetDirty(true);
    const QString rows = QStringLiteral("SELECT \"NoteDate\", \"Note\" FROM \"Note\"");
    FailsThenGoesThrough([&] { return note->Save(); },
                         QStringLiteral("The note of AAA for 1/5/2024 was not saved"), rows,
                         [&] {
                             EXPECT_EQ(note->RecId, 0);
                             EXPECT_TRUE(note->Dirty());
                         });
    FailsThenGoesThrough([&] { return note->Delete(); },
                         QStringLiteral("The note of AAA for 1/5/2024 was not deleted"), rows);
}

// The failed run must stage nothing: a headline left behind would be taken for an old one, and the
// second run would then report 0 instead of 1.
TEST_F(AnnotationsBesideAWriter, TheBreakoutsAreNotScannedUntilTheDatabaseIsFree)
{
    Line support;
    // The bars have lows of 9, so a support line at 9.5 is broken and gives exactly one news item.
    support.y1 = support.y2 = 9.5;
    InsertFlatWeekdays(QStringLiteral("AAA"), QDate(2024, 1, 1), 10);
    InsertLine(QStringLiteral("AAA"), support);
    // With no news desk the staged row stays in NewsImport, where the query looks for it.
    Globals.NewsDesk = nullptr;
    BreakoutScan scan;
    scan.Now = [] { return QDateTime(QDate(2005, 3, 20), QTime(14, 5, 9)); };
    // No call on the progress bar is expected during the failed run: the scan gives up before its
    // progress begins.
    FailsThenGoesThrough([&] { return scan.Run().Reported == 1; },
                         QStringLiteral("The breakouts were not stored as news items"),
                         QStringLiteral("SELECT \"Title\" FROM \"NewsImport\""),
                         [&] { EXPECT_TRUE(Window.Bar.Calls.isEmpty()); });
}

} // namespace
} // namespace korvale::testing
