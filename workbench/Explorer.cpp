#include "workbench/Explorer.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "core/PropertyGrid.h"
#include "market/DataSeries.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/RuntimeKeys.h"
#include "portfolio/model/Portfolio.h"
#include "workbench/ExplorerIcons.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainWindowHost.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>

namespace korvale {

namespace {
// What a drag from the explorer carries: the object path of the dragged node.
const QString DragMimeType = QStringLiteral("application/x-korvale-object-path");

} // namespace

ExplorerItem::ExplorerItem(const ExplorerNode &node)
{
    Show(node);
}

void ExplorerItem::Show(const ExplorerNode &node)
{
    m_key = node.Key;
    m_object = node.Object;
    setText(0, node.Text);
    setIcon(0, ExplorerIcon(node.ImageKey));
    setForeground(0, OleToColor(quint32(node.Color)));
    QFont font = this->font(0);
    font.setBold(node.Bold);
    setFont(0, font);
}

std::shared_ptr<QObject> ExplorerItem::Object() const
{
    if (SplitNodeKey(Key()).Class == QLatin1String("DataSeries"))
        if (auto current = SharedObjectOf(GetObjectFromPath(Key())))
            return current;
    return m_object;
}

Explorer::Explorer(MainWindowHost &window, QTreeWidget &tree)
    : QObject(&window.MainWidget()), m_window(window), m_tree(tree)
{
    m_tree.setIconSize(ExplorerIconSize(m_tree.fontMetrics()));
    // Every node is one line of the same font (bold or not) beside an icon of one size: the
    // tree then places a node without measuring every node above it, which selecting the
    // current symbol's node among hundreds of followed symbols would do on each switch.
    m_tree.setUniformRowHeights(true);
    m_tree.setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree.setContextMenuPolicy(Qt::NoContextMenu);
    m_tree.installEventFilter(this);
    m_tree.viewport()->installEventFilter(this);
    connect(&m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (m_selecting || !current)
            return;
        m_clickHandled = true;
        NodeClick(current);
    });
    connect(&m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (!m_clickHandled)
            NodeClick(item);
        m_clickHandled = false;
    });
    connect(&m_tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (QObject *object = m_window.CurrentObject())
            m_window.OpenObject(object);
    });
    connect(&m_tree, &QTreeWidget::itemExpanded, this,
            [](QTreeWidgetItem *item) { item->setIcon(0, ExplorerIcon("OpenedFolder")); });
    connect(&m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (const auto object = NodeObject(item))
            item->setIcon(0, ExplorerIcon(object->property("ImageKey").toString()));
    });
}

ExplorerMarks Explorer::marks() const
{
    ExplorerMarks marks;
    marks.Symbol = m_window.Symbol();
    marks.View = CurrentViewOrNull();
    marks.Portfolio = m_window.Portfolio().get();
    return marks;
}

void Explorer::RefreshTreeView()
{
    const QSignalBlocker blocker(&m_tree);
    m_tree.clear();
    for (const ExplorerFolder &folder : BuildExplorerTree(marks())) {
        auto *folderItem = new ExplorerItem(folder.Node);
        m_tree.addTopLevelItem(folderItem);
        for (const ExplorerNode &node : folder.Children)
            folderItem->addChild(new ExplorerItem(node));
        folderItem->setExpanded(true);
        folderItem->setIcon(0, ExplorerIcon("OpenedFolder"));
    }
    m_tree.show();
}

void Explorer::applyLook(QTreeWidgetItem *node, const FollowItemLook &look)
{
    node->setText(0, look.Text);
    node->setForeground(0, OleToColor(quint32(look.Color)));
    node->setIcon(0, ExplorerIcon(look.ImageKey));
}

void Explorer::RefreshNode(QTreeWidgetItem *node)
{
    if (const auto object = NodeObject(node);
        object && BareClassOf(object.get()) == QLatin1String("FollowItem"))
        applyLook(node, LookOfFollowItem(*object));
    Dialogs().DoEvents();
}

// The grid shows what the tree selects: a node a command selects makes its object current as
// a click does, unless it is current already.
void Explorer::SelectTreeViewNode(const QString &key)
{
    ExplorerItem *node = Node(key);
    if (!node)
        return;
    m_selecting = true;
    m_tree.setCurrentItem(node);
    m_tree.scrollToItem(node);
    m_selecting = false;
    if (node->Object().get() != m_window.CurrentObject())
        NodeClick(node);
}

void Explorer::FollowCurrentObject(const QObject *object)
{
    const ExplorerItem *selected = SelectedNode();
    if (selected && selected->Object().get() == object)
        return;
    ExplorerItem *node = object ? Node(GetObjectPath(object)) : nullptr;
    if (node && node->Object().get() != object)
        node = nullptr;
    m_selecting = true;
    m_tree.setCurrentItem(node);
    if (!node)
        m_tree.clearSelection();
    m_selecting = false;
}

void Explorer::MarkNode(const QString &key, bool bold)
{
    ExplorerItem *node = Node(key);
    if (!node)
        return;
    SetBold(node, bold);
    if (!bold)
        return;
    RefreshNode(node);
    SelectTreeViewNode(key);
}

