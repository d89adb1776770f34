#include "workflow/control/DiagramCanvas.h"
#include "workflow/control/DiagramMenus.h"
#include "workflow/control/Plexaran.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

#include <QMenu>
#include <QTreeWidget>

// The roles of a transition: its expander, its roles tree, what the tree reports to the host
// and the Role popup.
namespace plxr {

namespace {

// The node selected in a roles tree, or null.
QTreeWidgetItem *selectedNode(const CanvasBox *rolesList)
{
    const auto *element = dynamic_cast<const TreeElement *>(rolesList);
    const QTreeWidget *tree = element ? element->Tree() : nullptr;
    return tree && !tree->selectedItems().isEmpty() ? tree->selectedItems().constFirst() : nullptr;
}

} // namespace

void Plexaran::expanderClick(DiagramElement &expander)
{
    if (!m_workflow || !m_workflow->Transitions.Contains(expander.Tag()))
        return;
    const std::shared_ptr<Transition> transition = m_workflow->Transitions.Item(expander.Tag());
    m_currentObject = transition;
    CanvasImage *picture = transition->RolesImage.get();
    if (transition->RolesList) {
        if (picture && ImageList()->Contains(QStringLiteral("Expand")))
            ShowPicture(*picture, ImageList(), QStringLiteral("Expand"));
        transition->RolesList.reset();
        return;
    }
    auto tree = m_canvas->NewTreeControl();
    tree->SetTag(transition->Key);
    transition->RolesList = std::move(tree);
    if (picture && ImageList()->Contains(QStringLiteral("Collapse")))
        ShowPicture(*picture, ImageList(), QStringLiteral("Collapse"));
    transition->RolesList->SetVisible(true);
    RefreshContents(transition.get());
    transition->Draw();
}

void Plexaran::rolesPress(DiagramElement &tree, int button, float x, float y)
{
    // The tree's transition becomes the current object, as a click on its expander makes it:
    // ContentsClick names the transition whose node was clicked, and the Role popup's Delete
    // deletes a role of the tree it opened on, however many trees are open.
    const std::shared_ptr<Object> object = objectOf(tree);
    if (dynamic_cast<Transition *>(object.get()))
        m_currentObject = object;
    if (button != 2 || !selectedNode(dynamic_cast<const CanvasBox *>(&tree)))
        return;
    const QPointF at = m_canvas->Mapping().ToPixel(tree.Bounds().topLeft() + QPointF(x, y));
    m_menus->mnuRole->popup(m_canvas->mapToGlobal(at.toPoint()));
}

void Plexaran::rolesNodeClick(DiagramElement *, const QString &nodeKey)
{
    emit ContentsClick(dynamic_cast<Transition *>(m_currentObject.get()), nodeKey);
}

void Plexaran::rolesDropped(DiagramElement &tree)
{
    const std::shared_ptr<Object> object = objectOf(tree);
    if (auto *transition = dynamic_cast<Transition *>(object.get()))
        emit ObjectDropped(transition, m_dragObject);
}

void Plexaran::deleteRole()
{
    const auto transition = std::dynamic_pointer_cast<Transition>(m_currentObject);
    const QTreeWidgetItem *node = transition ? selectedNode(transition->RolesList.get()) : nullptr;
    if (!node || !transition->Roles)
        return;
    const QString key = node->data(0, Qt::UserRole).toString();
    if (!transition->Roles->Contains(key))
        return;
    const std::shared_ptr<QObject> role = transition->Roles->Item(key);
    transition->Roles->Remove(key);
    QMetaObject::invokeMethod(role.get(), "Delete");
    RefreshContents(transition.get());
    if (transition->Roles->IsEmpty()) {
        transition->RolesList.reset();
        transition->RolesImage.reset();
        transition->Roles.reset();
    }
}

} // namespace plxr
