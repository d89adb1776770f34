#include "workbench/ExplorerModel.h"

#include "annotations/Filter.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "platform/DialogService.h"
#include "platform/Error.h"

#include <QSet>

namespace korvale {

namespace {

QString text(const QObject &object, const char *name)
{
    return object.property(name).toString();
}

ExplorerNode nodeOf(const std::shared_ptr<QObject> &object)
{
    ExplorerNode node;
    node.Key = GetObjectPath(object.get());
    node.Text = text(*object, "Caption");
    node.ImageKey = text(*object, "ImageKey");
    node.Object = object;
    return node;
}

SharedContents contentsOf(const ExplorerFolderDef &def)
{
    const ObjectClass *objectClass = G().ObjectClasses.Find(def.CollectionClass);
    if (!objectClass || !objectClass->Contents)
        return {};
    try {
        return objectClass->Contents();
    } catch (const Error &e) {
        MsgBoxShow(e.Description, MsgBox::Critical);
        return {};
    }
}

bool filterOn()
{
    const Globals *g = GlobalsOrNull();
    return g && g->Filter && g->Filter->FilterOn;
}

} // namespace

const std::vector<ExplorerFolderDef> &ExplorerFolders()
{
    static const std::vector<ExplorerFolderDef> folders = {
        {"FollowList", "FollowList", "FollowList", "Symbol"},
        {"DSCollection", "DSCollection", "Data Series", "DataSeries"},
        {"DSFunctions", "DSFunctions", "DSFunctions", "DSFunction"},
        {"FuzzyOperators", "FuzzyOperators", "Fuzzy Operators", "FuzzyOperator"},
        {"FuzzySets", "FuzzySets", "Fuzzy Sets", "FuzzySet"},
        {"Macros", "Macros", "Macros", "Macro"},
        {"Portfolios", "Portfolios", "Portfolios", "Portfolio"},
        {"PSCollection", "PSCollection", "Price Series", "PriceSeries"},
        {"Reports", "Reports", "Yahoo Report", "Report"},
        {"Strategies", "Strategies", "Strategies", "Strategy"},
        {"Views", "Views", "Views", "View"},
        {"Weblinks", "WebLinks", "WebLinks", "WebLink"},
    };
    return folders;
}

ExplorerFolder BuildExplorerFolder(const ExplorerFolderDef &def, const ExplorerMarks &marks)
{
    const bool filtered = filterOn();
    const SharedContents contents = contentsOf(def);
    ExplorerFolder folder;
    if (contents.Collection) {
        folder.Node = nodeOf(contents.Collection);
    } else {
        folder.Node.Key = def.CollectionClass + QLatin1Char('.') + def.CollectionClass;
        folder.Node.Text = def.Caption;
        folder.Node.ImageKey = def.ImageKey;
    }
    const bool followList = def.CollectionClass == QLatin1String("FollowList");
    if (followList && filtered)
        folder.Node.Text += QStringLiteral(" - Filtered");
    for (const auto &object : contents.Items) {
        if (followList && filtered && !object->property("Filtered").toBool())
            continue;
        ExplorerNode node = nodeOf(object);
        if (followList) {
            const FollowItemLook look = LookOfFollowItem(*object);
            node.Text = look.Text;
            node.Color = look.Color;
            node.ImageKey = look.ImageKey;
            node.Bold = text(*object, "Symbol") == marks.Symbol;
        } else if (def.CollectionClass == QLatin1String("Views")) {
            node.Bold = object.get() == marks.View;
        } else if (def.CollectionClass == QLatin1String("Strategies")) {
            node.Bold = object.get() == marks.Strategy;
        } else if (def.CollectionClass == QLatin1String("Portfolios")) {
            node.Bold = object.get() == marks.Portfolio;
        }
        folder.Children.push_back(std::move(node));
    }
    return folder;
}

std::vector<ExplorerFolder> BuildExplorerTree(const ExplorerMarks &marks)
{
    std::vector<ExplorerFolder> folders;
    for (const ExplorerFolderDef &def : ExplorerFolders())
        folders.push_back(BuildExplorerFolder(def, marks));
    return folders;
}

std::shared_ptr<QObject> SharedObjectOf(const QObject *object)
{
    if (!object)
        return nullptr;
    for (const ExplorerFolderDef &def : ExplorerFolders()) {
        SharedContents contents = contentsOf(def);
        if (contents.Collection.get() == object)
            return contents.Collection;
        for (auto &item : contents.Items)
            if (item.get() == object)
                return item;
    }
    return nullptr;
}

FollowItemLook LookOfFollowItem(const QObject &item)
{
    FollowItemLook look;
    const QString symbol = text(item, "Symbol");
    const QString signal = text(item, "CurrentSignal");
    look.Text = signal.isEmpty() ? symbol : signal + QStringLiteral(" - ") + symbol;
    switch (item.property("Rating").toInt()) {
    case 1:
        look.Color = PositiveColor;
        break;
    case 3:
        look.Color = NegativeColor;
        break;
    default:
        look.Color = 0;
    }
    look.ImageKey =
        item.property("Flag").toBool() ? QStringLiteral("Flag") : QStringLiteral("Symbol");
    return look;
}

NodeKeyParts SplitNodeKey(const QString &nodeKey)
{
    const qsizetype point = nodeKey.indexOf(QLatin1Char('.'));
    if (point < 0)
        return {nodeKey, nodeKey};
    return {nodeKey.left(point), nodeKey.mid(point + 1)};
}

QString BareClassOf(const QObject *object)
{
    return object ? GetKeyFromPath(text(*object, "Class")) : QString();
}

bool MayDragNode(const QString &bareClass, const QString &parentFolder, int chartView)
{
    static const QSet<QString> netObjects = {"FuzzySet", "FuzzyOperator", "DataSeries",
                                             "Strategy", "PriceSeries",   "Macro"};
    static const QSet<QString> chartFolders = {"DSFunctions", "FollowList", "Strategies"};
    return chartView != 0 ? netObjects.contains(bareClass) : chartFolders.contains(parentFolder);
}

ExplorerPopupState PopupStateFor(const QString &nodeKey, const QObject *followItem,
                                 const QObject *current, const QObject *currentPriceSeries)
{
    ExplorerPopupState s;
    const NodeKeyParts parts = SplitNodeKey(nodeKey);
    const QString &c = parts.Class;
    if (c == QLatin1String("FollowItem")) {
        s.Open = s.Delete = s.Positive = s.Neutral = s.Negative = s.Flag = true;
        if (followItem) {
            const int rating = followItem->property("Rating").toInt();
            s.PositiveChecked = rating == 1;
            s.NeutralChecked = rating == 2;
            s.NegativeChecked = rating == 3;
            s.FlagChecked = followItem->property("Flag").toBool();
        }
    } else if (c == QLatin1String("DSFunction") || c == QLatin1String("FuzzyOperator")) {
    } else if (c == QLatin1String("DataSeries") || c == QLatin1String("PriceSeries")) {
        s.Delete = !(current && current == currentPriceSeries);
    } else if (c == QLatin1String("View") || c == QLatin1String("Portfolio") ||
               c == QLatin1String("WebLink")) {
        s.Open = s.Delete = true;
    } else if (c == QLatin1String("FuzzySet") || c == QLatin1String("Strategy") ||
               c == QLatin1String("Report")) {
        s.Open = s.Delete = s.Edit = true;
    } else if (c == QLatin1String("Macro")) {
        s.Run = s.Edit = s.Delete = true;
    } else if (c == parts.Key) {
        static const QSet<QString> withoutNew = {"DSCollection", "PSCollection", "FuzzyOperators",
                                                 "DSFunctions"};
        s.Add = !withoutNew.contains(c);
    } else {
        s.Open = true;
    }
    return s;
}

QString NewCommandForFolder(const QString &folder)
{
    static const QHash<QString, QString> commands = {
        {"FollowList", "mnuStdFileNewSymbol"},    {"Views", "mnuStdFileNewView"},
        {"Portfolios", "mnuStdFileNewPortfolio"}, {"FuzzySets", "mnuStdFileNewFuzzySet"},
        {"Strategies", "mnuStdFileNewStrategy"},  {"Macros", "mnustdFileNewMacro"},
        {"Reports", "mnustdFileNewReport"},       {"WebLinks", "mnustdFileNewWeblink"},
    };
    return commands.value(folder);
}

ApplyAction ApplyActionFor(const QString &bareClass)
{
    static const QSet<QString> nothing = {"Workflow", "Transition", "Place",     "Arc",
                                          "Vector",   "Notation",   "Strategy",  "DataSeries",
                                          "View",     "Trendline",  "ReruZuvud", "DSFunction"};
    static const QSet<QString> save = {"Note", "Macro", "FuzzySet", "WebLink"};
    if (nothing.contains(bareClass))
        return ApplyAction::Nothing;
    if (bareClass == QLatin1String("FollowItem"))
        return ApplyAction::SaveFollowItem;
    if (bareClass == QLatin1String("PriceSeries"))
        return ApplyAction::MarkViewDirty;
    if (save.contains(bareClass))
        return ApplyAction::Save;
    if (bareClass == QLatin1String("Report"))
        return ApplyAction::SaveDef;
    if (bareClass == QLatin1String("Portfolio"))
        return ApplyAction::RenameNode;
    return ApplyAction::Ask;
}

PropertyReaction ReactionFor(const QString &bareClass, const QString &property)
{
    if (bareClass == QLatin1String("FollowItem"))
        return property == QLatin1String("Rating") || property == QLatin1String("Flag")
                   ? PropertyReaction::RefreshFollowNode
                   : PropertyReaction::None;
    if (bareClass == QLatin1String("DataSeries"))
        return PropertyReaction::RedrawSeriesPane;
    if (bareClass == QLatin1String("PriceSeries"))
        return PropertyReaction::RedrawPricePane;
    if (bareClass == QLatin1String("View") || bareClass == QLatin1String("ReruZuvud")) {
        if (property == QLatin1String("BarInterval"))
            return PropertyReaction::ReloadSymbol;
        if (property == QLatin1String("ViewGrid"))
            return PropertyReaction::RedrawAll;
    }
    return PropertyReaction::None;
}

} // namespace korvale
