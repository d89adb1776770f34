/*
 * Exercises a collection of named views and the saving, reading and deleting of each view's data
 * series and price overlays against a database. The first fixture puts an empty collection into
 * the shared Globals; a second, derived from a different base, also inserts price bars and makes
 * one view current. Tests act through the view or its collection, then compare the in-memory state
 * (RecId, dirty flag, names) with raw rows and with the messages that Dialogs recorded. The
 * expected row ids are literal numbers, so the order in which views and series are first saved
 * matters.
 */
#include "market/View.h"
#include "market/DSCollection.h"
#include "market/PSCollection.h"
#include "market/ViewChild.h"
#include "market/Views.h"
#include "market/tests/MarketFixture.h"

using namespace korvale;

// Fixture for tests that need a database and dialogs but no price bars. Globals.Views is replaced
// for each test, so names and positions start from an empty collection.
class ViewTest : public korvale::testing::TestApp
{
protected:
    ViewTest() { Globals.Views = std::make_shared<Views>(); }
    Views &views() { return *Globals.Views; }
    // The formula doubles as the series name, so tests can find or remove a series by its formula
    // text. The returned pointer refers to the same object the view holds, which lets a test watch
    // its RecId and dirty flag across saves.
    std::shared_ptr<DataSeries> addSeries(View &view, const QString &formula)
    {
        auto s = std::make_shared<DataSeries>();
        s->Formula = formula;
        s->SetName(formula);
        s->Keep = true;
        view.DSCollection->Add(s);
        return s;
    }
};

TEST_F(ViewTest, CreateNewNamesFromView)
{
    views().CreateNew("View");
    views().CreateNew("View2");
    // With View and View2 taken, the unnamed call has to arrive at View3. RecId 0 marks a view
    // that has no row yet.
    auto third = views().CreateNew();
    EXPECT_EQ(third->Name(), QStringLiteral("View3"));
    EXPECT_EQ(views().Item("View3"), third);
    EXPECT_EQ(third->RecId, 0);

    // A taken name does not make creation fail: the message is shown and a view still comes back
    // under a generated name, here View4 because View, View2 and View3 exist.
    auto clash = views().CreateNew("View2");
    EXPECT_EQ(Dialogs.Messages(), QStringList({"Name is already in use."}));
    EXPECT_EQ(clash->Name(), QStringLiteral("View4"));

    EXPECT_EQ(views().Item("Nothing"), nullptr);
    EXPECT_EQ(views().Item(0), nullptr);
    ASSERT_EQ(Dialogs.Prompts.size(), 2);
    EXPECT_EQ(Dialogs.Prompts[1].title, QStringLiteral("Views"));
}

TEST_F(ViewTest, AddFilesATakenNameUnderAVariant)
{
    views().CreateNew("A");
    auto other = std::make_shared<View>();
    // While the global collection is null, views() must not be called, since it dereferences the
    // pointer. A fresh collection is put in place before the next use.
    Globals.Views.reset(); // named outside the collection
    other->SetName("A");
    Globals.Views = std::make_shared<Views>();
    views().CreateNew("A");
    views().Add(other);
    // The key and the name part ways here: the collection files the view as A1 while the view
    // itself still answers to A.
    EXPECT_EQ(views().Item("A1"), other);
    EXPECT_EQ(other->Name(), QStringLiteral("A"));
}

TEST_F(ViewTest, RenamingRefilesTheView)
{
    auto a = views().CreateNew("A");
    a->SetName("B");
    EXPECT_FALSE(views().Contains("A"));
    EXPECT_EQ(views().Item("B"), a);

    a->SetProperty("Name", "B"); // its own name: refused, still dirty
    EXPECT_EQ(Dialogs.Messages(), QStringList({"Name is already in use."}));
    EXPECT_TRUE(a->Dirty());

    PropertyItems sheet = a->GetProperties();
    EXPECT_EQ(sheet.Count(), 3);
    EXPECT_EQ(sheet.Item("BarInterval")->Options.Item("Month")->Value.toInt(), 2);
    EXPECT_TRUE(sheet.Item("BarInterval")->Marked);
    // Edits to the sheet reach the view through SetProperties. Both the rename, with its refiling
    // from B to C, and the new interval must arrive, and the dirty mark left by the refused rename
    // must be gone afterwards.
    sheet.Item("Name")->Value = "C";
    sheet.Item("BarInterval")->Value = 1;
    a->SetProperties(sheet);
    EXPECT_EQ(views().Item("C"), a);
    EXPECT_EQ(a->BarInterval, 1);
    EXPECT_FALSE(a->Dirty());

    a->SetDirty(false);
    // Text that does not convert to a number leaves the interval at 1 and the view clean. An
    // unknown property name, tried next, does mark the view dirty.
    a->SetProperty("BarInterval", "weekly");
    EXPECT_EQ(Dialogs.Messages().last(), QStringLiteral("Type mismatch"));
    EXPECT_EQ(a->BarInterval, 1);
    EXPECT_FALSE(a->Dirty());
    a->SetProperty("Unknown", 1);
    EXPECT_TRUE(a->Dirty());
}

