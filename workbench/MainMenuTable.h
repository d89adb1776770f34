#pragma once

#include <QList>
#include <QString>

namespace korvale {

// One entry of the main window's menus: a menu of the menu bar, a submenu, a popup menu kept
// off the bar, a command, a separator, or the hidden first entry of a list that is filled at
// run time (the window list, the web links).
struct MenuItemDef
{
    enum Kind
    {
        Menu,  // on the menu bar when it has no parent, else a submenu
        Popup, // a menu shown at the pointer, never on the bar
        Item,
        Separator,
        List
    };
    QString Name;
    QString Parent;
    // As shown, "&" marking the key that chooses it.
    QString Caption;
    Kind Kind = Item;
    bool Checkable = false;
    // The design's state; a command item is also disabled while no command is set for it.
    bool Visible = true;
    bool Enabled = true;
    QString Shortcut;
};

// Every menu of the main window, each menu followed by its entries in menu order.
const QList<MenuItemDef> &MainMenuTable();

// The caption without its "&" key mark.
QString PlainCaption(const QString &caption);

} // namespace korvale
