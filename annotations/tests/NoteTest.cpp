/*
 * Checks how a single note is stored, read back and edited, and how a chart collects its notes and
 * places their markers over price bars. Tests of storage work on the fixture's database: notes go
 * in through Save or by direct INSERT, and the rows are read back as text to compare. Refusals are
 * checked through the messages that the fixture's Dialogs recorded. The marker tests need no
 * stored rows, since they build a list in memory and hand it to the placing code with a price
 * series.
 */
#include "annotations/Note.h"
#include "annotations/tests/TrendLineFixture.h"

#include <cmath>

namespace korvale::testing {
namespace {

class NoteTest : public TrendLineTest
{
protected:
    // NewNote sets no Symbol, yet the tests expect its row under this item's id, so the chart's
    // symbol and the follow item have to name the same share.
    NoteTest() : Item(List().AddItem(QStringLiteral("AAA"))) { Market.Chart = "AAA"; }

    static std::shared_ptr<Note> NewNote(const QDate &date, const QString &text)
    {
        auto note = std::make_shared<Note>();
        note->NoteDate = date;
        note->Text = text;
        return note;
    }

    QList<QStringList> NoteRows()
    {
        // Ordering by Id lets a test index the rows by the order of saving. A NULL column comes
        // back as the text "<null>".
        return Rows("SELECT \"Id\", \"FollowItemId\", \"NoteDate\", \"Note\", \"Link\" FROM "
                    "\"Note\" ORDER BY \"Id\"");
    }

    // Writes a row without going through Note::Save, so a test can store what it likes, such as a
    // NULL text. An empty QVariant is bound as NULL, which is also what the link gets by default.
    qint64 InsertNote(const QString &date, const QVariant &text, const QVariant &link = {})
    {
        return Insert("INSERT INTO \"Note\" (\"FollowItemId\", \"NoteDate\", \"Note\", \"Link\") "
                      "VALUES (?, ?, ?, ?)",
                      {Item->RecId, date, text, link});
    }

    FollowList::ItemPtr Item;
};

TEST_F(NoteTest, SavingANewNoteInsertsItsRowAndTakesItsId)
{
    const auto note = NewNote(QDate(2024, 1, 5), QStringLiteral("Gap up"));
    note->link = QStringLiteral("https://example.com/a");
    // The fields were assigned directly, so the flag is raised by hand; only then does the check
    // after Save show that saving clears it.
    note->SetDirty(true);

    ASSERT_TRUE(note->Save());

    EXPECT_FALSE(note->Dirty());
    EXPECT_GT(note->RecId, 0);
    const QString followId = QString::number(Item->RecId);
    EXPECT_EQ(NoteRows(), (QList<QStringList>{{QString::number(note->RecId), followId, "2024-01-05",
                                               "Gap up", "https://example.com/a"}}));
}

// Save itself allows two notes on one date. The limit of one for a date is kept by
// ChartNotes::Add, so code that saves without Add has to check for itself.
TEST_F(NoteTest, ASecondNoteOnADateLeavesTheFirstAsItWas)
{
    const auto first = NewNote(QDate(2024, 1, 5), QStringLiteral("first"));
    const auto second = NewNote(QDate(2024, 1, 5), QStringLiteral("second"));
    ASSERT_TRUE(first->Save());
    ASSERT_TRUE(second->Save());
    EXPECT_NE(first->RecId, second->RecId);
    const QList<QStringList> rows = NoteRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][3], QStringLiteral("first"));
    EXPECT_EQ(rows[1][3], QStringLiteral("second"));
}

TEST_F(NoteTest, SavingAgainUpdatesTheRow)
{
    const auto note = NewNote(QDate(2024, 1, 5), QStringLiteral("old"));
    ASSERT_TRUE(note->Save());
    note->Text = QStringLiteral("new");
    note->NoteDate = QDate(2024, 1, 8);
    // The first Save gave the note its id, so this one must change that row, date included, and
    // not insert a second. The link was never set and is stored as NULL.
    ASSERT_TRUE(note->Save());
    EXPECT_EQ(NoteRows(),
              (QList<QStringList>{{QString::number(note->RecId), QString::number(Item->RecId),
                                   "2024-01-08", "new", "<null>"}}));
}

TEST_F(NoteTest, ASaveThatFailsSaysSoAndKeepsTheNoteDirty)
{
    const auto note = NewNote(QDate(2024, 1, 5), QStringLiteral("text"));
    ASSERT_TRUE(note->Save());
    // Removes the row behind the note's back while the note still holds its id. The next Save
    // finds nothing to update and must report that, not insert the note afresh, and the text must
    // still count as unsaved.
    Db().ExecuteSQL(QStringLiteral("DELETE FROM \"Note\""));
    note->SetDirty(true);

    EXPECT_FALSE(note->Save());

    EXPECT_TRUE(note->Dirty());
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"The note was not saved: The note's row no longer exists."});
}

