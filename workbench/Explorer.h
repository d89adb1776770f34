#pragma once

#include "workbench/ExplorerModel.h"

#include <QObject>
#include <QPoint>
#include <QTreeWidgetItem>
#include <memory>

class QTreeWidget;

namespace korvale {

class MainWindowHost;

// A node of the explorer tree: its key is the object path, and it holds the object it stands
// for.
class ExplorerItem : public QTreeWidgetItem
{
public:
    explicit ExplorerItem(const ExplorerNode &node);
    // Stands for another node: its key, object and look.
    void Show(const ExplorerNode &node);
    const QString &Key() const { return m_key; }
    // The node's object. A symbol that loads derives the view's data series again, as new
    // objects: a series node stands for the series its key names in the current view.
    std::shared_ptr<QObject> Object() const;

private:
    // Kept beside the item's roles: a look-up by key compares it with every node.
    QString m_key;
    std::shared_ptr<QObject> m_object;
};

// The explorer tree of the main window: the folders of the object collections and their
// objects, built from the registry of object classes (BuildExplorerTree), with the tree's
// clicks, keys, popup and drag start. A click makes the node's object the window's current
// object; a double click or Enter opens it; Delete deletes it; the right button shows the
// popup "Didorovo" for the selected node.
class Explorer : public QObject
{
    Q_OBJECT
public:
    Explorer(MainWindowHost &window, QTreeWidget &tree);

    // Rebuilds every folder and node; the selection is gone afterwards.
    void RefreshTreeView();
    // Brings a follow item's node up to date: text, colour, picture. Other nodes keep theirs.
    void RefreshNode(QTreeWidgetItem *node);
    // Selects the node with that key and scrolls to it; its object becomes the current object,
    // shown in the grid, as after a click. A key of no node changes nothing.
    void SelectTreeViewNode(const QString &key);
    // Gives the node of an object in use bold type, brings it up to date, selects it and
    // scrolls to it; or takes its bold type away. A key of no node changes nothing.
    void MarkNode(const QString &key, bool bold);
    // Highlights the node of the grid's new object without a click, or no node when the object
    // has none (a chart pane, a line, the window) or there is no object.
    void FollowCurrentObject(const QObject *object);
    // Builds the children of one folder again from its collection.
    void RefreshFolder(const QString &folderKey);

    // The node with the key, or nullptr.
    ExplorerItem *Node(const QString &key) const;
    ExplorerItem *SelectedNode() const;
    // Adds a node under a folder (key: the folder's path).
    ExplorerItem *AddNode(const QString &folderKey, const std::shared_ptr<QObject> &object);
    // The key of the folder of the view's data series.
    static QString SeriesFolderKey() { return QStringLiteral("DSCollection.DSCollection"); }
    // Adds the node of the object with that path, with its text and picture; nothing when no
    // folder holds the object.
    ExplorerItem *AddNode(const QString &folderKey, const QString &key, const QString &text,
                          const QString &imageKey);
    void RemoveNode(const QString &key);
    // Gives the node with that key a new text; a key of no node changes nothing.
    void SetNodeText(const QString &key, const QString &text);
    // Sorts a node's children by text, once: nodes added later go to the end.
    void SortChildren(QTreeWidgetItem *node);
    // Collapses the node with that key.
    void Collapse(const QString &key);
    // The key of the node after the selected one under the same parent, else of the one
    // before it; empty when it has neither.
    QString SelectedNodeNeighbour() const;
    void SetBold(QTreeWidgetItem *node, bool bold);
    bool Bold(const QTreeWidgetItem *node) const;

    // The node's object: the collection for a folder.
    std::shared_ptr<QObject> NodeObject(const QTreeWidgetItem *node) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ExplorerMarks marks() const;
    void NodeClick(QTreeWidgetItem *node);
    void selectSeries(const std::shared_ptr<QObject> &object);
    void keyDown(int key);
    void mouseDown(Qt::MouseButton button, const QPoint &globalPosition);
    void popupFromKeyboard();
    bool mayDrag() const;
    void startDrag();
    void applyLook(QTreeWidgetItem *node, const FollowItemLook &look);

    MainWindowHost &m_window;
    QTreeWidget &m_tree;
    bool m_selecting = false;
    bool m_clickHandled = false;
    QPoint m_pressPosition;
    bool m_dragArmed = false;
};

} // namespace korvale
