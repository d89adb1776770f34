/*
 * Builds the three popup menus once, in the constructor, and registers their items by name. An
 * item's enabled state comes from two separate facts, a bound command and the verdict of the
 * rules, which refresh joins whenever either changes. The order of Bind and the rule calls
 * therefore doesn't matter: each records its own fact and recomputes the item.
 */
#include "workflow/control/DiagramMenus.h"

#include <QMenu>

namespace plxr {

DiagramMenus::DiagramMenus(QWidget *owner)
    : QObject(owner), mnuDesignPopup(new QMenu(QStringLiteral("Design"), owner)),
      mnuFormat(new QMenu(QStringLiteral("&Format"), mnuDesignPopup)),
      mnuTestPopup(new QMenu(QStringLiteral("Test"), owner)),
      mnuRole(new QMenu(QStringLiteral("Role"), owner))
{
    mnuDesignPopup->setObjectName(QStringLiteral("mnuDesignPopup"));
    mnuFormat->setObjectName(QStringLiteral("mnuFormat"));
    mnuTestPopup->setObjectName(QStringLiteral("mnuTestPopup"));
    mnuRole->setObjectName(QStringLiteral("mnuRole"));

    QMenu *d = mnuDesignPopup;
    // Never shown: they belong to the menu's definition and nothing shows them.
    for (QAction *hidden :
         {add(d, "mnuNew", "New"), add(d, "mnuSave", "Save"), add(d, "mnuSep1", nullptr)})
        hidden->setVisible(false);
    add(d, "mnuCopy", "&Copy");
    add(d, "mnuPaste", "&Paste");
    add(d, "mnuDelete", "&Delete");
    add(d, "mnuSelectAll", "Select &All");
    add(d, "mnuSeperator0", nullptr);
    add(d, "mnuInsertArc", "Insert A&rc");
    add(d, "mnuInsertPlace", "Insert P&lace");
    add(d, "mnuInsertTransition", "Insert Tra&nsition");
    add(d, "mnuSeperator1", nullptr);
    add(d, "mnuInsertElbow", "Insert &Elbow");
    add(d, "mnuRemoveElbow", "Re&move Elbow");
    add(d, "mnuSeperator2", nullptr)->setVisible(false);
    add(d, "mnuAddNotation", "Add N&otation");
    add(d, "mnuSeperator4", nullptr)->setVisible(false);
    // This item opens a submenu, which add can't make, so its naming and registration are repeated
    // here by hand. The action and the submenu it opens share one object name.
    QAction *format = d->addMenu(mnuFormat);
    format->setObjectName(QStringLiteral("mnuFormat"));
    m_items.insert(format->objectName(), format);
    m_names << format->objectName();
    add(mnuFormat, "mnuFormatAlignHorizontal", "Align &Horizontal");
    add(mnuFormat, "mnuFormatAlignVertical", "Align &Vertical");
    add(mnuFormat, "mnuFormatSep1", nullptr);
    add(mnuFormat, "mnuFormatBackcolor", "&Backcolor");
    add(mnuFormat, "mnuFormatSep2", nullptr);
    add(mnuFormat, "mnuFormatLockControls", "&Lock controls")->setCheckable(true);
    add(d, "mnuSeperator5", nullptr);
    add(d, "mnuTestWorkflow", "&Test");
    add(d, "mnuSeperator6", nullptr);
    add(d, "mnuProperties", "Propert&ies");

    QMenu *t = mnuTestPopup;
    add(t, "mnuTestStartCase", "&Start case");
    add(t, "mnuTestSep1", nullptr);
    add(t, "mnuTestAddToken", "&Add Token");
    add(t, "mnuTestRemoveToken", "&Remove Token");
    add(t, "mnuTestSep2", nullptr);
    add(t, "mnuTestStop", "S&top Testing");

    add(mnuRole, "mnuRoleDelete", "&Delete");
}

DiagramMenus::~DiagramMenus() = default;

QAction *DiagramMenus::add(QMenu *menu, const char *name, const char *caption)
{
    // A null caption asks for a separator, which is still named and registered, so that it can be
    // found and hidden by name.
    QAction *item = caption ? menu->addAction(QString::fromLatin1(caption)) : menu->addSeparator();
    item->setObjectName(QString::fromLatin1(name));
    // Names must be unique across all the menus: a repeated one would replace the earlier item
    // here and yet stand twice in m_names.
    m_items.insert(item->objectName(), item);
    m_names << item->objectName();
    if (caption)
        refresh(item->objectName());
    return item;
}

void DiagramMenus::Bind(const QString &name, std::function<void()> command)
{
    // A name that no item has is ignored and isn't recorded as bound.
    QAction *item = Item(name);
    if (!item)
        return;
    // Each call adds a connection, so binding a name twice makes one click run both commands.
    connect(item, &QAction::triggered, this, [command = std::move(command)] { command(); });
    m_bound.insert(name);
    refresh(name);
}

void DiagramMenus::SetRuleEnabled(const QString &name, bool enabled)
{
    // Only refusals are stored, so an item no rule has mentioned counts as allowed. It still stays
    // disabled until it has a command.
    if (enabled)
        m_ruleDisabled.remove(name);
    else
        m_ruleDisabled.insert(name);
    refresh(name);
}

void DiagramMenus::ApplyRules(const QHash<QString, bool> &items)
{
    // Names missing from the hash keep their last verdict, so a rule set must list an item as
    // false to disable it.
    for (auto it = items.begin(); it != items.end(); ++it)
        SetRuleEnabled(it.key(), it.value());
}

void DiagramMenus::refresh(const QString &name)
{
    // Separators and the item that opens "Format" are passed over. Neither has a command bound, so
    // the test below would disable "Format" and shut off its submenu.
    if (QAction *item = Item(name); item && !item->isSeparator() && !item->menu())
        item->setEnabled(RuleEnabled(name) && Bound(name));
}

} // namespace plxr
