// A value the person is still typing into a property grid, the focus left in its editor, when
// the program closes: by the main window's close box or File > Exit as a command, and the
// Administration window by its own close box. The closing takes it as leaving the row would and
// stores it; beside another program that holds the database's write lock past the wait, the one
// message names it and the editor still shows it. A text the object refuses keeps the program
// open, the person in its row.
#include "workbench/tests/MainWindowFixture.h"

#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "core/frmAdministrator.h"
#include "indicators/DSFunctions.h"
#include "market/View.h"
#include "platform/FormRegistry.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/model/Portfolios.h"
#include "testing/WriteLockHolder.h"
#include "workbench/MainClientArea.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

namespace korvale::testing {
namespace {

class TypedValueAtClosing : public ShortBusyWait, public MainWindowTest
{
public:
    using MainWindowTest::Main;

protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Follow(QStringLiteral("IBM"), 30);
        StorePortfolio(QStringLiteral("Growth"));
        StoreUser(QStringLiteral("dave"));
        // A first run stores what the program shows, and the view Trend, so that the closings
        // below have only the typed value to store.
        ASSERT_TRUE(Start());
        Current().View()->SetProperty("Name", QStringLiteral("Trend"));
        ASSERT_TRUE(Current().View()->Save());
        ASSERT_TRUE(Exit());
    }

public:
    // File > Exit or the close box; whether the window closed (it is deleted on close).

    // The row's editor gets the focus, its text is selected and `typed` typed over it, as the
    // person does; the grid's window is the active one.
    static void TypeInto(PropertyGrid &grid, const char *row, const QString &typed)
    {
        QApplication::setActiveWindow(grid.window());
        grid.FocusItem(QString::fromLatin1(row));
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_EQ(focused, grid.Editor(QString::fromLatin1(row))->focusProxy());
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused, typed);
    }
    // The text the row's editor shows.
    static QString Shown(PropertyGrid &grid, const char *row)
    {
        PropertyEditor *editor = grid.Editor(QString::fromLatin1(row));
        if (auto *text = qobject_cast<TextPropertyEditor *>(editor))
            return text->Edit->text();
        if (auto *text = qobject_cast<LongTextPropertyEditor *>(editor))
            return text->Edit->toPlainText();
        return QStringLiteral("<no editor>");
    }

    PropertyGrid &MainGrid() const { return *Main->Controls().ctlProperties; }
    // The main window's grid showing the object, selected in the explorer.
    PropertyGrid &Showing(QObject *object)
    {
        EXPECT_NE(object, nullptr);
        ClickNode(GetObjectPath(object));
        EXPECT_EQ(Main->CurrentObject(), object);
        return MainGrid();
    }
    static frmAdministrator *Administration()
    {
        return qobject_cast<frmAdministrator *>(FindForm("frmAdministrator"));
    }
};

// A kind of object whose property the person types into.
struct Typed
{
    const char *Kind;
    // Shows the object in a grid; the grid.
    std::function<PropertyGrid &(TypedValueAtClosing &)> Show;
    const char *Row;
    QString Text;
    QString Unsaved; // as the closing's message names it
    QString Stored;  // the rows that hold it
    QList<QStringList> Before, After;
};

