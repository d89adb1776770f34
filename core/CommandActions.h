#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QAction;

namespace korvale {

// The main window's menu items and toolbar buttons by name, each an action. A command item
// runs the command its subsystem sets for it and stays disabled, whatever its own Enabled
// says, until one is set: nothing is offered that does nothing. A menu's own action (a menu
// of the bar, a submenu) needs no command. Check marks change only through SetChecked, so
// that a command reads the mark as it was before the click, and sets it itself.
class CommandActions : public QObject
{
    Q_OBJECT
public:
    explicit CommandActions(QObject *parent = nullptr);

    // Takes an action under a name; `commandItem` false for a menu's own action.
    void Add(const QString &name, QAction *action, bool commandItem);
    bool Contains(const QString &name) const { return m_entries.contains(name); }
    // The action of a name; nullptr (a logged failed check) for a name never added.
    QAction *Action(const QString &name) const;

    void SetCommand(const QString &name, std::function<void()> command);
    bool HasCommand(const QString &name) const;
    // Runs the command as a click does, when the item is enabled; false when it did not run.
    bool Trigger(const QString &name);
    // Runs the command for a key or another item that stands for it, whatever Enabled the
    // item's menu set when it last opened; false when no command is set.
    bool Run(const QString &name);

    // The item's own Enabled; the action is enabled when this is on and, for a command
    // item, a command is set.
    void SetEnabled(const QString &name, bool enabled);
    bool Enabled(const QString &name) const;
    void SetVisible(const QString &name, bool visible);
    bool Visible(const QString &name) const;
    void SetChecked(const QString &name, bool checked);
    bool Checked(const QString &name) const;

private:
    struct Entry
    {
        QAction *Action = nullptr;
        bool CommandItem = true;
        bool Enabled = true;
        std::function<void()> Command;
    };
    Entry *entry(const QString &name);
    const Entry *entry(const QString &name) const;
    void update(Entry &entry);

    QHash<QString, Entry> m_entries;
};

} // namespace korvale
