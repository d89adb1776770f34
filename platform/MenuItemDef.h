#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>

namespace korvale {

// One entry of a window's menus: a menu of the menu bar, a submenu, a popup menu kept off the
// bar, a command, a separator, or the hidden first entry of a list that is filled at run time
// (the main window's window list and web links). A window lists its entries in menu order,
// each menu before its entries, and has them built by BuildMenus (platform/MenuBuilder.h).
struct MenuItemDef
{
    enum Kind
    {
        Menu,  // on the menu bar when it has no parent, else a submenu
        Popup, // a menu shown at the pointer, never on the bar
        Item,  // a command; on the menu bar itself when it has no parent
        Separator,
        List,
        Shared // the item of that Name, built earlier, shown in this menu as well
    };
    QString Name;
    QString Parent;
    // As shown, "&" marking the key that chooses it.
    QString Caption;
    Kind Kind = Item;
    bool Checkable = false;
    // The design's state; a main window command item is also disabled while no command is set
    // for it.
    bool Visible = true;
    bool Enabled = true;
    // As QKeySequence reads it ("F1", "Ctrl+F"), or one of the platform's standard keys.
    QString Shortcut;
    QKeySequence::StandardKey StandardShortcut = QKeySequence::UnknownKey;
    // What choosing the item does. The main window's items have none here: their commands are
    // set in its CommandActions.
    std::function<void()> Run;
};

// The entries of a table, each named as it is built (captions in UTF-8).
namespace menus {
MenuItemDef menu(const char *name, const char *parent, const char *caption);
MenuItemDef popup(const char *name, const char *caption);
MenuItemDef item(const char *name, const char *parent, const char *caption,
                 std::function<void()> run = {});
MenuItemDef checkItem(const char *name, const char *parent, const char *caption,
                      std::function<void()> run = {});
MenuItemDef separator(const char *name, const char *parent);
// The hidden placeholder of a list filled at run time.
MenuItemDef list(const char *name, const char *parent, const char *caption);
// An item of another menu offered in this one too (a popup with items of the menu bar).
MenuItemDef shared(const char *name, const char *parent);
} // namespace menus

} // namespace korvale
