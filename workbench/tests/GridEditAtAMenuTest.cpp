// A value typed into the main window's property grid, the focus left in its editor, while another
// program holds the database's write lock past the wait, when the person opens the File menu
// with the mouse: the menu taking the focus takes the value, and the object, stored at each edit,
// says it was not stored. The value stays typed in the grid and in the object, changed; the
// closing names it while the other program writes, and File > Exit stores it once it is done.
#include "workbench/tests/MainWindowFixture.h"
#include "workbench/tests/StoredFuzzySet.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "fuzzy/FuzzySets.h"
#include "market/View.h"
#include "market/WebLink.h"
#include "market/WebLinks.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/model/Portfolios.h"
#include "scripting/Macro.h"
#include "scripting/Macros.h"
#include "scripting/ScriptHost.h"
#include "testing/WriteLockHolder.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainMenuBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace korvale::testing {
namespace {

class GridEditAtAMenu : public ShortBusyWait, public MainWindowTest
{
protected:
    // The portfolio Growth, the web link WebLink, the macro Daily and the fuzzy set Signal of the
    // view Trend, stored by a first run that also stores what the program shows, so that the
    // closings below have only the typed value to store.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Follow(QStringLiteral("IBM"), 30);
        StorePortfolio(QStringLiteral("Growth"));
        ASSERT_TRUE(Start());
        Current().View()->SetProperty("Name", QStringLiteral("Trend"));
        ASSERT_TRUE(Current().View()->Save());
        AddStoredFuzzySet(Main->Explorer(), QStringLiteral("Signal"));
        ASSERT_TRUE(Main->Commands().Trigger("mnustdFileNewWeblink"));
        Grid().Apply();
        Dialogs.Answer(QStringLiteral("Daily"));
        ASSERT_TRUE(Main->Commands().Trigger("mnustdFileNewMacro"));
        Grid().Apply();
        ASSERT_EQ(Dialogs.Messages(), QStringList());
        ASSERT_TRUE(Exit());
    }

public:
    PropertyGrid &Grid() const { return *Main->Controls().ctlProperties; }

    // The object's node clicked in the explorer, the row's text selected and `typed` typed over
    // it, the focus left in the row, as the person does.
    void TypeInto(QObject *object, const char *row, const QString &typed)
    {
        ASSERT_NE(object, nullptr);
        ClickNode(GetObjectPath(object));
        ASSERT_EQ(Main->CurrentObject(), object);
        QApplication::setActiveWindow(Main);
        Grid().FocusItem(QString::fromLatin1(row));
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_EQ(focused, Grid().Editor(QString::fromLatin1(row))->focusProxy());
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused, typed);
    }

    // A click on the menu bar's File title opens the menu; Esc closes it again.
    void OpenAndCloseTheFileMenu()
    {
        QMenuBar *bar = Main->menuBar();
        QMenu *file = Main->Menus().Menu(QStringLiteral("mnuStdFile"));
        ASSERT_NE(file, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(file->menuAction()).center());
        ASSERT_TRUE(file->isVisible());
        ASSERT_EQ(QApplication::activePopupWidget(), file);
        QTest::keyClick(file, Qt::Key_Escape);
        ASSERT_FALSE(file->isVisible());
    }

    QString Shown(const char *row) const
    {
        auto *editor = qobject_cast<TextPropertyEditor *>(Grid().Editor(QString::fromLatin1(row)));
        return editor ? editor->Edit->text() : QStringLiteral("<no editor>");
    }
};

// A kind of object stored at each edit, and the value typed into one of its rows.
struct Kind
{
    const char *Name;
    // The object as this run of the program holds it, by its stored name.
    std::function<QObject *()> Object;
    const char *Row;
    QString Typed;
    QString NotSaved; // what the refused store says was not done
    QString Unsaved;  // as the closing names it
    QString Stored;   // the rows that hold it
    QList<QStringList> Before, After;
};

const Kind kinds[] = {
    {"a portfolio's Tag",
     [] { return static_cast<QObject *>(G().Portfolios->Item(QStringLiteral("Growth"))); },
     "Tag",
     "Long only",
     "The portfolio Growth was not saved",
     "the portfolio Growth",
     "SELECT \"Name\", \"Tag\" FROM \"Portfolio\"",
     {{"Growth", "<null>"}},
     {{"Growth", "Long only"}}},
    {"a macro's Tag",
     [] {
         return static_cast<QObject *>(
             ScriptHost::Current()->MacroList()->Item(QStringLiteral("Daily")).get());
     },
     "Tag",
     "Nightly",
     "The macro Daily was not saved",
     "the macro Daily",
     "SELECT \"Name\", \"Tag\" FROM \"Macro\"",
     {{"Daily", "<null>"}},
     {{"Daily", "Nightly"}}},
    {"a web link's Name",
     [] { return static_cast<QObject *>(G().WebLinks->Item(QStringLiteral("WebLink")).get()); },
     "Name",
     "Quotes",
     "The web link WebLink was not renamed",
     "the web link WebLink",
     "SELECT \"Name\" FROM \"Weblink\"",
     {{"WebLink"}},
     {{"Quotes"}}},
    {"a fuzzy set's Name",
     [] {
         return static_cast<QObject *>(CurrentFuzzySets()->Item(QStringLiteral("Signal")).get());
     },
     "Name",
     "Momentum",
     "The fuzzy set Signal was not renamed",
     "the fuzzy set Signal",
     "SELECT \"Name\" FROM \"FuzzySet\"",
     {{"Signal"}},
     {{"Momentum"}}},
};

TEST_F(GridEditAtAMenu, ARefusedValueStaysTypedAndTheClosingStoresIt)
{
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.Name);
        ASSERT_TRUE(Start());
        QObject *object = kind.Object();
        TypeInto(object, kind.Row, kind.Typed);
        ASSERT_EQ(Rows(kind.Stored), kind.Before);
        {
            WriteLockHolder other(Db().CurrentCatalog());
            ASSERT_TRUE(other.Held()) << other.Output();
            Dialogs.Prompts.clear();
            OpenAndCloseTheFileMenu();
            EXPECT_EQ(Dialogs.Messages(), QStringList{BusyMessage(kind.NotSaved)});
            EXPECT_EQ(Shown(kind.Row), kind.Typed);
            // The object holds it, under its row's name.
            EXPECT_EQ(object->property(kind.Row).toString(), kind.Typed);
            EXPECT_TRUE(Grid().Subject()->Dirty());
            EXPECT_EQ(dynamic_cast<QObject *>(Grid().Subject().get()), object);

            Dialogs.Prompts.clear();
            ASSERT_FALSE(Exit());
            EXPECT_EQ(Dialogs.Messages(),
                      QStringList{BusyMessage("The changes to " + kind.Unsaved +
                                              " were not saved and the program stays open")});
            EXPECT_EQ(Shown(kind.Row), kind.Typed);
            EXPECT_EQ(Rows(kind.Stored), kind.Before);
            ASSERT_TRUE(other.Release()) << other.Output();
        }
        Dialogs.Prompts.clear();
        ASSERT_TRUE(Exit());
        EXPECT_EQ(Dialogs.Messages(), QStringList());
        ASSERT_TRUE(OpenDatabase());
        EXPECT_EQ(Rows(kind.Stored), kind.After);
    }
}

} // namespace
} // namespace korvale::testing
