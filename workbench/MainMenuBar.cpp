#include "workbench/MainMenuBar.h"

#include "platform/Check.h"
#include "workbench/CommandActions.h"
#include "workbench/MainMenuTable.h"

#include <QMenu>
#include <QMenuBar>

namespace korvale {

MainMenuBar::MainMenuBar(QMenuBar *bar, CommandActions &actions, QWidget *owner)
    : QObject(bar), m_bar(bar), m_actions(actions)
{
    for (const MenuItemDef &def : MainMenuTable()) {
        QMenu *parent = def.Parent.isEmpty() ? nullptr : m_menus.value(def.Parent);
        if (!KORVALE_CHECK_X(def.Parent.isEmpty() || parent, qPrintable(def.Name)))
            continue;
        QAction *action = nullptr;
        switch (def.Kind) {
        case MenuItemDef::Menu:
        case MenuItemDef::Popup: {
            auto *menu = new QMenu(def.Caption, parent ? static_cast<QWidget *>(parent) : owner);
            menu->setObjectName(def.Name);
            menu->setToolTipsVisible(true);
            if (parent)
                parent->addMenu(menu);
            else if (def.Kind == MenuItemDef::Menu)
                bar->addMenu(menu);
            m_menus.insert(def.Name, menu);
            action = menu->menuAction();
            break;
        }
        case MenuItemDef::Separator:
            action = parent->addSeparator();
            break;
        case MenuItemDef::Item:
        case MenuItemDef::List:
            action = parent->addAction(def.Caption);
            action->setCheckable(def.Checkable);
            if (!def.Shortcut.isEmpty())
                action->setShortcut(QKeySequence(def.Shortcut));
            break;
        }
        action->setVisible(def.Visible);
        action->setEnabled(def.Enabled);
        const bool commandItem = def.Kind == MenuItemDef::Item;
        actions.Add(def.Name, action, commandItem);
        if (def.Kind == MenuItemDef::List)
            m_lists.insert(def.Name, {parent, {}});
    }
}

QMenu *MainMenuBar::Menu(const QString &name) const
{
    QMenu *menu = m_menus.value(name);
    KORVALE_CHECK_X(menu, qPrintable(name));
    return menu;
}

void MainMenuBar::SetOpening(const QString &menuName, std::function<void()> opening)
{
    if (QMenu *menu = Menu(menuName))
        connect(menu, &QMenu::aboutToShow, this, std::move(opening));
}

void MainMenuBar::Popup(const QString &menuName, const QPoint &globalPosition)
{
    if (QMenu *menu = Menu(menuName))
        menu->popup(globalPosition);
}

void MainMenuBar::SetList(const QString &listName, const QStringList &captions,
                          std::function<void(int)> choose)
{
    const auto list = m_lists.find(listName);
    if (!KORVALE_CHECK_X(list != m_lists.end(), qPrintable(listName)))
        return;
    qDeleteAll(list->Entries);
    list->Entries.clear();
    // The new entries go right after the placeholder.
    const QList<QAction *> shown = list->Menu->actions();
    const qsizetype after = shown.indexOf(m_actions.Action(listName)) + 1;
    QAction *before = after < shown.size() ? shown[after] : nullptr;
    for (int i = 0; i < captions.size(); ++i) {
        auto *entry = new QAction(captions[i], list->Menu);
        connect(entry, &QAction::triggered, this, [choose, i] { choose(i + 1); });
        list->Menu->insertAction(before, entry);
        list->Entries.append(entry);
    }
}

QList<QAction *> MainMenuBar::ListEntries(const QString &listName) const
{
    return m_lists.value(listName).Entries;
}

} // namespace korvale
