#include "workbench/ExplorerCommands.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/PropertyGrid.h"
#include "market/PriceSeries.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainWindowHost.h"
#include "workbench/ObjectHost.h"

#include <QAction>
#include <QMetaObject>

namespace korvale {

namespace {

const QString Popup = QStringLiteral("mnuExplorerPopup");

QString item(const char *name)
{
    return Popup + QLatin1String(name);
}

// The selected node's follow item, or nothing.
QObject *selectedFollowItem(MainWindowHost &window)
{
    const ExplorerItem *node = window.Explorer().SelectedNode();
    if (!node || SplitNodeKey(node->Key()).Class != QLatin1String("FollowItem"))
        return nullptr;
    return node->Object().get();
}

void opening(MainWindowHost &window)
{
    const ExplorerItem *node = window.Explorer().SelectedNode();
    const QString key = node ? node->Key() : QString();
    const ExplorerPopupState s =
        PopupStateFor(key, selectedFollowItem(window), window.CurrentObject(),
                      GlobalsOrNull() ? Current().PriceSeries().get() : nullptr);
    CommandActions &c = window.Commands();
    // A folder's New is offered only when its command may run, which the user's rights decide
    // for some.
    const QString newCommand = NewCommandForFolder(SplitNodeKey(key).Key);
    const bool add = s.Add && (newCommand.isEmpty() || c.Action(newCommand)->isEnabled());
    const std::pair<const char *, bool> enabled[] = {
        {"Run", s.Run},         {"Add", add},
        {"Open", s.Open},       {"Delete", s.Delete},
        {"Edit", s.Edit},       {"Positive", s.Positive},
        {"Neutral", s.Neutral}, {"Negative", s.Negative},
        {"Flag", s.Flag}};
    const std::pair<const char *, bool> checked[] = {{"Positive", s.PositiveChecked},
                                                     {"Neutral", s.NeutralChecked},
                                                     {"Negative", s.NegativeChecked},
                                                     {"Flag", s.FlagChecked}};
    for (const auto &[name, on] : enabled)
        c.SetEnabled(item(name), on);
    for (const auto &[name, on] : checked)
        c.SetChecked(item(name), on);
}

// The current object when it is a follow item, else nothing.
QObject *currentFollowItem(MainWindowHost &window)
{
    QObject *object = window.CurrentObject();
    return BareClassOf(object) == QLatin1String("FollowItem") ? object : nullptr;
}

void refreshFollowItem(MainWindowHost &window, QObject &followItem)
{
    followItem.setProperty("Dirty", true);
    if (QTreeWidgetItem *node = window.Explorer().Node(GetObjectPath(&followItem)))
        window.Explorer().RefreshNode(node);
}

void rate(MainWindowHost &window, int rating)
{
    QObject *followItem = currentFollowItem(window);
    if (!followItem)
        return;
    followItem->setProperty("Rating", rating);
    CommandActions &c = window.Commands();
    c.SetChecked(item("Positive"), rating == 1);
    c.SetChecked(item("Neutral"), rating == 2);
    c.SetChecked(item("Negative"), rating == 3);
    refreshFollowItem(window, *followItem);
    window.Controls().ctlProperties->SetSubject(
        ObjectHost::SheetOf(window.Objects().SharedCurrentObject()));
}

void edit(MainWindowHost &window)
{
    QObject *object = window.CurrentObject();
    const QString bareClass = BareClassOf(object);
    if (bareClass == QLatin1String("FuzzySet")) {
        window.OpenObject(object);
        return;
    }
    window.Objects().EditObject(object);
    // The grid shows the edited macro anew.
    if (bareClass == QLatin1String("Macro"))
        window.SetCurrentObject(window.Objects().SharedCurrentObject());
}

} // namespace

void RegisterExplorerCommands(MainWindowHost &window)
{
    CommandActions &c = window.Commands();
    window.Menus().SetOpening(Popup, [&window] { opening(window); });
    c.SetCommand(item("Run"), [&window] {
        if (QObject *object = window.CurrentObject())
            QMetaObject::invokeMethod(object, "Execute", Qt::DirectConnection);
    });
    c.SetCommand(item("Add"), [&window] {
        if (const ExplorerItem *node = window.Explorer().SelectedNode())
            window.Commands().Trigger(NewCommandForFolder(SplitNodeKey(node->Key()).Key));
    });
    c.SetCommand(item("Open"), [&window] { window.OpenObject(window.CurrentObject()); });
    c.SetCommand(item("Delete"),
                 [&window] { window.Commands().Run(QStringLiteral("mnuStdEditDelete")); });
    c.SetCommand(item("Edit"), [&window] { edit(window); });
    c.SetCommand(item("Properties"), [&window] {
        PropertyGrid &grid = *window.Controls().ctlProperties;
        grid.SetSubject(ObjectHost::SheetOf(window.Objects().SharedCurrentObject()));
        grid.raise();
    });
    c.SetCommand(item("Positive"), [&window] { rate(window, 1); });
    c.SetCommand(item("Neutral"), [&window] { rate(window, 2); });
    c.SetCommand(item("Negative"), [&window] { rate(window, 3); });
    c.SetCommand(item("Flag"), [&window] {
        if (QObject *followItem = currentFollowItem(window)) {
            followItem->setProperty("Flag", !followItem->property("Flag").toBool());
            refreshFollowItem(window, *followItem);
        }
    });
    c.SetCommand(item("Sort"),
                 [&window] { window.Explorer().SortChildren(window.Explorer().SelectedNode()); });
}

} // namespace korvale
