/*
 * Turns a table of entries into Qt menus and actions in one pass, recording each under its name.
 * Later entries find their parent menu, or the action they share, in what the pass has recorded so
 * far, so table order matters. An entry that fails its check is mostly skipped and the pass goes
 * on.
 */
#include "platform/MenuBuilder.h"

#include "platform/Check.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace korvale {

QMenu *BuiltMenus::Menu(const QString &name) const
{
    // value() gives nullptr for an unknown name and leaves the hash unchanged.
    QMenu *menu = Menus.value(name);
    KORVALE_CHECK_X(menu, qPrintable(name));
    return menu;
}

QAction *BuiltMenus::Action(const QString &name) const
{
    QAction *action = Actions.value(name);
    KORVALE_CHECK_X(action, qPrintable(name));
    return action;
}

BuiltMenus BuildMenus(const QList<MenuItemDef> &table, QMenuBar *bar, QWidget *owner)
{
    BuiltMenus built;
    for (const MenuItemDef &def : table) {
        // Only menus are looked up here, so an entry naming a command, or a menu further down the
        // table, as its parent is skipped.
        QMenu *parent = def.Parent.isEmpty() ? nullptr : built.Menus.value(def.Parent);
        if (!KORVALE_CHECK_X(def.Parent.isEmpty() || parent, qPrintable(def.Name)))
            continue;
        QAction *action = nullptr;
        switch (def.Kind) {
        case MenuItemDef::Menu:
        case MenuItemDef::Popup: {
            // The parent menu or the owner deletes this menu; adding it to a bar or menu does not
            // transfer ownership.
            auto *menu = new QMenu(def.Caption, parent ? static_cast<QWidget *>(parent) : owner);
            menu->setObjectName(def.Name);
            menu->setToolTipsVisible(true);
            if (parent)
                parent->addMenu(menu);
            else if (def.Kind == MenuItemDef::Menu && KORVALE_CHECK_X(bar, qPrintable(def.Name)))
                bar->addMenu(menu);
            built.Menus.insert(def.Name, menu);
            // The menu's own action stands for it, so Visible and Enabled below apply to menus
            // too.
            action = menu->menuAction();
            break;
        }
        case MenuItemDef::Separator:
            if (!KORVALE_CHECK_X(parent, qPrintable(def.Name)))
                continue;
            action = parent->addSeparator();
            break;
        case MenuItemDef::Item:
        case MenuItemDef::List:
            if (parent)
                action = parent->addAction(def.Caption);
            else if (KORVALE_CHECK_X(bar, qPrintable(def.Name)))
                action = bar->addAction(def.Caption);
            else
                continue;
            action->setObjectName(def.Name);
            action->setCheckable(def.Checkable);
            // A standard key wins over a shortcut text when an entry has both.
            if (def.StandardShortcut != QKeySequence::UnknownKey)
                action->setShortcut(QKeySequence(def.StandardShortcut));
            else if (!def.Shortcut.isEmpty())
                action->setShortcut(QKeySequence(def.Shortcut));
            // Calling an empty std::function would throw, so an entry without Run stays
            // unconnected.
            if (def.Run)
                QObject::connect(action, &QAction::triggered, action, def.Run);
            break;
        case MenuItemDef::Shared:
            if (QAction *item = built.Actions.value(def.Name);
                KORVALE_CHECK_X(parent && item, qPrintable(def.Name)))
                parent->addAction(item);
            // Skips the state settings below, which would otherwise overwrite those of the
            // action's first entry.
            continue;
        }
        action->setVisible(def.Visible);
        action->setEnabled(def.Enabled);
        built.Actions.insert(def.Name, action);
    }
    return built;
}

} // namespace korvale