const Typed typedKinds[] = {
    {"a follow item's Description",
     [](TypedValueAtClosing &t) -> PropertyGrid & {
         return t.Showing(G().FollowList->Item(QStringLiteral("IBM")).get());
     },
     "Description",
     "Breakout1",
     "the follow item IBM",
     "SELECT \"Description\" FROM \"FollowItem\"",
     {{"<null>"}},
     {{"Breakout1"}}},
    {"an indicator's Periods",
     [](TypedValueAtClosing &t) -> PropertyGrid & {
         return t.Showing(G().DSFunctions->Item(QStringLiteral("ATR")).get());
     },
     "Periods",
     "21",
     "the arguments of the indicator ATR",
     SavedPropertyQuery("DSFunction", "Periods"),
     {},
     {{"21"}}},
    {"a portfolio's Tag",
     [](TypedValueAtClosing &t) -> PropertyGrid & {
         return t.Showing(G().Portfolios->Item(QStringLiteral("Growth")));
     },
     "Tag",
     "Long only",
     "the portfolio Growth",
     "SELECT \"Tag\" FROM \"Portfolio\"",
     {{"<null>"}},
     {{"Long only"}}},
    {"a view's Description",
     [](TypedValueAtClosing &t) -> PropertyGrid & { return t.Showing(Current().View().get()); },
     "Description",
     "Swing trades",
     "the view Trend",
     "SELECT \"Name\", \"Description\" FROM \"View\"",
     {{"Trend", "<null>"}},
     {{"Trend", "Swing trades"}}},
    {"a user's First Name in the Administration window",
     [](TypedValueAtClosing &t) -> PropertyGrid & {
         EXPECT_TRUE(t.Main->Commands().Trigger("mnuStdAdministerUsers"));
         frmAdministrator *users = TypedValueAtClosing::Administration();
         EXPECT_NE(users, nullptr);
         const auto rows = users->lvwUsers->findItems("dave", Qt::MatchExactly, 0);
         EXPECT_EQ(rows.size(), 1);
         users->lvwUsers->setCurrentItem(rows.first());
         return *users->ctlProperties;
     },
     "FirstName",
     "Dave",
     "the user dave",
     "SELECT \"FirstName\" FROM \"User\" WHERE \"UserName\" = 'dave'",
     {{"<null>"}},
     {{"Dave"}}},
};

// How the program, or the window the value is typed into, is closed.
struct Closing
{
    const char *Name;
    std::function<void(TypedValueAtClosing &)> Close;
};

const Closing closings[] = {
    {"the main window's close box", [](TypedValueAtClosing &t) { t.Main->close(); }},
    {"File > Exit as a command",
     [](TypedValueAtClosing &t) { EXPECT_TRUE(t.Main->Commands().Trigger("mnuStdFileExit")); }},
};

TEST_F(TypedValueAtClosing, IsStoredByEveryClosing)
{
    for (const Typed &kind : typedKinds)
        for (const Closing &closing : closings) {
            SCOPED_TRACE(std::string(kind.Kind) + ", " + closing.Name);
            ASSERT_TRUE(Start());
            PropertyGrid &grid = kind.Show(*this);
            TypeInto(grid, kind.Row, kind.Text);
            ASSERT_EQ(Rows(kind.Stored), kind.Before);
            Dialogs.Prompts.clear();
            // The Administration window left open is part of the workspace.
            if (Administration())
                Dialogs.Answer(MsgBox::No);
            closing.Close(*this);
            ASSERT_TRUE(Closed()) << Dialogs.Messages().join('|').toStdString();
            ASSERT_TRUE(OpenDatabase());
            EXPECT_EQ(Rows(kind.Stored), kind.After);
            // Back as it was for the next closing.
            ASSERT_EQ(Db().ExecuteSQL("UPDATE \"FollowItem\" SET \"Description\" = NULL"), 0);
            ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"SavedProperty\" WHERE \"ObjectKey\" = 'ATR'"),
                      0);
            ASSERT_EQ(Db().ExecuteSQL("UPDATE \"Portfolio\" SET \"Tag\" = NULL"), 0);
            ASSERT_EQ(Db().ExecuteSQL("UPDATE \"View\" SET \"Description\" = NULL"), 0);
            ASSERT_EQ(Db().ExecuteSQL("UPDATE \"User\" SET \"FirstName\" = NULL"), 0);
        }
}

