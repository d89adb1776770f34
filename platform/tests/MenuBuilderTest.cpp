/*
 * Builds menus from flat tables in which each entry names its parent, then inspects the Qt menus
 * and actions that result. The first test covers the kinds of entry together: nested menus,
 * separators, check boxes, shortcuts, a popup, a shared entry and a list placeholder. It looks at
 * structure first and triggers actions afterwards, with the handlers noting their runs in a list.
 * The second test covers a table whose order is wrong.
 */
#include "platform/MenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <gtest/gtest.h>

using namespace korvale;
using namespace korvale::menus;

namespace {

// The entries of a menu as "caption" or "-", with "[x]" for a check box and the shortcut.
QStringList shown(const QMenu *menu)
{
    QStringList entries;
    // Visibility plays no part here, so hidden actions are listed like the others.
    for (const QAction *action : menu->actions())
        entries << (action->isSeparator()
                        ? QStringLiteral("-")
                        : action->text() + (action->isCheckable() ? "[x]" : "") +
                              (action->shortcut().isEmpty() ? QString()
                                                            : " " + action->shortcut().toString()));
    return entries;
}

} // namespace

TEST(MenuBuilder, BuildsTheTableInOrderEachEntryNamedAndRunWhenChosen)
{
    QWidget window;
    // Declared after its parent window, so it is destroyed first and leaves the window's children;
    // in the opposite order the window would delete an object on the stack.
    QMenuBar bar(&window);
    QStringList ran;
    MenuItemDef find = item("mnuEditFind", "mnuEdit", "&Find", [&ran] { ran << "find"; });
    find.Shortcut = QStringLiteral("Ctrl+F");
    MenuItemDef copy = item("mnuEditCopy", "mnuEdit", "&Copy");
    // The keys for a standard shortcut depend on the platform, so the expected text further down
    // is computed rather than spelled out.
    copy.StandardShortcut = QKeySequence::Copy;
    MenuItemDef hidden = item("mnuEditHidden", "mnuEdit", "Hidden");
    hidden.Visible = false;
    hidden.Enabled = false;
    const BuiltMenus built = BuildMenus(
        {menu("mnuFile", "", "&File"), menu("mnuFileNew", "mnuFile", "&New"),
         item("mnuFileNewModule", "mnuFileNew", "&Module", [&ran] { ran << "module"; }),
         separator("mnuFileSep1", "mnuFile"),
         checkItem("mnuFileWrap", "mnuFile", "&Wrap", [&ran] { ran << "wrap"; }),
         menu("mnuEdit", "", "&Edit"), find, copy, hidden,
         item("mnuUpdate", "", "&Update", [&ran] { ran << "update"; }), popup("mnuPopup", "Popup"),
         item("mnuPopupOpen", "mnuPopup", "Open"), shared("mnuFileNewModule", "mnuPopup"),
         list("mnuWindowList", "mnuEdit", "List")},
        &bar, &window);

    // File, Edit and Update. The popup has no parent entry either, but it stays off the bar.
    ASSERT_EQ(bar.actions().size(), 3);
    EXPECT_EQ(bar.actions()[0]->text(), "&File");
    EXPECT_EQ(bar.actions()[1]->text(), "&Edit");
    // An item without a parent menu sits on the bar itself as an action.
    EXPECT_EQ(bar.actions()[2], built.Action("mnuUpdate"));
    EXPECT_EQ(shown(built.Menu("mnuFile")), (QStringList{"&New", "-", "&Wrap[x]"}));
    EXPECT_EQ(shown(built.Menu("mnuFileNew")), (QStringList{"&Module"}));
    EXPECT_EQ(shown(built.Menu("mnuEdit")),
              (QStringList{"&Find Ctrl+F", "&Copy " + QKeySequence(QKeySequence::Copy).toString(),
                           "Hidden", "List"}));
    EXPECT_EQ(shown(built.Menu("mnuPopup")), (QStringList{"Open", "&Module"}));
    // A shared entry is the same QAction in both menus, not a copy, so its enabled state and
    // handler hold in both places.
    EXPECT_EQ(built.Menu("mnuPopup")->actions()[1], built.Action("mnuFileNewModule"));
    EXPECT_EQ(built.Menu("mnuPopup")->parent(), &window);
    EXPECT_EQ(built.Menu("mnuFileNew")->objectName(), "mnuFileNew");
    EXPECT_EQ(built.Action("mnuFileNewModule")->objectName(), "mnuFileNewModule");
    EXPECT_FALSE(built.Action("mnuEditHidden")->isVisible());
    EXPECT_FALSE(built.Action("mnuEditHidden")->isEnabled());
    // The list entry keeps its place in the Edit menu but starts out hidden.
    EXPECT_FALSE(built.Action("mnuWindowList")->isVisible());
    EXPECT_EQ(built.Action("mnuFileSep1")->isSeparator(), true);

    built.Action("mnuFileNewModule")->trigger();
    built.Action("mnuFileWrap")->trigger();
    built.Action("mnuEditCopy")->trigger(); // no Run: nothing happens
    built.Action("mnuUpdate")->trigger();
    EXPECT_EQ(ran, (QStringList{"module", "wrap", "update"}));
    // Triggering a checkable action toggles it as well as running its handler.
    EXPECT_TRUE(built.Action("mnuFileWrap")->isChecked());
}

// An entry under a parent the table has not built yet is left out (a failed check), and so
// is what hangs under it.
TEST(MenuBuilder, AnEntryBeforeItsMenuIsLeftOut)
{
    QWidget window;
    QMenuBar bar(&window);
    const BuiltMenus built = BuildMenus(
        {item("mnuEarly", "mnuLate", "Early"), menu("mnuLate", "", "Late")}, &bar, &window);
    EXPECT_FALSE(built.Actions.contains("mnuEarly"));
    // The skipped entry is not added later, once its parent exists.
    EXPECT_TRUE(built.Menu("mnuLate")->actions().isEmpty());
}
