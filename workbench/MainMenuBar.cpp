#include "workbench/MainMenuBar.h"

#include "core/CommandActions.h"
#include "platform/Check.h"
#include "platform/MenuBuilder.h"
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

// The table with a key for every entry that chooses it within its menu: the first letter of
// its caption that no other entry of the menu has taken (those whose caption marks one keep
// theirs).
QList<MenuItemDef> keyedTable()
{
    QHash<QString, QSet<QChar>> taken;
    for (const MenuItemDef &def : MainMenuTable())
        if (const QChar key = markedKey(def.Caption); !key.isNull())
            taken[def.Parent].insert(key);
    QList<MenuItemDef> table = MainMenuTable();
    for (MenuItemDef &def : table) {
        QString &caption = def.Caption;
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
    }
    return table;
}

} // namespace

MainMenuBar::MainMenuBar(QMenuBar *bar, CommandActions &actions, QWidget *owner)
    : QObject(bar), m_bar(bar), m_actions(actions)
{
    const BuiltMenus built = BuildMenus(keyedTable(), bar, owner);
    m_menus = built.Menus;
    for (const MenuItemDef &def : MainMenuTable()) {
        QAction *action = built.Actions.value(def.Name);
        if (!action)
            continue;
        actions.Add(def.Name, action, def.Kind == MenuItemDef::Item);
        if (def.Kind == MenuItemDef::List)
            m_lists.insert(def.Name, {m_menus.value(def.Parent), {}});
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
