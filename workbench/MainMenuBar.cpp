#include "workbench/MainMenuBar.h"

#include "core/CommandActions.h"
#include "platform/Check.h"
#include "workbench/MainMenuTable.h"

#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace korvale {

namespace {

// The letter an "&" marks in a caption, lower-cased; a null character when there is none.
QChar markedKey(const QString &caption)
{
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toLower() : QChar();
}

// Every entry gets a key that chooses it within its menu: the first letter of its caption
// that no other entry of the menu has taken (those whose caption marks one keep theirs).
QHash<QString, QString> keyedCaptions()
{
    QHash<QString, QSet<QChar>> taken;
    for (const MenuItemDef &def : MainMenuTable())
        if (const QChar key = markedKey(def.Caption); !key.isNull())
            taken[def.Parent].insert(key);
    QHash<QString, QString> captions;
    for (const MenuItemDef &def : MainMenuTable()) {
        QString caption = def.Caption;
        if (markedKey(caption).isNull() &&
            (def.Kind == MenuItemDef::Item || def.Kind == MenuItemDef::Menu)) {
            QSet<QChar> &used = taken[def.Parent];
            for (qsizetype i = 0; i < caption.size(); ++i) {
                const QChar key = caption[i].toLower();
                if (key.isLetterOrNumber() && !used.contains(key)) {
                    used.insert(key);
                    caption.insert(i, QLatin1Char('&'));
                    break;
                }
            }
        }
        captions.insert(def.Name, caption);
    }
    return captions;
}

} // namespace

MainMenuBar::MainMenuBar(QMenuBar *bar, CommandActions &actions, QWidget *owner)
    : QObject(bar), m_bar(bar), m_actions(actions)
{
    const QHash<QString, QString> captions = keyedCaptions();
    for (const MenuItemDef &def : MainMenuTable()) {
        const QString caption = captions.value(def.Name);
        QMenu *parent = def.Parent.isEmpty() ? nullptr : m_menus.value(def.Parent);
        if (!KORVALE_CHECK_X(def.Parent.isEmpty() || parent, qPrintable(def.Name)))
            continue;
        QAction *action = nullptr;
        switch (def.Kind) {
        case MenuItemDef::Menu:
        case MenuItemDef::Popup: {
            auto *menu = new QMenu(caption, parent ? static_cast<QWidget *>(parent) : owner);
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
            action = parent->addAction(caption);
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
        // A caption is shown as it is: its "&" marks no key.
        QString caption = captions[i];
        auto *entry =
            new QAction(caption.replace(QLatin1Char('&'), QStringLiteral("&&")), list->Menu);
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
