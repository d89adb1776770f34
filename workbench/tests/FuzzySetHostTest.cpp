#include "workbench/tests/MainWindowFixture.h"
#include "workbench/tests/StoredFuzzySet.h"

#include "annotations/Note.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "fuzzy/FuzzyLogic.h"
#include "fuzzy/FuzzySet.h"
#include "fuzzy/FuzzySets.h"
#include "fuzzy/frmFuzzySet.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/View.h"
#include "market/WebLink.h"
#include "market/WebLinks.h"
#include "testing/WriteLockHolder.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"
#include "workbench/ObjectHost.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

// The fuzzy-set editor and the property grid as the main window hosts them for a fuzzy set, and
// the grid's edits of the objects stored on each edit (fuzzy sets, notes, web links).

using namespace korvale;

namespace {

class FuzzySetHost : public korvale::testing::MainWindowTest
{
protected:
    // A stored set of the current view, with its node in the explorer.
    std::shared_ptr<FuzzySet> AddSet(const QString &name)
    {
        return korvale::testing::AddStoredFuzzySet(Main->Explorer(), name);
    }

    // The set selected in the explorer, so that the grid edits it.
    PropertyGrid &Select(const FuzzySet &set)
    {
        Main->Controls().TreeView->setCurrentItem(Main->Explorer().Node(GetObjectPath(&set)));
        PropertyGrid &grid = *Main->Controls().ctlProperties;
        EXPECT_EQ(dynamic_cast<const FuzzySet *>(grid.Subject().get()), &set);
        return grid;
    }

    // What the grid's editor of the property shows.
    static QString Shown(PropertyGrid &grid, const char *name)
    {
        if (auto *editor = qobject_cast<TextPropertyEditor *>(grid.Editor(name)))
            return editor->Edit->text();
        if (auto *editor = qobject_cast<LongTextPropertyEditor *>(grid.Editor(name)))
            return editor->Edit->toPlainText();
        return QStringLiteral("<no editor>");
    }

    frmFuzzySet &OpenEditor(FuzzySet &set)
    {
        Main->OpenObject(&set);
        frmFuzzySet *editor = frmFuzzySet::Instance(Main);
        EXPECT_EQ(editor->FuzzySet().get(), &set);
        return *editor;
    }

    // A stored note "Gap up" of IBM for 1/3/2024.
    static std::shared_ptr<Note> StoredNote()
    {
        auto note = std::make_shared<Note>();
        note->Symbol = QStringLiteral("IBM");
        note->NoteDate = QDate(2024, 1, 3);
        note->Text = QStringLiteral("Gap up");
        EXPECT_TRUE(note->Save());
        return note;
    }

    // File > New > Web Link: the new link, shown in the grid.
    std::shared_ptr<WebLink> NewLink()
    {
        Main->Commands().Trigger("mnustdFileNewWeblink");
        return std::dynamic_pointer_cast<WebLink>(Main->Controls().ctlProperties->Subject());
    }

    QList<QStringList> StoredLinks()
    {
        return Rows("SELECT \"Name\", \"URL\" FROM \"Weblink\" ORDER BY \"Id\"");
    }

    QList<QStringList> StoredSets()
    {
        return Rows("SELECT \"Name\", \"DefuzzMethod\" FROM \"FuzzySet\" WHERE \"ViewId\" = ? "
                    "ORDER BY \"Id\"",
                    {Current().View()->RecId});
    }
};

TEST_F(FuzzySetHost, SaveAsANewNameAddsAndSelectsTheCopysNode)
{
    ASSERT_TRUE(Start());
    const auto zeta = AddSet("Zeta");
    AddSet("Beta");
    frmFuzzySet &editor = OpenEditor(*zeta);

    Dialogs.Answer(QStringLiteral("Alpha"));
    editor.Editor().SaveAs();

    Explorer &explorer = Main->Explorer();
    const ExplorerItem *node = explorer.Node("FuzzySet.Alpha");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->parent(), explorer.Node("FuzzySets.FuzzySets"));
    EXPECT_EQ(node->text(0), "Alpha");
    EXPECT_EQ(explorer.SelectedNode(), node);
    QStringList order;
    for (int i = 0; i < node->parent()->childCount(); ++i)
        order << node->parent()->child(i)->text(0);
    EXPECT_EQ(order, QStringList({"Alpha", "Beta", "Zeta"}));
    EXPECT_EQ(StoredSets(), QList<QStringList>({{"Zeta", "0"}, {"Beta", "0"}, {"Alpha", "0"}}));
}

