#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace plxr {

// The three popup menus of the diagram control: "Design" (mnuDesignPopup, with its "Format"
// submenu), "Test" (mnuTestPopup) and "Role" (mnuRole), their items named as the control
// knows them ("mnuCopy", "mnuFormatLockControls"). Separators are items too. An item is
// enabled when its enabling rule says so (MenuRules.h) and it runs a command; an item whose
// command is not bound yet stays disabled, so a menu never offers what would do nothing.
class DiagramMenus final : public QObject
{
    Q_OBJECT
public:
    explicit DiagramMenus(QWidget *owner);
    ~DiagramMenus() override;

    QMenu *mnuDesignPopup;
    QMenu *mnuFormat;
    QMenu *mnuTestPopup;
    QMenu *mnuRole;

    // The item of that name, or null.
    QAction *Item(const QString &name) const { return m_items.value(name); }
    // The names of every item, menu by menu in order.
    QStringList Names() const { return m_names; }

    // Makes the item run the command when chosen.
    void Bind(const QString &name, std::function<void()> command);
    bool Bound(const QString &name) const { return m_bound.contains(name); }

    // What the enabling rules last decided for an item (enabled until they decide).
    bool RuleEnabled(const QString &name) const { return !m_ruleDisabled.contains(name); }
    void SetRuleEnabled(const QString &name, bool enabled);
    void ApplyRules(const QHash<QString, bool> &items);

private:
    QAction *add(QMenu *menu, const char *name, const char *caption);
    void refresh(const QString &name);

    QHash<QString, QAction *> m_items;
    QStringList m_names;
    QSet<QString> m_bound;
    QSet<QString> m_ruleDisabled;
};

} // namespace plxr