TEST_F(ViewTest, SavingTwiceKeepsOneRowOfEachKind)
{
    auto view = views().CreateNew("Trend");
    Current().SetView(view);
    addSeries(*view, "SMA(?.0,20)");
    // This series is in the collection with Keep set just like the first, yet the row check below
    // expects no row for it.
    addSeries(*view, "?.Volume");
    for (int i = 0; i < 3; ++i) {
        // A successful save clears the flag, so it is set again on each pass. The second and third
        // saves then have to reuse the rows of the first instead of inserting more.
        view->SetDirty(true);
        ASSERT_TRUE(view->Save());
        EXPECT_FALSE(view->Dirty());
    }
    EXPECT_EQ(Rows("SELECT \"Id\", \"UserId\", \"Name\" FROM \"View\""),
              (QList<QStringList>{{"1", "1", "Trend"}}));
    EXPECT_EQ(view->RecId, 1);
    EXPECT_EQ(Rows("SELECT \"ViewId\", \"Formula\" FROM \"DataSeries\""),
              (QList<QStringList>{{"1", "SMA(?.0,20)"}}));

    // A series removed from the view loses its row at the next save.
    addSeries(*view, "EMA(?.0,5)");
    // Neither this save nor the next follows a SetDirty(true) call, so adding or removing a series
    // must be enough for the change to reach the table.
    ASSERT_TRUE(view->Save());
    view->DSCollection->Remove("SMA(?.0,20)");
    ASSERT_TRUE(view->Save());
    EXPECT_EQ(Rows("SELECT \"Formula\" FROM \"DataSeries\""), (QList<QStringList>{{"EMA(?.0,5)"}}));

    // Read back into a fresh collection.
    Globals.Views = std::make_shared<Views>();
    views().Read();
    auto back = views().Item("Trend");
    ASSERT_TRUE(back);
    // After both reads the restored object, not the old one set at the start, has to be the
    // current view.
    back->Read();
    EXPECT_EQ(Current().View(), back);
    ASSERT_EQ(back->DSCollection->Count(), 1);
    EXPECT_EQ(back->DSCollection->Item(1)->Name(), QStringLiteral("EMA(?.0,5)"));
    EXPECT_TRUE(back->DSCollection->Item(1)->Keep);
}