TEST_F(FuzzySetHost, TheEditorOfANewSetAddsTheNodeOfItsCopy)
{
    ASSERT_TRUE(Start());
    Dialogs.Answer(QStringLiteral("Trend"));
    Dialogs.Answer(QStringLiteral("Copy"));
    QTimer::singleShot(0, Main, [this] { frmFuzzySet::Instance(Main)->Editor().SaveAs(); });

    Main->Commands().Trigger("mnuStdFileNewFuzzySet");

    const ExplorerItem *node = Main->Explorer().Node("FuzzySet.Copy");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Main->Explorer().SelectedNode(), node);
    EXPECT_NE(Main->Explorer().Node("FuzzySet.Trend"), nullptr);
    EXPECT_EQ(StoredSets(), QList<QStringList>({{"Trend", "0"}, {"Copy", "0"}}));
}

TEST_F(FuzzySetHost, ASeriesChosenInTheEditorsViewMenuBecomesTheChartsSelectedSeries)
{
    Follow("IBM", 60);
    ASSERT_TRUE(Start());
    const auto rsi = InsertRsi();
    ASSERT_TRUE(rsi);
    ASSERT_EQ(rsi->ChartName(), "IndicatorChart");
    const auto set = AddSet("Trend");
    frmFuzzySet &editor = OpenEditor(*set);
    Main->SetCurrentSeries(nullptr);
    rsi->SetSelected(false);

    const DSCollection &all = *Current().View()->DSCollection;
    int position = 1;
    while (position < all.Count() && all.Item(position) != rsi)
        ++position;
    editor.Editor().ShowSeries(position);

    EXPECT_EQ(Main->CurrentSeries(), rsi.get());
    EXPECT_TRUE(rsi->Selected());
    EXPECT_EQ(editor.DataSeries().get(), rsi.get());
    EXPECT_EQ(Main->CurrentObject(), rsi.get());
}

TEST_F(FuzzySetHost, ASeriesOfThePricePaneChosenInTheEditorStaysTheEditorsSeries)
{
    Follow("IBM", 60);
    ASSERT_TRUE(Start());
    auto average = std::make_shared<DataSeries>();
    average->SetName(QStringLiteral("Average"));
    average->Formula = QStringLiteral("SMA(?.0,10)");
    average->SetChartName(QStringLiteral("PriceChart"));
    Current().View()->DSCollection->Add(average);
    const auto set = AddSet("Trend");
    frmFuzzySet &editor = OpenEditor(*set);

    editor.Editor().ShowSeries(Current().View()->DSCollection->Count());

    EXPECT_EQ(Main->CurrentSeries(), average.get());
    EXPECT_TRUE(average->Selected());
    EXPECT_EQ(editor.DataSeries().get(), average.get());
    EXPECT_EQ(editor.Editor().DataSeriesName(), "Average");
}

TEST_F(FuzzySetHost, ApplyStoresASetNamedLikeItsClassButNotTheCollection)
{
    ASSERT_TRUE(Start());
    const auto set = AddSet("FuzzySet");
    set->DefuzzMethod = 1;
    set->SetDirty(true);

    Main->Objects().ctlProperties_ApplyObject(ObjectHost::SheetOf(set));
    EXPECT_EQ(StoredSets(), QList<QStringList>({{"FuzzySet", "1"}}));
    EXPECT_FALSE(set->Dirty());

    const auto sets = SharedObjectOf(CurrentFuzzySets());
    ASSERT_TRUE(sets);
    Main->Objects().ctlProperties_ApplyObject(ObjectHost::SheetOf(sets));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty()) << "the collection is not asked about";
}

TEST_F(FuzzySetHost, AGridEditIsStoredAtOnceSoTheEditorRereadsTheNewName)
{
    ASSERT_TRUE(Start());
    const auto set = AddSet("Trend");
    PropertyGrid &grid = Select(*set);

    emit grid.Editor("Name")->Edited(QStringLiteral("Momentum"));
    EXPECT_EQ(StoredSets(), QList<QStringList>({{"Momentum", "0"}}));
    EXPECT_FALSE(set->Dirty());
    EXPECT_NE(Main->Explorer().Node("FuzzySet.Momentum"), nullptr);

    frmFuzzySet &editor = OpenEditor(*set);
    editor.Editor().Cancel();
    EXPECT_EQ(set->Name(), "Momentum");
    EXPECT_EQ(CurrentFuzzySets()->Item("Momentum").get(), set.get());
}

