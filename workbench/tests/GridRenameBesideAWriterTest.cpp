// A name typed into the property grid while another program holds the database's write lock:
// the save that would store it says which object was not renamed by the name the database
// still has for it, never by the new one, and the stored row keeps that name. The object keeps
// the new name, changed, in the grid and the explorer: one whose edits are stored at once (a
// note its new date) for its next edit or the program's closing, one saved later for its save.
// Once the other program has finished, the rename is stored.
#include "workbench/tests/MainWindowFixture.h"
#include "workbench/tests/StoredFuzzySet.h"

#include "annotations/TrendLine.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "fuzzy/FuzzyLogic.h"
#include "fuzzy/FuzzySet.h"
#include "fuzzy/FuzzySets.h"
#include "market/View.h"
#include "testing/WriteLockHolder.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"
#include "workbench/ObjectHost.h"

#include <QLineEdit>
#include <functional>

namespace korvale::testing {
namespace {

class GridRenameBesideAWriter : public ShortBusyWait, public MainWindowTest
{
protected:
    // IBM charted with its line "Up" and its note of 1/5/2024 shown; MSFT followed too.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Follow(QStringLiteral("IBM"), 30);
        Follow(QStringLiteral("MSFT"), 30);
        StoreRisingLine();
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Note\" (\"FollowItemId\", \"NoteDate\", "
                                  "\"Note\") VALUES (1, '2024-01-05', 'Earnings')"),
                  0);
        ASSERT_TRUE(Start());
        Main->SetSymbol(QStringLiteral("IBM"));
        ASSERT_TRUE(Main->Commands().Trigger("mnuStdViewNotes"));
        Settle();
    }

    PropertyGrid &Grid() const { return *Main->Controls().ctlProperties; }
    QString Shown(const char *row) const
    {
        auto *editor = qobject_cast<TextPropertyEditor *>(Grid().Editor(row));
        return editor ? editor->Edit->text() : QStringLiteral("<no editor>");
    }
    bool Run(const char *command) { return Main->Commands().Trigger(QString::fromLatin1(command)); }

    // A File > New command answered with `name`, the new object stored by the grid's Apply.
    QObject *Made(const char *command, const QString &name)
    {
        Dialogs.Answer(name);
        EXPECT_TRUE(Run(command));
        Grid().Apply();
        return Main->CurrentObject();
    }

    // A stored fuzzy set of the current view, with its node, made the grid's subject.
    QObject *StoredSet(const QString &name)
    {
        const auto set = AddStoredFuzzySet(Main->Explorer(), name);
        Main->SetCurrentObject(set);
        return set.get();
    }
};

struct Rename
{
    const char *Kind;
    // Stores the object under its first name and makes it the grid's subject.
    std::function<QObject *()> Make;
    const char *Row;
    QString Typed;
    // What stores the edit, after its questions; none: the grid stores it at once.
    std::function<void()> Save;
    QStringList Questions;
    QString NotDone;
    // The stored names, before and after the rename.
    QString Stored;
    QList<QStringList> Before, After;
    // The class word of its explorer node; empty: it has none.
    QString Node;
    // Stored at once: what stores the kept edit once the other program has finished (the
    // grid's Apply, or the next edit); an object takes no rename to the name it has.
    std::function<void()> Again = {};
};