TEST_F(NoteTest, ANoteOfASymbolNotFollowedIsNotSaved)
{
    const auto note = NewNote(QDate(2024, 1, 5), QStringLiteral("text"));
    // A row needs the id of a follow item, and ZZZ has none. The id stays 0, the mark of a note
    // without a row.
    note->Symbol = QStringLiteral("ZZZ");
    EXPECT_FALSE(note->Save());
    EXPECT_EQ(note->RecId, 0);
    EXPECT_EQ(NoteRows(), QList<QStringList>());
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"The note was not saved: ZZZ is not in the follow list."});
}

TEST_F(NoteTest, ReadingKeepsTheFieldsANullColumnLeaves)
{
    auto note = std::make_shared<Note>();
    // The row has a date but a NULL text. Read takes the date, leaves the text already in the
    // object alone and clears the dirty flag, so an object that is reused can keep an older text.
    note->RecId = qint32(InsertNote("2024-01-05", QVariant()));
    note->Text = QStringLiteral("kept");
    note->SetDirty(true);
    ASSERT_TRUE(note->Read());
    EXPECT_EQ(note->NoteDate, QDate(2024, 1, 5));
    EXPECT_EQ(note->Text, QStringLiteral("kept"));
    EXPECT_FALSE(note->Dirty());
}

TEST_F(NoteTest, DeleteRemovesTheRow)
{
    const auto note = NewNote(QDate(2024, 1, 5), QStringLiteral("text"));
    ASSERT_TRUE(note->Save());
    EXPECT_TRUE(note->Delete());
    EXPECT_EQ(NoteRows(), QList<QStringList>());
}

TEST_F(NoteTest, TheSheetTakesDateAndTextAndAnyNameMakesItDirty)
{
    Note note;
    // SetProperty raises the dirty flag even for a name it doesn't apply: the link stays empty
    // here.
    note.SetProperty(QStringLiteral("Link"), QStringLiteral("x"));
    EXPECT_TRUE(note.Dirty());
    EXPECT_EQ(note.link, QString());

    PropertyItems items = note.GetProperties();
    ASSERT_EQ(items.Count(), 2);
    items.Item(QStringLiteral("NoteDate"))->Value = QStringLiteral("2024-02-01");
    items.Item(QStringLiteral("Text"))->Value = QStringLiteral("typed");
    // The date is taken from ISO text. SetProperties also leaves the flag lowered, although both
    // values changed, so Dirty() doesn't tell a caller that the sheet altered the note.
    note.SetProperties(items);
    EXPECT_EQ(note.NoteDate, QDate(2024, 2, 1));
    EXPECT_EQ(note.Text, QStringLiteral("typed"));
    EXPECT_FALSE(note.Dirty());
    EXPECT_EQ(note.Class(), QStringLiteral("Note"));
}

TEST_F(NoteTest, TheChartReadsTheNotesInDateOrderKeyedByPosition)
{
    // The later date is inserted first, so reading in Id order would fail the checks below. Keys
    // follow the position after sorting: 2 January becomes Note1 although its row is the second.
    // NULL text and link are read as empty strings.
    InsertNote("2024-01-09", QStringLiteral("later"), QStringLiteral("mailto:a@b.c"));
    InsertNote("2024-01-02", QVariant(), QVariant());
    const auto notes = ChartNotes::Read(Item->RecId, QStringLiteral("AAA"));
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->Count(), 2);
    EXPECT_EQ(notes->KeyAt(1), QStringLiteral("Note1"));
    EXPECT_EQ(notes->Item(1)->NoteDate, QDate(2024, 1, 2));
    EXPECT_EQ(notes->Item(1)->Text, QString());
    EXPECT_EQ(notes->Item(1)->link, QString());
    EXPECT_EQ(notes->Item(2)->Key(), QStringLiteral("Note2"));
    EXPECT_EQ(notes->Item(2)->Text, QStringLiteral("later"));
    EXPECT_EQ(notes->Item(2)->link, QStringLiteral("mailto:a@b.c"));
    EXPECT_EQ(notes->Item(2)->Symbol, QStringLiteral("AAA"));
}

TEST_F(NoteTest, AddingASecondNoteOnADateIsRefused)
{
    Notes notes;
    ASSERT_TRUE(ChartNotes::Add(notes, NewNote(QDate(2024, 1, 5), "a"), QStringLiteral("AAA")));
    ASSERT_TRUE(ChartNotes::Add(notes, NewNote(QDate(2024, 1, 8), "b"), QStringLiteral("AAA")));
    // 5 January is already taken by the first note, so the list stays at two and the person gets a
    // message. For the notes it accepts, Add sets the key from the position and the symbol from
    // its last argument.
    EXPECT_FALSE(ChartNotes::Add(notes, NewNote(QDate(2024, 1, 5), "c"), QStringLiteral("AAA")));
    EXPECT_EQ(notes.Count(), 2);
    EXPECT_EQ(notes.Item(2)->Key(), QStringLiteral("Note2"));
    EXPECT_EQ(notes.Item(2)->Symbol, QStringLiteral("AAA"));
    EXPECT_EQ(Dialogs.Messages(), QStringList{"A note already exists for 1/5/2024"});
}