TEST_F(FuzzySetHost, AnEmptyNameTypedInTheGridShowsTheNameTheSetWasGiven)
{
    ASSERT_TRUE(Start());
    const auto set = AddSet("Trend");
    PropertyGrid &grid = Select(*set);

    emit grid.Editor("Name")->Edited(QString());
    Settle();

    ASSERT_FALSE(set->Name().isEmpty());
    EXPECT_EQ(Shown(grid, "Name"), set->Name());
    EXPECT_EQ(StoredSets(), QList<QStringList>({{set->Name(), "0"}}));
}

TEST_F(FuzzySetHost, ANoteEditedInTheGridIsStoredAtOnce)
{
    Follow("IBM", 5);
    ASSERT_TRUE(Start());
    const std::shared_ptr<Note> note = StoredNote();
    Main->SetCurrentObject(note);
    PropertyGrid &grid = *Main->Controls().ctlProperties;
    ASSERT_EQ(dynamic_cast<Note *>(grid.Subject().get()), note.get());

    emit grid.Editor("Text")->Edited(QStringLiteral("Gap filled"));

    EXPECT_EQ(Rows("SELECT \"Note\" FROM \"Note\" WHERE \"Id\" = ?", {note->RecId}),
              QList<QStringList>({{"Gap filled"}}));
    EXPECT_FALSE(note->Dirty());
}

