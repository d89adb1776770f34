#include "core/PropertiesForm.h"
#include "workflow/control/DiagramCanvas.h"
#include "workflow/control/DiagramMenus.h"
#include "workflow/control/Plexaran.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/Workflow.h"

// The Design popup's commands, the property command, the keys and drops.
namespace plxr {

namespace {

// The diagram's own property list as a sheet the property dialog edits.
class DiagramSheet final : public korvale::PropertySheet
{
public:
    explicit DiagramSheet(Plexaran &diagram) : m_diagram(diagram) {}

    korvale::PropertyItems GetProperties() override
    {
        const korvale::PropertyItemsPtr items = m_diagram.GetProperties();
        return items ? *items : korvale::PropertyItems();
    }
    QVariant SetProperty(const QString &name, const QVariant &value) override
    {
        return m_diagram.SetProperty(name, value);
    }
    bool Dirty() const override { return m_diagram.Dirty(); }
    void SetDirty(bool dirty) override { m_diagram.SetDirty(dirty); }

private:
    Plexaran &m_diagram;
};

} // namespace

void Plexaran::bindCommands()
{
    const auto bind = [this](const char *item, std::function<void()> command) {
        m_menus->Bind(QString::fromLatin1(item), std::move(command));
    };
    // A command that fails says why; the diagram stays as it was.
    const auto guarded = [](std::function<void()> command) {
        return [command = std::move(command)] {
            try {
                command();
            } catch (const korvale::Error &e) {
                ShowMessage(e.Description);
            }
        };
    };
    bind("mnuCopy", [this] { Copy(); });
    bind("mnuPaste", [this] { Paste(); });
    bind("mnuDelete", guarded([this] { Delete(); }));
    bind("mnuSelectAll", [this] { SelectAll(); });
    bind("mnuInsertArc", guarded([this] { StartArcInsert(); }));
    bind("mnuInsertPlace", [this] { InsertPlace(); });
    bind("mnuInsertTransition", [this] { InsertTransition(); });
    bind("mnuInsertElbow", guarded([this] { InsertElbow(); }));
    bind("mnuRemoveElbow", guarded([this] { RemoveElbow(); }));
    bind("mnuAddNotation", [this] { AddNotation(); });
    bind("mnuFormatAlignHorizontal", [this] { AlignSelection(QStringLiteral("Horizontal")); });
    bind("mnuFormatAlignVertical", [this] { AlignSelection(QStringLiteral("Vertical")); });
    bind("mnuProperties", guarded([this] { ShowObjectProperties(); }));
    bind("mnuRoleDelete", [this] { deleteRole(); });
}

korvale::PropertySheetPtr Plexaran::PropertySubject()
{
    if (!m_currentControl)
        return std::make_shared<DiagramSheet>(*this);
    std::shared_ptr<Object> object = GetPLXRObject(m_currentControl->Tag());
    if (const auto segment = std::dynamic_pointer_cast<Vector>(object)) {
        object.reset();
        if (segment->Arc && m_workflow->Arcs.Contains(segment->Arc->Key))
            object = m_workflow->Arcs.Item(segment->Arc->Key);
    }
    return std::dynamic_pointer_cast<korvale::PropertySheet>(object);
}

void Plexaran::ShowObjectProperties()
{
    if (!m_propertyPopupEnabled)
        return;
    korvale::PropertiesForm *form = korvale::PropertiesForm::Instance();
    form->SetSubject(PropertySubject());
    form->exec();
}

void Plexaran::KeyDown(int KeyCode, int Shift)
{
    constexpr int Delete = 46, Escape = 27, Left = 37, Up = 38, Right = 39, Down = 40;
    const float step = Shift == 1 ? 15 : 75;
    if (m_arcDrawing) {
        if (KeyCode != Delete && KeyCode != Escape)
            return;
        endArcDrawing();
        if (!m_currentControl)
            return;
        try {
            auto *node = dynamic_cast<Node *>(GetPLXRObject(m_currentControl->Tag()).get());
            if (node && node->OutArcs.IsEmpty() && node->OutConnector)
                node->OutConnector->SetVisible(false);
        } catch (const korvale::Error &) {
        }
        return;
    }
    switch (KeyCode) {
    case Delete:
        this->Delete();
        [[fallthrough]];
    case Escape:
        SetCurrentControl(nullptr);
        SetSelection(nullptr);
        return;
    default:
        break;
    }
    const float dx = KeyCode == Left ? -step : KeyCode == Right ? step : 0;
    const float dy = KeyCode == Up ? -step : KeyCode == Down ? step : 0;
    if (dx == 0 && dy == 0)
        return;
    moveSelection(dx, dy);
    m_canvas->SetMultiSelect(m_canvas->MultiSelect().translated(dx, dy));
    // Moved nodes are a change of the workflow, as when they are dragged.
    if (m_workflow && !m_selection->IsEmpty())
        m_workflow->SetDirty(true);
}

QRectF Plexaran::MultiSelect() const
{
    return m_canvas->MultiSelect();
}

bool Plexaran::MultiSelectVisible() const
{
    return m_canvas->MultiSelectVisible();
}

void Plexaran::dropped(DiagramElement *element, int button, int shift, float x, float y)
{
    if (!element) {
        if (!m_dragObject)
            return;
        emit ObjectDragDrop(m_dragObject, button, shift, x, y);
        SetSelection(nullptr);
        return;
    }
    if (element->Index() == 0)
        return;
    if (element->ArrayName() == QLatin1String("tvwContents"))
        return rolesDropped(*element);
    const std::shared_ptr<Object> object = objectOf(*element);
    auto *transition = dynamic_cast<Transition *>(object.get());
    if (!transition)
        return;
    if (!transition->RolesList)
        LoadRolesImage(transition);
    emit ObjectDropped(transition, m_dragObject);
}

} // namespace plxr
