#pragma once

#include "platform/MenuItemDef.h"

#include <QHash>
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace korvale {

// The menus and actions of a window built from its table, by entry name.
struct BuiltMenus
{
    QHash<QString, QMenu *> Menus;
    // Every entry's action: a command's, a separator's, a list's placeholder, a menu's own.
    QHash<QString, QAction *> Actions;

    // A menu, submenu or popup by name; nullptr (a logged failed check) for another name.
    QMenu *Menu(const QString &name) const;
    // An entry's action by name; nullptr (a logged failed check) for another name.
    QAction *Action(const QString &name) const;
};

// Builds the entries of `table` in order: a menu without a parent on `bar`, a popup owned by
// `owner`, an item without a parent on `bar` too (a command of the bar itself), every other
// entry at the end of its parent menu, which comes earlier in the table
// (a Shared entry adds the action of its Name, built earlier, and changes nothing of it).
// Each menu and action is named after its entry (QObject::objectName) and takes the entry's
// check box, Visible, Enabled and shortcut; choosing an item runs its Run, when it has one.
BuiltMenus BuildMenus(const QList<MenuItemDef> &table, QMenuBar *bar, QWidget *owner);

} // namespace korvale