// A web link's address is stored as the person leaves its box, and its name with Enter.
TEST_F(FuzzySetHost, AWebLinkEditedInTheGridIsStoredAtOnce)
{
    ASSERT_TRUE(Start());
    const std::shared_ptr<WebLink> link = NewLink();
    ASSERT_TRUE(link);
    ASSERT_EQ(link->Name(), "WebLink");
    PropertyGrid &grid = *Main->Controls().ctlProperties;

    auto *url = qobject_cast<LongTextPropertyEditor *>(grid.Editor("URL"));
    ASSERT_TRUE(url);
    url->Edit->setPlainText(QStringLiteral("https://example.com/q?s=[Symbol]"));
    QFocusEvent leave(QEvent::FocusOut);
    QCoreApplication::sendEvent(url->Edit, &leave);
    EXPECT_EQ(StoredLinks(), QList<QStringList>({{"WebLink", "https://example.com/q?s=[Symbol]"}}));
    EXPECT_FALSE(link->Dirty());

    auto *name = qobject_cast<TextPropertyEditor *>(grid.Editor("Name"));
    ASSERT_TRUE(name);
    name->Edit->setText(QStringLiteral("Quotes"));
    QTest::keyClick(name->Edit, Qt::Key_Return);
    EXPECT_EQ(StoredLinks(), QList<QStringList>({{"Quotes", "https://example.com/q?s=[Symbol]"}}));
    EXPECT_FALSE(link->Dirty());
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

// Another program holds the database's write lock past the wait while an edit in the grid of
// an object stored on each edit is taken in: the object says why it was not stored, and keeps
// the edit, changed, in the object, the explorer and the grid, as a note does; the grid's Apply
// stores it once the other program has finished.
class BusyGridEdit : public korvale::testing::ShortBusyWait, public FuzzySetHost
{
protected:
    // Types the value into the grid's row while the other program writes, then applies the
    // object once it has finished: `kept` checks, both times, what the object and the explorer
    // show of the edit; `rows` gives the rows that store it, unchanged until then.
    void EditBesideAWriter(PropertyGrid &grid, const char *row, const QString &value,
                           const QString &notSaved, const std::function<void()> &kept,
                           const std::function<QList<QStringList>()> &rows)
    {
        const QList<QStringList> before = rows();
        {
            korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
            ASSERT_TRUE(other.Held()) << other.Output();
            Dialogs.Prompts.clear();
            emit grid.Editor(row)->Edited(value);
            Settle();
            EXPECT_EQ(Dialogs.Messages(), QStringList{korvale::testing::BusyMessage(notSaved)});
            EXPECT_EQ(Shown(grid, row), value);
            EXPECT_TRUE(grid.Subject()->Dirty());
            kept();
            EXPECT_EQ(rows(), before);
            ASSERT_TRUE(other.Release()) << other.Output();
        }
        kept();
        Dialogs.Prompts.clear();
        grid.Apply();
        Settle();
        EXPECT_EQ(Dialogs.Messages(), QStringList());
        EXPECT_EQ(Shown(grid, row), value);
        EXPECT_FALSE(grid.Subject()->Dirty());
    }
};

TEST_F(BusyGridEdit, AFuzzySetRenamedInTheGridKeepsItsNewNameUntilItIsStored)
{
    ASSERT_TRUE(Start());
    const auto set = AddSet("Trend");
    PropertyGrid &grid = Select(*set);
    EditBesideAWriter(
        grid, "Name", "Momentum", "The fuzzy set Trend was not renamed",
        [&] {
            EXPECT_EQ(set->Name(), "Momentum");
            EXPECT_EQ(CurrentFuzzySets()->Item("Momentum").get(), set.get());
            EXPECT_NE(Main->Explorer().Node("FuzzySet.Momentum"), nullptr);
            EXPECT_EQ(Main->Explorer().Node("FuzzySet.Trend"), nullptr);
        },
        [&] { return StoredSets(); });
    EXPECT_EQ(StoredSets(), QList<QStringList>({{"Momentum", "0"}}));
}

// A note keeps the text typed, changed, in the grid too: the program's closing stores it, and so
// does the note's next edit.
TEST_F(BusyGridEdit, ANoteEditedInTheGridKeepsTheTypedTextUntilItIsStored)
{
    Follow("IBM", 5);
    ASSERT_TRUE(Start());
    const std::shared_ptr<Note> note = StoredNote();
    Main->SetCurrentObject(note);
    PropertyGrid &grid = *Main->Controls().ctlProperties;
    const auto stored = [&] {
        return Rows("SELECT \"Note\" FROM \"Note\" WHERE \"Id\" = ?", {note->RecId});
    };
    {
        korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Dialogs.Prompts.clear();
        emit grid.Editor("Text")->Edited(QStringLiteral("Gap filled"));
        Settle();
        EXPECT_EQ(Dialogs.Messages(), QStringList{korvale::testing::BusyMessage(
                                          "The note of IBM for 1/3/2024 was not saved")});
        EXPECT_EQ(Shown(grid, "Text"), "Gap filled");
        EXPECT_EQ(note->Text, "Gap filled");
        EXPECT_TRUE(note->Dirty());
        EXPECT_EQ(stored(), QList<QStringList>({{"Gap up"}}));
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    Dialogs.Prompts.clear();
    emit grid.Editor("Text")->Edited(QStringLiteral("Gap filled at last"));
    Settle();
    EXPECT_EQ(Dialogs.Messages(), QStringList());
    EXPECT_EQ(stored(), QList<QStringList>({{"Gap filled at last"}}));
    EXPECT_FALSE(note->Dirty());
}

TEST_F(BusyGridEdit, AWebLinkEditedInTheGridKeepsItsValuesUntilTheyAreStored)
{
    ASSERT_TRUE(Start());
    const std::shared_ptr<WebLink> link = NewLink();
    ASSERT_TRUE(link);
    PropertyGrid &grid = *Main->Controls().ctlProperties;
    const QString url = QStringLiteral("https://example.com/q?s=[Symbol]");
    EditBesideAWriter(
        grid, "URL", url, "The web link WebLink was not saved", [&] { EXPECT_EQ(link->URL, url); },
        [&] { return StoredLinks(); });
    EXPECT_EQ(StoredLinks(), QList<QStringList>({{"WebLink", url}}));
    EditBesideAWriter(
        grid, "Name", "Quotes", "The web link WebLink was not renamed",
        [&] {
            EXPECT_EQ(link->Name(), "Quotes");
            EXPECT_EQ(Globals.WebLinks->Item("Quotes").get(), link.get());
        },
        [&] { return StoredLinks(); });
    EXPECT_EQ(StoredLinks(), QList<QStringList>({{"Quotes", url}}));
}

} // namespace