TEST_F(ViewTest, AFailedSaveChangesNothingAndKeepsTheViewDirty)
{
    auto view = views().CreateNew("Trend");
    addSeries(*view, "SMA(?.0,20)");
    // RAISE(ABORT) makes the insert of a series fail. The empty View table checked below shows
    // that the view's own row does not survive such a failure either.
    ASSERT_EQ(Db().ExecuteSQL("CREATE TRIGGER refuse BEFORE INSERT ON \"DataSeries\" "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    view->SetDirty(true);
    EXPECT_FALSE(view->Save());
    EXPECT_TRUE(view->Dirty());
    EXPECT_EQ(view->RecId, 0);
    EXPECT_EQ(Rows("SELECT count(*) FROM \"View\""), (QList<QStringList>{{"0"}}));
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_TRUE(Dialogs.Messages()[0].contains("refused"));
}

// The series of a save that was rolled back have no rows: they keep no id and stay dirty, so
// the next save inserts each once and never takes over a row another view got meanwhile.
TEST_F(ViewTest, ASaveAfterARolledBackSaveStoresEverySeriesOnceAndLeavesOtherViewsAlone)
{
    auto view = views().CreateNew("Trend");
    const auto sma = addSeries(*view, "SMA(?.0,20)");
    const auto ema = addSeries(*view, "EMA(?.0,5)");
    auto overlay = std::make_shared<PriceSeries>();
    overlay->SetSymbol("MSFT");
    overlay->Key = "MSFT";
    view->PSCollection->Add(overlay);
    // The trigger sits on Overlay, so the inserts of the series are not themselves refused and the
    // failure comes from another table of the same save.
    ASSERT_EQ(Db().ExecuteSQL("CREATE TRIGGER refuse BEFORE INSERT ON \"Overlay\" "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    view->SetDirty(true);
    sma->SetDirty(true);
    EXPECT_FALSE(view->Save());
    EXPECT_EQ(view->RecId, 0);
    EXPECT_EQ(sma->RecId, 0);
    EXPECT_EQ(ema->RecId, 0);
    EXPECT_EQ(sma->ViewId(), 0);
    EXPECT_EQ(ema->ViewId(), 0);
    EXPECT_TRUE(sma->Dirty());
    EXPECT_TRUE(view->Dirty());
    EXPECT_EQ(Rows("SELECT count(*) FROM \"DataSeries\""), (QList<QStringList>{{"0"}}));

    // Another view saves its series in between: it gets the ids the rolled-back rows had.
    auto other = views().CreateNew("Other");
    addSeries(*other, "RSI(?.0,14)");
    addSeries(*other, "ROC(?.0,10)");
    ASSERT_TRUE(other->Save());
    ASSERT_EQ(Db().ExecuteSQL("DROP TRIGGER refuse"), 0);
    ASSERT_TRUE(view->Save()) << Dialogs.Messages().join('|').toStdString();
    // Other was saved first and took view id 1 and series ids 1 and 2, so Trend gets view id 2 and
    // series ids 3 and 4. Had sma kept id 1 from the failed save, this save could have overwritten
    // the RSI row.
    EXPECT_EQ(Rows("SELECT \"Id\", \"ViewId\", \"Formula\" FROM \"DataSeries\" ORDER BY \"Id\""),
              (QList<QStringList>{{"1", "1", "RSI(?.0,14)"},
                                  {"2", "1", "ROC(?.0,10)"},
                                  {"3", "2", "SMA(?.0,20)"},
                                  {"4", "2", "EMA(?.0,5)"}}));
    EXPECT_EQ(sma->RecId, 3);
    EXPECT_EQ(ema->RecId, 4);
    EXPECT_FALSE(sma->Dirty());
    EXPECT_EQ(Rows("SELECT \"ViewId\", \"Symbol\" FROM \"Overlay\""),
              (QList<QStringList>{{"2", "MSFT"}}));
}

// A series with a RecId but no matching row is neither inserted again nor silently skipped: the
// save fails, names the series, and leaves its RecId and the view's dirty flag as they were.
TEST_F(ViewTest, SavingASeriesWhoseRowIsGoneFailsAndSaysSo)
{
    auto view = views().CreateNew("Trend");
    const auto sma = addSeries(*view, "SMA(?.0,20)");
    ASSERT_TRUE(view->Save());
    ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"DataSeries\""), 0);
    view->SetDirty(true);
    EXPECT_FALSE(view->Save());
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"The row of data series SMA(?.0,20) no longer exists; the series was "
                          "not saved."});
    EXPECT_TRUE(view->Dirty());
    EXPECT_EQ(sma->RecId, 1);
    EXPECT_EQ(Rows("SELECT count(*) FROM \"DataSeries\""), (QList<QStringList>{{"0"}}));
}

namespace {
// Logs the calls a view makes to its registered children. Delete also removes the Setting rows
// whose Value is the view's id as text, through the connection it is handed, and reports success
// when ExecuteSQL returns 0.
class RecordingChild : public ViewChild
{
public:
    void Read(View &) override { Calls << "read"; }
    bool Save(View &) override
    {
        Calls << "save";
        return true;
    }
    bool Delete(View &view, DBConnection &db) override
    {
        Calls << "delete";
        return db.ExecuteSQL("DELETE FROM \"Setting\" WHERE \"Value\" = ?",
                             {QString::number(view.RecId)}) == 0;
    }
    QStringList Calls;
};
} // namespace

TEST_F(ViewTest, DeleteRemovesTheViewAndEverythingItOwns)
{
    auto child = std::make_shared<RecordingChild>();
    Globals.ViewChildren.push_back(child);
    auto keep = views().CreateNew("Keep");
    auto gone = views().CreateNew("Gone");
    // Saving in this order gives Keep id 1 and Gone id 2, the ids written into the SQL below.
    for (auto &v : {keep, gone}) {
        addSeries(*v, "SMA(?.0,20)");
        ASSERT_TRUE(v->Save());
    }
    ASSERT_EQ(Db().ExecuteSQL(
                  "INSERT INTO \"Overlay\" (\"ViewId\", \"Symbol\") VALUES (2, 'IBM'), (1, 'IBM')"),
              0);
    ASSERT_EQ(Db().ExecuteSQL(
                  "INSERT INTO \"Setting\" (\"Name\", \"Value\") VALUES ('x', '2'), ('y', '1')"),
              0);
    ASSERT_TRUE(gone->Delete());
    EXPECT_EQ(Rows("SELECT \"Id\" FROM \"View\""), (QList<QStringList>{{"1"}}));
    EXPECT_EQ(Rows("SELECT \"ViewId\" FROM \"DataSeries\""), (QList<QStringList>{{"1"}}));
    EXPECT_EQ(Rows("SELECT \"ViewId\" FROM \"Overlay\""), (QList<QStringList>{{"1"}}));
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Setting\""), (QList<QStringList>{{"y"}}));
    // One save per view in the loop, then one delete for Gone.
    EXPECT_EQ(child->Calls, QStringList({"save", "save", "delete"}));

    // A view never saved owns no rows: nothing is touched.
    auto fresh = views().CreateNew("Fresh");
    EXPECT_TRUE(fresh->Delete());
    EXPECT_EQ(child->Calls.size(), 3);
}

