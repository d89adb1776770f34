#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace korvale {

// What the explorer tree shows, worked out without widgets: the folders of the object
// collections in their fixed order, one node per object, the look of a followed symbol, the
// rules of the explorer's popup menu and of the property grid's host.

// One root folder: the collection filed under RegistryKey, found through the object class
// CollectionClass; Caption and ImageKey stand in while no collection of that class exists.
struct ExplorerFolderDef
{
    QString RegistryKey;
    QString CollectionClass;
    QString Caption;
    QString ImageKey;
};

// The twelve folders in the order the tree shows them.
const std::vector<ExplorerFolderDef> &ExplorerFolders();

// One node: its key (the object path), text, picture, text colour (0x00BBGGRR), whether it is
// bold, and the object it stands for (held, so the grid and a drag may keep it).
struct ExplorerNode
{
    QString Key;
    QString Text;
    QString ImageKey;
    qint32 Color = 0;
    bool Bold = false;
    std::shared_ptr<QObject> Object;
};

struct ExplorerFolder
{
    ExplorerNode Node;
    std::vector<ExplorerNode> Children;
};

// The objects in use, shown bold: the chart's symbol, the current view, the view's strategy
// and the chart window's portfolio (null while there is none).
struct ExplorerMarks
{
    QString Symbol;
    const QObject *View = nullptr;
    const QObject *Strategy = nullptr;
    const QObject *Portfolio = nullptr;
};

// The folders with their objects, from the registry of object classes. A folder whose class
// has no collection is there and empty. While the follow-list filter is on, the follow-list
// folder reads "FollowList - Filtered" and holds only the items that pass it.
std::vector<ExplorerFolder> BuildExplorerTree(const ExplorerMarks &marks);
// One of the folders, alone.
ExplorerFolder BuildExplorerFolder(const ExplorerFolderDef &def, const ExplorerMarks &marks);

// The shared holder of an object the explorer's folders hold (one of their collections or an
// item of one); null for nullptr and for an object none of them holds.
std::shared_ptr<QObject> SharedObjectOf(const QObject *object);

// The text, colour and picture of a followed symbol's node: "<signal> - <symbol>" (the symbol
// alone without a signal), green for rating 1, red for 3, black otherwise; "Flag" when
// flagged, else "Symbol".
struct FollowItemLook
{
    QString Text;
    qint32 Color = 0;
    QString ImageKey;
};
FollowItemLook LookOfFollowItem(const QObject &item);

inline constexpr qint32 PositiveColor = 0x00CA00;
inline constexpr qint32 NegativeColor = 0x0000FF;

// The class and key parts of a node key, split at the first point (a key without one is
// both).
struct NodeKeyParts
{
    QString Class;
    QString Key;
};
NodeKeyParts SplitNodeKey(const QString &nodeKey);

// The bare class of an object: the text between the points of its Class ("View" for
// "KRLA.View.1"); empty for null.
QString BareClassOf(const QObject *object);

// Whether an object node may be dragged: on the strategy page the objects a strategy net
// can stand for, on the chart page the children of the folders "DSFunctions", "FollowList"
// and "Strategies".
bool MayDragNode(const QString &bareClass, const QString &parentFolder, int chartView);

// The explorer popup's items as the selected node has them.
struct ExplorerPopupState
{
    bool Run = false, Add = false, Open = false, Delete = false, Edit = false;
    bool Positive = false, Neutral = false, Negative = false, Flag = false;
    bool PositiveChecked = false, NeutralChecked = false, NegativeChecked = false;
    bool FlagChecked = false;
};
// `followItem` is the follow item of the node's key (for a follow-item node); `current` the
// window's current object and `currentPriceSeries` the charted symbol's price series.
ExplorerPopupState PopupStateFor(const QString &nodeKey, const QObject *followItem,
                                 const QObject *current, const QObject *currentPriceSeries);

// The File menu's New command for a folder's New, empty for a folder without one.
QString NewCommandForFolder(const QString &folder);

// What storing an object the grid edited does, by its bare class.
enum class ApplyAction
{
    Nothing,
    SaveFollowItem, // save, the node's text becomes the symbol
    MarkViewDirty,  // the view saves it with its price series
    Save,
    SaveDef,    // a report's save
    RenameNode, // the node's text becomes the name, no save
    Ask         // "Do you want to save the changes made to ...?"
};
ApplyAction ApplyActionFor(const QString &bareClass);

// How the window follows one changed property of the grid's subject.
enum class PropertyReaction
{
    None,
    RefreshFollowNode,
    RedrawSeriesPane,
    RedrawPricePane,
    ReloadSymbol,
    RedrawAll
};
PropertyReaction ReactionFor(const QString &bareClass, const QString &property);

} // namespace korvale