TEST_F(NoteTest, StoredOnFindsANoteOfTheItemOnTheDate)
{
    InsertNote("2024-01-05", QStringLiteral("a"));
    EXPECT_TRUE(ChartNotes::StoredOn(Item->RecId, QDate(2024, 1, 5)));
    // Date and item must both match: the next day fails for this item, and the same day fails for
    // another id.
    EXPECT_FALSE(ChartNotes::StoredOn(Item->RecId, QDate(2024, 1, 6)));
    EXPECT_FALSE(ChartNotes::StoredOn(Item->RecId + 1, QDate(2024, 1, 5)));
}

TEST_F(NoteTest, TheShortTipIsSixtyCharactersAndAnEllipsis)
{
    const QString text = QString(100, QLatin1Char('x'));
    // A text of 100 characters gives 60 and three dots, 63 in all. The dots are added to a short
    // text too, so they don't prove that something was cut.
    EXPECT_EQ(ChartNotes::ShortTip(text), QString(60, QLatin1Char('x')) + "...");
    EXPECT_EQ(ChartNotes::ShortTip(QStringLiteral("short")), QStringLiteral("short..."));
}

// Bars on Monday 1 January 2024 and every calendar day after, highs 1, 2, 3, ...
class NoteMarkers : public NoteTest
{
protected:
    // The result of Add is ignored, so the dates passed must differ: a repeated one would add no
    // note and leave fewer markers than dates. With the arguments 2 and 10 the tests expect a
    // marker's top 11 above the high.
    std::vector<ChartNotes::MarkerPlace> PlacesOf(const std::vector<QDate> &dates,
                                                  const std::shared_ptr<PriceSeries> &series,
                                                  PriceScaling scaling = {})
    {
        Notes notes;
        for (const QDate &date : dates)
            ChartNotes::Add(notes, NewNote(date, QStringLiteral("n")), QStringLiteral("AAA"));
        return ChartNotes::Places(notes, *series, scaling, 2, 10);
    }
};

TEST_F(NoteMarkers, AMarkerSitsOverItsBarOrTheNextOrTheLast)
{
    std::vector<float> closes = {5, 6, 7, 8, 9};
    auto series = Series(QStringLiteral("AAA"), closes, {}, QDate(2024, 1, 4));
    // Series dates its bars on successive days, so bars 3 to 5 are moved to leave 6 and 7 January
    // without a bar. A marker's left is its bar's number less one: bar 1 gives 0, bar 3 gives 2,
    // bar 5 gives 4.
    series->Prices->Item(3).PeriodDate = QDate(2024, 1, 8); // after a weekend
    series->Prices->Item(4).PeriodDate = QDate(2024, 1, 9);
    series->Prices->Item(5).PeriodDate = QDate(2024, 1, 10);
    const auto places = PlacesOf({QDate(2024, 1, 4), QDate(2024, 1, 6), QDate(2024, 3, 1)}, series);
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].key, QStringLiteral("Note1"));
    EXPECT_FLOAT_EQ(places[0].left, 0);
    EXPECT_FLOAT_EQ(places[0].top, 5 + 11);
    EXPECT_FLOAT_EQ(places[1].left, 2); // Saturday: Monday's bar
    EXPECT_FLOAT_EQ(places[1].top, 7 + 11);
    EXPECT_FLOAT_EQ(places[2].left, 4); // after the last bar: the last
    EXPECT_FLOAT_EQ(places[2].top, 9 + 11);
}

TEST_F(NoteMarkers, AHighOfZeroStopsThePlacing)
{
    auto series = Series(QStringLiteral("AAA"), {5, 6, 7});
    // The third bar has a valid high, but placing ends at the second, so its note gets no marker
    // either. The result can be shorter than the list of notes.
    series->Prices->Item(2).HighPrice = 0;
    const auto places = PlacesOf({FirstDay, FirstDay.addDays(1), FirstDay.addDays(2)}, series);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].key, QStringLiteral("Note1"));
}

TEST_F(NoteMarkers, OnTheLogarithmicScaleTheTopIsAboveTheLogOfTheHigh)
{
    // The high is e squared, whose natural logarithm is 2. The offset of 11 is added after taking
    // the logarithm, which gives 13.
    const float e2 = float(std::exp(2.0));
    auto series = Series(QStringLiteral("AAA"), {e2});
    const auto places = PlacesOf({FirstDay}, series, PriceScaling{1, 0});
    ASSERT_EQ(places.size(), 1u);
    EXPECT_FLOAT_EQ(places[0].top, 2 + 11);
}

TEST_F(NoteTest, DeletingTheFollowItemDeletesItsNotes)
{
    InsertNote("2024-01-05", QStringLiteral("a"));
    // Keep spares the price history only; the item's notes go with it in any case.
    ASSERT_TRUE(Item->Delete(FollowItem::PriceHistory::Keep));
    EXPECT_EQ(NoteRows(), QList<QStringList>());
}

} // namespace
} // namespace korvale::testing