void Explorer::RefreshFolder(const QString &folderKey)
{
    ExplorerItem *folderItem = Node(folderKey);
    if (!folderItem)
        return;
    // Only the folder's own collection is read: the others (a follow list of hundreds of
    // symbols) stay as they are.
    const QString collectionClass = SplitNodeKey(folderKey).Class;
    for (const ExplorerFolderDef &def : ExplorerFolders()) {
        if (def.CollectionClass != collectionClass)
            continue;
        const ExplorerFolder folder = BuildExplorerFolder(def, marks());
        if (folder.Node.Key != folderKey)
            continue;
        // The nodes there are show the folder's objects in place: rows taken out of the tree
        // would have it lay out every node again, hundreds of followed symbols included.
        const int count = int(folder.Children.size());
        while (folderItem->childCount() > count)
            delete folderItem->takeChild(folderItem->childCount() - 1);
        for (int i = 0; i < count; ++i) {
            if (i < folderItem->childCount())
                static_cast<ExplorerItem *>(folderItem->child(i))->Show(folder.Children[i]);
            else
                folderItem->addChild(new ExplorerItem(folder.Children[i]));
        }
    }
}

void Explorer::SetNodeText(const QString &key, const QString &text)
{
    if (ExplorerItem *node = Node(key))
        node->setText(0, text);
}

// The folders first: a folder's key is not looked for among hundreds of followed symbols.
ExplorerItem *Explorer::Node(const QString &key) const
{
    for (int i = 0; i < m_tree.topLevelItemCount(); ++i)
        if (auto *folder = static_cast<ExplorerItem *>(m_tree.topLevelItem(i));
            folder->Key() == key)
            return folder;
    for (int i = 0; i < m_tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *folder = m_tree.topLevelItem(i);
        for (int j = 0; j < folder->childCount(); ++j) {
            auto *child = static_cast<ExplorerItem *>(folder->child(j));
            if (child->Key() == key)
                return child;
        }
    }
    return nullptr;
}

ExplorerItem *Explorer::SelectedNode() const
{
    return static_cast<ExplorerItem *>(m_tree.currentItem());
}

ExplorerItem *Explorer::AddNode(const QString &folderKey, const std::shared_ptr<QObject> &object)
{
    ExplorerItem *folder = Node(folderKey);
    if (!folder || !object)
        return nullptr;
    ExplorerNode node;
    node.Key = GetObjectPath(object.get());
    node.Text = object->property("Caption").toString();
    node.ImageKey = object->property("ImageKey").toString();
    node.Object = object;
    auto *item = new ExplorerItem(node);
    folder->addChild(item);
    return item;
}

ExplorerItem *Explorer::AddNode(const QString &folderKey, const QString &key, const QString &text,
                                const QString &imageKey)
{
    ExplorerItem *node = AddNode(folderKey, SharedObjectOf(GetObjectFromPath(key)));
    if (!node)
        return nullptr;
    node->setText(0, text);
    node->setIcon(0, ExplorerIcon(imageKey));
    RefreshNode(node);
    return node;
}

// Taking the selected node away moves the tree's selection to a neighbour; that is no click,
// so the current object and the grid stay as they were.
void Explorer::RemoveNode(const QString &key)
{
    m_selecting = true;
    delete Node(key);
    m_selecting = false;
}

void Explorer::SortChildren(QTreeWidgetItem *node)
{
    if (node)
        node->sortChildren(0, Qt::AscendingOrder);
}

void Explorer::Collapse(const QString &key)
{
    if (ExplorerItem *node = Node(key))
        node->setExpanded(false);
}

QString Explorer::SelectedNodeNeighbour() const
{
    const ExplorerItem *node = SelectedNode();
    QTreeWidgetItem *parent = node ? node->parent() : nullptr;
    if (!parent)
        return {};
    const int index = parent->indexOfChild(const_cast<ExplorerItem *>(node));
    QTreeWidgetItem *neighbour =
        index + 1 < parent->childCount() ? parent->child(index + 1) : parent->child(index - 1);
    return neighbour ? static_cast<ExplorerItem *>(neighbour)->Key() : QString();
}

void Explorer::SetBold(QTreeWidgetItem *node, bool bold)
{
    QFont font = node->font(0);
    font.setBold(bold);
    node->setFont(0, font);
}

bool Explorer::Bold(const QTreeWidgetItem *node) const
{
    return node->font(0).bold();
}

std::shared_ptr<QObject> Explorer::NodeObject(const QTreeWidgetItem *node) const
{
    return node ? static_cast<const ExplorerItem *>(node)->Object() : nullptr;
}

// The node's object becomes the current object; a series is also selected on the chart.
void Explorer::NodeClick(QTreeWidgetItem *node)
{
    const NodeKeyParts parts = SplitNodeKey(static_cast<ExplorerItem *>(node)->Key());
    if (parts.Key.isEmpty())
        return;
    PropertyGrid &grid = *m_window.Controls().ctlProperties;
    grid.Clear();
    const std::shared_ptr<QObject> object = NodeObject(node);
    m_window.SetCurrentObject(object);
    if (!object)
        return;
    if (parts.Class == QLatin1String("FollowList") || parts.Class == QLatin1String("Portfolios"))
        return;
    if (parts.Class == QLatin1String("DataSeries") || parts.Class == QLatin1String("PriceSeries")) {
        selectSeries(object);
        grid.SetFooterText(QString());
        return;
    }
    grid.SetFooterText(object->property("Description").toString());
}

