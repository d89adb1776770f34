/*
 * Decides which popup items are enabled, as pure functions from a snapshot of the diagram's state
 * to a hash of item names. The design rules start with nearly everything off and switch items on
 * as the state allows, while the test rules are four direct conditions.
 */
#include "workflow/control/MenuRules.h"

namespace plxr {

QHash<QString, bool> DesignMenuItems(const DesignMenuState &state)
{
    QHash<QString, bool> items;
    // Every item decided below is listed as false first, because DiagramMenus::ApplyRules leaves
    // names it isn't given as they were: an item left out would keep its state from the last
    // opening.
    for (const char *name :
         {"mnuCopy", "mnuPaste", "mnuDelete", "mnuSelectAll", "mnuInsertArc", "mnuInsertPlace",
          "mnuInsertTransition", "mnuInsertElbow", "mnuRemoveElbow", "mnuAddNotation",
          "mnuTestWorkflow", "mnuFormatAlignHorizontal", "mnuFormatAlignVertical",
          "mnuFormatBackcolor"})
        items.insert(QString::fromLatin1(name), false);
    items.insert(QStringLiteral("mnuProperties"), true);
    if (!state.WorkflowAttached)
        return items;

    const auto enable = [&items](const char *name) { items[QString::fromLatin1(name)] = true; };
    const bool current = !state.CurrentArray.isEmpty();
    const bool line = state.CurrentArray == QLatin1String("ctlLine");
    if (state.Selected > 0) {
        // With a current element, one selected object is enough unless that element is a line;
        // without one, two are needed. So one selected with "ctlImage" can be copied, but five
        // with "ctlLine" can't.
        if (current ? !line : state.Selected > 1)
            enable("mnuCopy");
        if (!state.Locked)
            enable("mnuDelete");
        if (state.Selected >= 2 && !state.Locked) {
            enable("mnuFormatAlignHorizontal");
            enable("mnuFormatAlignVertical");
        }
    }
    if (state.ClipboardFilled && !state.Locked)
        enable("mnuPaste");
    if (state.HasNodes)
        enable("mnuSelectAll");
    if (current && !state.Locked) {
        if (line) {
            enable("mnuInsertElbow");
            if (state.CurrentArcBends)
                enable("mnuRemoveElbow");
        } else if (state.CurrentArray == QLatin1String("ctlImage")) {
            enable("mnuInsertArc");
        }
        // Allows deleting the current element even when the selection count is 0.
        enable("mnuDelete");
    }
    if (!state.Locked) {
        enable("mnuInsertPlace");
        enable("mnuInsertTransition");
        enable("mnuFormatBackcolor");
        enable("mnuAddNotation");
    }
    // Testing changes no layout, so it is offered on a locked diagram too.
    enable("mnuTestWorkflow");
    return items;
}

QHash<QString, bool> TestMenuItems(const TestMenuState &state)
{
    // Starting a case is refused only on a place other than the start place; with no place current
    // it is allowed, while both token items are off.
    return {{QStringLiteral("mnuTestStartCase"), !state.PlaceCurrent || state.PlaceIsStart},
            {QStringLiteral("mnuTestAddToken"), state.PlaceCurrent},
            {QStringLiteral("mnuTestRemoveToken"), state.PlaceCurrent && state.PlaceHoldsToken},
            {QStringLiteral("mnuTestStop"), true}};
}

} // namespace plxr
