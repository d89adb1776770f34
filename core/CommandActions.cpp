#include "core/CommandActions.h"

#include "platform/Check.h"

#include <QAction>

namespace korvale {

CommandActions::CommandActions(QObject *parent) : QObject(parent) {}

void CommandActions::Add(const QString &name, QAction *action, bool commandItem)
{
    if (!KORVALE_CHECK_X(!m_entries.contains(name), qPrintable(name)))
        return;
    Entry &added = m_entries[name];
    added.Action = action;
    added.CommandItem = commandItem;
    added.Enabled = action->isEnabled();
    action->setObjectName(name);
    if (commandItem)
        connect(action, &QAction::triggered, this, [this, name] {
            Entry *item = entry(name);
            // The click toggled a check mark: the command sets the mark itself.
            if (item->Action->isCheckable())
                item->Action->setChecked(!item->Action->isChecked());
            if (item->Command)
                item->Command();
        });
    update(added);
}

QAction *CommandActions::Action(const QString &name) const
{
    const Entry *item = entry(name);
    return item ? item->Action : nullptr;
}

CommandActions::Entry *CommandActions::entry(const QString &name)
{
    const auto found = m_entries.find(name);
    if (!KORVALE_CHECK_X(found != m_entries.end(), qPrintable(name)))
        return nullptr;
    return &*found;
}

const CommandActions::Entry *CommandActions::entry(const QString &name) const
{
    const auto found = m_entries.constFind(name);
    if (!KORVALE_CHECK_X(found != m_entries.constEnd(), qPrintable(name)))
        return nullptr;
    return &*found;
}

void CommandActions::update(Entry &item)
{
    item.Action->setEnabled(item.Enabled && (!item.CommandItem || item.Command));
}

void CommandActions::SetCommand(const QString &name, std::function<void()> command)
{
    if (Entry *item = entry(name)) {
        KORVALE_CHECK_X(item->CommandItem, qPrintable(name));
        item->Command = std::move(command);
        update(*item);
    }
}

bool CommandActions::HasCommand(const QString &name) const
{
    const Entry *item = entry(name);
    return item && item->Command;
}

bool CommandActions::Trigger(const QString &name)
{
    Entry *item = entry(name);
    if (!item || !item->Action->isEnabled())
        return false;
    item->Action->trigger();
    return true;
}

bool CommandActions::Run(const QString &name)
{
    Entry *item = entry(name);
    if (!item || !item->Command)
        return false;
    item->Command();
    return true;
}

void CommandActions::SetEnabled(const QString &name, bool enabled)
{
    if (Entry *item = entry(name)) {
        item->Enabled = enabled;
        update(*item);
    }
}

bool CommandActions::Enabled(const QString &name) const
{
    const Entry *item = entry(name);
    return item && item->Enabled;
}

void CommandActions::SetVisible(const QString &name, bool visible)
{
    if (Entry *item = entry(name))
        item->Action->setVisible(visible);
}

bool CommandActions::Visible(const QString &name) const
{
    const Entry *item = entry(name);
    return item && item->Action->isVisible();
}

void CommandActions::SetChecked(const QString &name, bool checked)
{
    if (Entry *item = entry(name))
        item->Action->setChecked(checked);
}

bool CommandActions::Checked(const QString &name) const
{
    const Entry *item = entry(name);
    return item && item->Action->isChecked();
}

} // namespace korvale