// Only the clicked series of the view stays selected and becomes the chart's current series;
// the chart's selections are cleared first, so the panes of series chosen before are drawn
// again without their marks; a data series shows its marks, a price series redraws the price
// pane.
void Explorer::selectSeries(const std::shared_ptr<QObject> &object)
{
    if (!CurrentViewOrNull())
        return;
    m_window.chart().ResetSelections();
    // The chart's current series takes its pane's focus; the person goes on in the tree.
    const bool treeFocus = m_tree.hasFocus();
    if (auto *series = qobject_cast<DataSeries *>(object.get())) {
        series->SetSelected(true);
        m_window.SetCurrentSeries(series);
        m_window.chart().DrawSelectionMarks();
        m_tree.raise();
    } else if (auto *prices = qobject_cast<PriceSeries *>(object.get())) {
        prices->SetSelected(true);
        m_window.SetCurrentSeries(prices);
        m_window.chart().RefreshChart(m_window.chart().PriceChart());
    }
    if (treeFocus)
        m_tree.setFocus();
}

// The keys act on the selected node, also when its object is not the current one (the tree
// moved its selection to a neighbour of a node taken away).
void Explorer::keyDown(int key)
{
    const ExplorerItem *node = SelectedNode();
    if (!node || !node->parent())
        return;
    const std::shared_ptr<QObject> object = node->Object();
    if (!object)
        return;
    if (m_window.CurrentObject() != object.get())
        m_window.SetCurrentObject(object);
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        m_window.OpenObject(m_window.CurrentObject());
    else if (key == Qt::Key_Delete)
        m_window.Commands().Run(QStringLiteral("mnuStdEditDelete"));
}

bool Explorer::mayDrag() const
{
    const ExplorerItem *node = SelectedNode();
    if (!node || !node->parent())
        return false;
    const auto *parent = static_cast<const ExplorerItem *>(node->parent());
    return MayDragNode(BareClassOf(node->Object().get()), SplitNodeKey(parent->Key()).Key,
                       m_window.ChartView());
}

// The right button acts on the selected node, not on the node under the pointer.
void Explorer::mouseDown(Qt::MouseButton button, const QPoint &globalPosition)
{
    const ExplorerItem *node = SelectedNode();
    if (!node)
        return;
    m_dragArmed = button == Qt::LeftButton && mayDrag();
    if (button == Qt::RightButton) {
        m_window.SetCurrentObject(NodeObject(node));
        m_window.Menus().Popup(QStringLiteral("mnuExplorerPopup"), globalPosition);
    }
}

void Explorer::popupFromKeyboard()
{
    const ExplorerItem *node = SelectedNode();
    if (!node)
        return;
    const QRect place = m_tree.visualItemRect(node);
    mouseDown(Qt::RightButton, m_tree.viewport()->mapToGlobal(place.bottomLeft()));
}

// The dragged object goes to the chart, which hands it on to the diagram where it fits.
void Explorer::startDrag()
{
    m_dragArmed = false;
    const ExplorerItem *node = SelectedNode();
    if (!node || !node->parent())
        return;
    m_window.chart().SetDragObject(node->Object().get());
    auto *drag = new QDrag(&m_tree);
    auto *data = new QMimeData;
    data->setData(DragMimeType, node->Key().toUtf8());
    drag->setMimeData(data);
    drag->setPixmap(node->icon(0).pixmap(m_tree.iconSize()));
    drag->exec(Qt::CopyAction);
}

bool Explorer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == &m_tree) {
            const auto *press = static_cast<QKeyEvent *>(event);
            const int key = press->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete) {
                keyDown(key);
                return true;
            }
            // The menu key and Shift+F10 open the popup under the selected node, as the
            // right button does at the pointer.
            if (IsPopupMenuKey(key, press->modifiers())) {
                popupFromKeyboard();
                return true;
            }
        }
        break;
    case QEvent::MouseButtonPress: {
        if (watched != m_tree.viewport())
            break;
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            mouseDown(Qt::RightButton, mouse->globalPosition().toPoint());
            return true;
        }
        m_pressPosition = mouse->position().toPoint();
        // The press selects the node under the pointer first; the drag decision follows.
        QTimer::singleShot(0, this, [this] { mouseDown(Qt::LeftButton, {}); });
        break;
    }
    case QEvent::MouseMove: {
        if (watched != m_tree.viewport() || !m_dragArmed)
            break;
        auto *mouse = static_cast<QMouseEvent *>(event);
        if ((mouse->buttons() & Qt::LeftButton) &&
            (mouse->position().toPoint() - m_pressPosition).manhattanLength() >=
                QApplication::startDragDistance()) {
            startDrag();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == m_tree.viewport())
            m_dragArmed = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace korvale