// Fixture with five bars each for IBM and MSFT, Monday 4 to Friday 8 March 2024, and a current
// view named Trend. The collection must be in Globals before the view is created from it.
class ViewPrices : public korvale::testing::MarketTest
{
protected:
    ViewPrices()
    {
        Globals.Views = std::make_shared<Views>();
        view = Globals.Views->CreateNew("Trend");
        Current().SetView(view);
        InsertWeekdays("IBM", QDate(2024, 3, 4), 5);
        InsertWeekdays("MSFT", QDate(2024, 3, 4), 5);
    }
    // Compares the Key stored in each series, not the key it is filed under, so a leftover main
    // series would be counted wherever it sits.
    int countWithKey(const QString &key)
    {
        int n = 0;
        for (const auto &e : *view->PSCollection)
            n += e.value->Key == key;
        return n;
    }
    std::shared_ptr<View> view;
};

TEST_F(ViewPrices, SwitchingTheSymbolTwiceKeepsOneMainAndOneVolumeSeries)
{
    view->StudyPeriods = 5;
    view->SetCurrentSymbol("IBM");
    view->SetCurrentSymbol("MSFT");
    // The main series has the key "?" whatever its symbol, so the second switch must replace the
    // IBM series rather than join it.
    EXPECT_EQ(countWithKey("?"), 1);
    EXPECT_EQ(view->PSCollection->ChartSeries, Current().PriceSeries());
    EXPECT_EQ(Current().PriceSeries()->Symbol(), QStringLiteral("MSFT"));
    EXPECT_EQ(view->CurrentSymbol(), QStringLiteral("MSFT"));
    ASSERT_EQ(view->DSCollection->Count(), 1);
    const auto volume = view->DSCollection->Item("?.Volume");
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->ChartName(), QStringLiteral("VolumeChart"));
    EXPECT_TRUE(volume->Keep);
    ASSERT_EQ(volume->Count(), 5);
    // Items count from 1, so this is the last of the five bars.
    EXPECT_EQ(volume->Item(5).Value, 1004.0f);
}

TEST_F(ViewPrices, AnEmptySymbolIsShownButNotHeld)
{
    // An empty symbol still yields a chart series that becomes the current one, but the collection
    // stays empty.
    view->SetCurrentSymbol("");
    EXPECT_TRUE(view->PSCollection->ChartSeries);
    EXPECT_EQ(Current().PriceSeries(), view->PSCollection->ChartSeries);
    EXPECT_EQ(view->PSCollection->Count(), 0);
}

TEST_F(ViewPrices, OverlaysAreSavedWithTheirTagAndReadBack)
{
    view->StudyPeriods = 5;
    Fake.Chart = "IBM";
    view->SetCurrentSymbol("IBM");
    auto overlay = std::make_shared<PriceSeries>();
    overlay->SetSymbol("MSFT");
    overlay->Key = "MSFT";
    overlay->Color = 255;
    overlay->Tag = "peer";
    view->PSCollection->Add(overlay);
    ASSERT_TRUE(view->Save());
    // The view also holds the main IBM series at this point, but only the overlay gets a row.
    EXPECT_EQ(
        Rows("SELECT \"ViewId\", \"Symbol\", \"Visible\", \"Color\", \"Tag\" FROM \"Overlay\""),
        (QList<QStringList>{{"1", "MSFT", "1", "255", "peer"}}));

    overlay->Color = 65280;
    ASSERT_TRUE(view->Save());
    EXPECT_EQ(Rows("SELECT \"Color\" FROM \"Overlay\""), (QList<QStringList>{{"65280"}}));

    view->Read();
    // Reading drops the main series from the collection and leaves just the stored overlay, which
    // is why the symbol is set again further down.
    ASSERT_EQ(view->PSCollection->Count(), 1);
    auto back = view->PSCollection->Item("MSFT");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Tag, QStringLiteral("peer"));
    EXPECT_EQ(back->Count().toInt(), 0); // no bars until the overlay prices are read
    view->ReadOverlayPrices();
    EXPECT_EQ(back->Count().toInt(), 5);

    // An overlay removed from the view loses its row at the next save.
    view->SetCurrentSymbol("IBM");
    view->PSCollection->Remove("MSFT");
    ASSERT_TRUE(view->Save());
    EXPECT_EQ(Rows("SELECT count(*) FROM \"Overlay\""), (QList<QStringList>{{"0"}}));
}
