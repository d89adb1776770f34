#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QPoint;
class QWidget;

namespace korvale {

class CommandActions;

// The main window's menus, built from MainMenuTable(): the menus of the bar in table order,
// their submenus, and the popup menus the chart and the explorer show at the pointer. Every
// entry's action is filed in `actions` under the entry's name, where the subsystems set the
// commands, and the window and the commands switch Enabled, Visible and Checked. Each entry
// can be chosen from the keyboard by a letter of its caption.
class MainMenuBar : public QObject
{
    Q_OBJECT
public:
    MainMenuBar(QMenuBar *bar, CommandActions &actions, QWidget *owner);

    // A menu, submenu or popup by name; nullptr (a logged failed check) for another name.
    QMenu *Menu(const QString &name) const;
    // Runs each time the menu opens, before it shows: the place of its enabling rule.
    void SetOpening(const QString &menuName, std::function<void()> opening);
    // Shows a menu (of the bar or a popup) at a point of the screen.
    void Popup(const QString &menuName, const QPoint &globalPosition);

    // Replaces the entries of a list (the window list, the web links) after its hidden first
    // entry; choosing entry i (1-based) calls `choose` with i.
    void SetList(const QString &listName, const QStringList &captions,
                 std::function<void(int)> choose);
    // The entries of a list as they stand.
    QList<QAction *> ListEntries(const QString &listName) const;

private:
    QMenuBar *m_bar;
    CommandActions &m_actions;
    QHash<QString, QMenu *> m_menus;
    struct List
    {
        QMenu *Menu = nullptr;
        QList<QAction *> Entries;
    };
    QHash<QString, List> m_lists;
};

} // namespace korvale