TEST_F(TypedValueAtClosing, BesideAWriterIsNamedAndStaysInItsEditor)
{
    for (const Typed &kind : typedKinds) {
        SCOPED_TRACE(kind.Kind);
        ASSERT_TRUE(Start());
        PropertyGrid &grid = kind.Show(*this);
        const bool administration = Administration() != nullptr;
        TypeInto(grid, kind.Row, kind.Text);
        const QStringList workspace =
            administration ? QStringList{"Save workspace?"} : QStringList();
        {
            WriteLockHolder other(Db().CurrentCatalog());
            ASSERT_TRUE(other.Held()) << other.Output();
            Dialogs.Prompts.clear();
            if (administration)
                Dialogs.Answer(MsgBox::No);
            ASSERT_FALSE(Exit());
            EXPECT_EQ(Dialogs.Messages(),
                      workspace + QStringList{BusyMessage("The changes to " + kind.Unsaved +
                                                          " were not saved and the program "
                                                          "stays open")});
            EXPECT_EQ(Shown(grid, kind.Row), kind.Text);
            EXPECT_EQ(Rows(kind.Stored), kind.Before);
            ASSERT_TRUE(other.Release()) << other.Output();
        }
        Dialogs.Prompts.clear();
        if (administration)
            Dialogs.Answer(MsgBox::No);
        ASSERT_TRUE(Exit());
        EXPECT_EQ(Dialogs.Messages(), workspace);
        ASSERT_TRUE(OpenDatabase());
        EXPECT_EQ(Rows(kind.Stored), kind.After);
    }
}

// The Administration window stores its users as it closes: what is typed is stored with them;
// beside a writer the window stays open with the name typed, and its message names the user as
// the program's closing does.
TEST_F(TypedValueAtClosing, TheAdministrationWindowsOwnCloseStoresIt)
{
    const Typed &user = typedKinds[std::size(typedKinds) - 1];
    ASSERT_TRUE(Start());
    PropertyGrid &grid = user.Show(*this);
    TypeInto(grid, user.Row, user.Text);
    {
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Dialogs.Prompts.clear();
        Administration()->close();
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList{BusyMessage("The changes to " + user.Unsaved + " were not saved")});
        ASSERT_NE(Administration(), nullptr);
        EXPECT_TRUE(Administration()->isVisible());
        EXPECT_EQ(Shown(grid, user.Row), user.Text);
        EXPECT_EQ(Rows(user.Stored), user.Before);
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    Dialogs.Prompts.clear();
    Administration()->close();
    EXPECT_EQ(Dialogs.Messages(), QStringList());
    EXPECT_FALSE(Administration() && Administration()->isVisible());
    EXPECT_EQ(Rows(user.Stored), user.After);
}

// A text the object can't take is refused with its message, also when it was refused before,
// and the program stays open with the person in the row; put right, it is stored.
TEST_F(TypedValueAtClosing, ARefusedTextKeepsTheProgramOpen)
{
    ASSERT_TRUE(Start());
    PropertyGrid &grid = Showing(G().DSFunctions->Item(QStringLiteral("ATR")).get());
    TypeInto(grid, "Periods", QStringLiteral("ten"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QString mismatch = Dialogs.Messages().value(0);
    ASSERT_TRUE(mismatch.startsWith("Type mismatch")) << mismatch.toStdString();
    for (const Closing &closing : closings) {
        SCOPED_TRACE(closing.Name);
        Dialogs.Prompts.clear();
        closing.Close(*this);
        ASSERT_FALSE(Closed());
        EXPECT_EQ(Dialogs.Messages(), QStringList{mismatch});
        EXPECT_EQ(Shown(grid, "Periods"), "ten");
        EXPECT_EQ(QApplication::focusWidget(), grid.Editor("Periods")->focusProxy());
    }
    TypeInto(grid, "Periods", QStringLiteral("10"));
    Dialogs.Prompts.clear();
    ASSERT_TRUE(Exit());
    EXPECT_EQ(Dialogs.Messages(), QStringList());
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(Rows(SavedPropertyQuery("DSFunction", "Periods")), QList<QStringList>{{"10"}});
}

} // namespace
} // namespace korvale::testing