TEST_F(GridRenameBesideAWriter, ARefusedRenameNamesTheObjectByItsStoredName)
{
    const QString view = Current().View()->Name();
    const Rename renames[] = {
        {"note",
         [&] {
             Main->NoteImage_Click(QStringLiteral("Note1"));
             return Main->CurrentObject();
         },
         "NoteDate",
         "1/8/2024",
         {},
         {},
         "The note of IBM for 1/5/2024 was not saved",
         "SELECT \"NoteDate\" FROM \"Note\"",
         {{"2024-01-05"}},
         {{"2024-01-08"}},
         {}},
        {"portfolio",
         [&] {
             Dialogs.Answer(QStringLiteral("BlockedTooLong"));
             EXPECT_TRUE(Run("mnuStdFileNewPortfolio"));
             return Main->CurrentObject();
         },
         "Name",
         "RenamedLocked",
         {},
         {},
         "The portfolio BlockedTooLong was not renamed",
         "SELECT \"Name\" FROM \"Portfolio\"",
         {{"BlockedTooLong"}},
         {{"RenamedLocked"}},
         "Portfolio",
         [&] { emit Grid().Editor("Tag")->Edited(QStringLiteral("Long only")); }},
        {"macro",
         [&] { return Made("mnustdFileNewMacro", "Daily"); },
         "Name",
         "Nightly",
         {},
         {},
         "The macro Daily was not renamed",
         "SELECT \"Name\" FROM \"Macro\"",
         {{"Daily"}},
         {{"Nightly"}},
         "Macro",
         [&] { Grid().Apply(); }},
        {"fuzzy set",
         [&] { return StoredSet("Trend"); },
         "Name",
         "Momentum",
         {},
         {},
         "The fuzzy set Trend was not renamed",
         "SELECT \"Name\" FROM \"FuzzySet\"",
         {{"Trend"}},
         {{"Momentum"}},
         "FuzzySet",
         [&] { Grid().Apply(); }},
        {"web link",
         [&] {
             EXPECT_TRUE(Run("mnustdFileNewWeblink"));
             Grid().Apply();
             return Main->CurrentObject();
         },
         "Name",
         "Quotes",
         {},
         {},
         "The web link WebLink was not renamed",
         "SELECT \"Name\" FROM \"Weblink\"",
         {{"WebLink"}},
         {{"Quotes"}},
         "WebLink",
         [&] { Grid().Apply(); }},
        {"report",
         [&] { return Made("mnustdFileNewReport", "Daily"); },
         "Name",
         "Weekly",
         [&] { Grid().Apply(); },
         {},
         "The report Daily was not renamed",
         "SELECT \"Name\" FROM \"Report\"",
         {{"Daily"}},
         {{"Weekly"}},
         "Report"},
        {"view",
         [&] {
             EXPECT_TRUE(Current().View()->Save());
             Main->SetCurrentObject(Current().View());
             return Main->CurrentObject();
         },
         "Name",
         "Renamed",
         [&] { Run("mnuStdFileSave"); },
         {},
         "The view " + view + " was not renamed",
         "SELECT \"Name\" FROM \"View\"",
         {{view}},
         {{"Renamed"}},
         "View"},
        {"trend line",
         [&] {
             Main->SetSelectedLine(Main->ChartTrendlines()->Item(1));
             return Main->CurrentObject();
         },
         "Name",
         "Ceiling",
         [&] { Main->SetSymbol(QStringLiteral("MSFT")); },
         {},
         "The trend lines of IBM were not saved",
         "SELECT \"Name\" FROM \"TrendLine\"",
         {{"Up"}},
         {{"Ceiling"}},
         {}},
        {"strategy",
         [&] {
             EXPECT_TRUE(Run("mnuStdFileNewStrategy"));
             ClickNode("Strategy.Strategy");
             return Main->CurrentObject();
         },
         "Name",
         "Momentum",
         [&] {
             Dialogs.Answer(MsgBox::Yes);
             Run("mnuStdFileNewStrategy");
         },
         {"Momentum has changed.  Do you want to save the changes?"},
         "The strategy Strategy was not renamed",
         "SELECT \"Name\" FROM \"Strategy\" ORDER BY \"Id\"",
         {{"Strategy"}},
         {{"Momentum"}, {"Strategy"}},
         "Strategy"},
    };
    for (const Rename &r : renames) {
        SCOPED_TRACE(r.Kind);
        QObject *object = r.Make();
        Settle();
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(dynamic_cast<QObject *>(Grid().Subject().get()), object);
        ASSERT_EQ(Rows(r.Stored), r.Before);
        const QString first = Shown(r.Row);
        const auto rename = [&] {
            emit Grid().Editor(r.Row)->Edited(r.Typed);
            Settle();
        };
        {
            WriteLockHolder other(Db().CurrentCatalog());
            ASSERT_TRUE(other.Held()) << other.Output();
            Dialogs.Prompts.clear();
            rename();
            if (r.Save) {
                r.Save();
                Settle();
            }
            EXPECT_EQ(Dialogs.Messages(), r.Questions + QStringList{BusyMessage(r.NotDone)});
            EXPECT_EQ(Rows(r.Stored), r.Before);
            EXPECT_EQ(dynamic_cast<QObject *>(Grid().Subject().get()), object);
            EXPECT_EQ(Shown(r.Row), r.Typed);
            if (!r.Node.isEmpty()) {
                EXPECT_EQ(GetObjectPath(object), r.Node + "." + r.Typed);
                EXPECT_NE(Main->Explorer().Node(r.Node + "." + r.Typed), nullptr);
                EXPECT_EQ(Main->Explorer().Node(r.Node + "." + first), nullptr);
            }
            ASSERT_TRUE(other.Release()) << other.Output();
        }
        Dialogs.Prompts.clear();
        if (r.Save)
            r.Save();
        else if (r.Again)
            r.Again();
        else
            rename();
        Settle();
        EXPECT_EQ(Dialogs.Messages(), r.Questions);
        EXPECT_EQ(Rows(r.Stored), r.After);
    }
}

} // namespace
} // namespace korvale::testing
