#include "platform/DialogService.h"
#include "platform/VB.h"
#include "workflow/control/DiagramCanvas.h"
#include "workflow/control/Plexaran.h"
#include "workflow/control/ctlFocusFrame.h"
#include "workflow/model/Arc.h"
#include "workflow/model/CanvasRange.h"
#include "workflow/model/Context.h"
#include "workflow/model/Elbow.h"
#include "workflow/model/Notation.h"
#include "workflow/model/PLXRGlobal.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/Workflow.h"

#include <QScrollBar>
#include <QTreeWidget>

// Attaching a workflow: its objects' canvas elements, drawing, clearing, the scroll range and
// the roles trees.
namespace plxr {

namespace {

// The canvas paints nothing while a workflow's elements are made; it paints once after.
class PaintingHeld
{
public:
    explicit PaintingHeld(QWidget &canvas) : m_canvas(canvas) { m_canvas.setUpdatesEnabled(false); }
    ~PaintingHeld() { m_canvas.setUpdatesEnabled(true); }
    PaintingHeld(const PaintingHeld &) = delete;
    PaintingHeld &operator=(const PaintingHeld &) = delete;

private:
    QWidget &m_canvas;
};

// The wait pointer while it lives.
class WaitPointer
{
public:
    WaitPointer() { korvale::Dialogs().SetWaitCursor(true); }
    ~WaitPointer() { korvale::Dialogs().SetWaitCursor(false); }
    WaitPointer(const WaitPointer &) = delete;
    WaitPointer &operator=(const WaitPointer &) = delete;
};

void showPicture(CanvasImage &image, const PictureList *list, const QString &key)
{
    try {
        ShowPicture(image, list, key);
    } catch (const korvale::Error &) {
        // The element keeps its template's picture.
    }
}

// The smallest left and top and the largest right and bottom of the node pictures, connectors
// and labels, templates included, each starting from 0.
struct Extent
{
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

Extent extentOf(const DiagramCanvas &canvas)
{
    Extent extent;
    for (const ElementArray *array : {&canvas.ctlImage, &canvas.ctlLabel})
        for (const auto &[index, element] : array->Elements()) {
            const QRectF box = element->Bounds();
            extent.Left = std::min(extent.Left, box.left());
            extent.Top = std::min(extent.Top, box.top());
            extent.Right = std::max(extent.Right, box.left() + box.width());
            extent.Bottom = std::max(extent.Bottom, box.top() + box.height());
        }
    return extent;
}

} // namespace

void Plexaran::SetWorkflow(std::shared_ptr<plxr::Workflow> pWorkflow)
{
    if (pWorkflow)
        CheckCanvasRange(*pWorkflow);
    m_focusFrame->SetSelectedControl(nullptr);
    const PaintingHeld held(*m_canvas);
    if (m_workflow) {
        disconnect(m_workflow.get(), &plxr::Workflow::TokenAdded, this, &Plexaran::TokenAdded);
        // Clear lets go of the current element and the selection first.
        Clear();
    }
    m_workflow = std::move(pWorkflow);
    m_context->CurrentWorkflow = m_workflow.get();
    if (!m_workflow) {
        m_canvas->SetBackColor(0xC0C0C0);
        return;
    }
    connect(m_workflow.get(), &plxr::Workflow::TokenAdded, this, &Plexaran::TokenAdded);
    m_canvas->SetBackColor(m_backColor);
    loadWorkflowControls();
    for (const auto &entry : m_workflow->Transitions)
        if (entry.value->Roles)
            LoadRolesImage(entry.value.get());
    // Its objects were made visible and drawn with their elements.
    m_workflow->Loaded = true;
    m_workflow->SetDirty(false);
}

void Plexaran::loadWorkflowControls()
{
    {
        const WaitPointer wait;
        SetRefreshOn(false);
        for (const auto &entry : m_workflow->Transitions)
            loadTransitionControls(*entry.value);
        for (const auto &entry : m_workflow->Places)
            loadPlaceControls(*entry.value);
        for (const auto &entry : m_workflow->Arcs)
            loadArcControls(*entry.value);
        for (const auto &entry : m_workflow->Notations)
            loadNotationControl(*entry.value);
        m_hscroll->setMinimum(0);
        m_vscroll->setMinimum(0);
        m_workflow->SetVisible(true);
    }
    SetRefreshOn(true);
    m_runStyle = m_workflow->RunStyle;
    SetLockControls(m_workflow->LockControls);
    fitScrollRange();
}

void Plexaran::showNodePicture(CanvasImage &image, const PictureList *list, QString &disabledKey,
                               QString &enabledKey, const QString &fallback,
                               const QString &enabledFallback)
{
    try {
        ShowPicture(image, list, disabledKey);
    } catch (const korvale::Error &e) {
        if (e.Number != korvale::ErrorNumber::ElementNotFound)
            return;
        // A picture the list lacks: the node takes the library's own.
        disabledKey = fallback;
        enabledKey = enabledFallback;
        showPicture(image, list, fallback);
    }
}

void Plexaran::loadTransitionControls(Transition &transition)
{
    auto image = m_canvas->NewImageControl();
    showNodePicture(*image, ImageList(), transition.DisabledImageKey, transition.EnabledImageKey,
                    QStringLiteral("Transition"), QStringLiteral("TransitionEnabled"));
    image->SetTag(transition.Key);
    transition.Image = std::move(image);

    auto in = m_canvas->NewImageControl();
    showPicture(*in, ImageList(), QStringLiteral("InputLeft"));
    in->SetTag(transition.Key);
    transition.InConnector = std::move(in);
    auto out = m_canvas->NewImageControl();
    showPicture(*out, ImageList(), QStringLiteral("OutputHorizontal"));
    out->SetTag(transition.Key);
    transition.OutConnector = std::move(out);

    auto caption = m_canvas->NewLabelControl();
    caption->SetTag(transition.Key);
    caption->SetCaption(transition.Caption());
    caption->SetAlignment(2);
    transition.CaptionLabel = std::move(caption);
    transition.Image->BringToFront();
}

void Plexaran::loadPlaceControls(Place &place)
{
    const PictureList *pictures = m_context->CurrentImageList;
    auto image = m_canvas->NewImageControl();
    showNodePicture(*image, pictures, place.DisabledImageKey, place.EnabledImageKey,
                    QStringLiteral("Place"), QStringLiteral("PlaceGreen"));
    image->SetTag(place.Key);
    image->SetVisible(true);
    place.Image = std::move(image);

    auto in = m_canvas->NewImageControl();
    showPicture(*in, pictures, QStringLiteral("InputLeft"));
    in->SetTag(place.Key);
    place.InConnector = std::move(in);
    auto out = m_canvas->NewImageControl();
    showPicture(*out, pictures, QStringLiteral("OutputHorizontal"));
    out->SetTag(place.Key);
    place.OutConnector = std::move(out);

    auto caption = m_canvas->NewLabelControl();
    caption->SetTag(place.Key);
    caption->SetCaption(place.Caption());
    caption->SetAlignment(2);
    place.CaptionLabel = std::move(caption);

    auto count = m_canvas->NewCountControl();
    count->SetCaption(QString());
    count->SetAlignment(2);
    count->SetTag(place.Key);
    place.CountLabel = std::move(count);

    AutoSizeLabel(*place.CaptionLabel, *m_context);
    place.Image->BringToFront();
}

void Plexaran::loadArcControls(Arc &arc)
{
    auto guard = m_canvas->NewLabelControl();
    guard->SetTag(arc.Key);
    guard->SetAlignment(2);
    if (!arc.Guard().isEmpty()) {
        guard->SetCaption(QLatin1Char('[') + arc.Guard() + QLatin1Char(']'));
        AutoSizeLabel(*guard, *m_context);
    }
    arc.CaptionLabel = std::move(guard);

    auto weight = m_canvas->NewLabelControl();
    weight->SetTag(arc.Key);
    weight->SetCaption(arc.Weight());
    weight->SetAlignment(2);
    AutoSizeLabel(*weight, *m_context);
    arc.WeightLabel = std::move(weight);

    const auto segments = arc.Vectors();
    if (!segments)
        return;
    std::shared_ptr<Vector> previous;
    for (const auto &entry : *segments) {
        const std::shared_ptr<Vector> &segment = entry.value;
        auto line = m_canvas->NewLineControl();
        line->SetTag(segment->Key);
        line->SetX1(segment->X1());
        line->SetY1(segment->Y1());
        line->SetX2(segment->X2());
        line->SetY2(segment->Y2());
        segment->LineControl = std::move(line);
        if (previous) {
            previous->OutVector = segment;
            segment->InVector = previous;
            auto elbow = std::make_shared<Elbow>(*m_context);
            elbow->InVector = previous;
            elbow->OutVector = segment;
            if (elbow->Handle) {
                elbow->SetTop(float(double(previous->Y2()) - elbow->Handle->Height() / 2.0));
                elbow->SetLeft(float(double(previous->X2()) - elbow->Handle->Width() / 2.0));
                elbow->Handle->BringToFront();
            }
            m_workflow->Elbows.Add(elbow, elbow->Key);
        }
        previous = segment;
    }
}

void Plexaran::loadNotationControl(Notation &note)
{
    auto label = m_canvas->NewLabelControl();
    label->SetTag(note.Key);
    note.TextControl = std::move(label);
    note.SetVisible(true);
    note.Draw();
}

void Plexaran::Refresh()
{
    if (!m_workflow || UseMode() == plxRun || !m_refreshOn)
        return;
    try {
        for (const auto &entry : m_workflow->Places)
            if (entry.value->Visible())
                entry.value->Draw();
        for (const auto &entry : m_workflow->Transitions)
            entry.value->Draw();
        for (const auto &entry : m_workflow->Arcs)
            entry.value->Draw();
        for (const auto &entry : m_workflow->Notations)
            entry.value->Draw();
    } catch (const korvale::Error &e) {
        ShowMessage(e.Description);
        return;
    }
    m_focusFrame->FrameControl();
}

void Plexaran::Clear()
{
    if (!m_workflow)
        return;
    SetCurrentControl(nullptr);
    SetSelection(nullptr);
    for (const auto &entry : m_workflow->Places) {
        Place &place = *entry.value;
        place.Image.reset();
        place.InConnector.reset();
        place.OutConnector.reset();
        place.CaptionLabel.reset();
        place.CountLabel.reset();
    }
    for (const auto &entry : m_workflow->Transitions) {
        Transition &transition = *entry.value;
        transition.Image.reset();
        transition.InConnector.reset();
        transition.OutConnector.reset();
        transition.CaptionLabel.reset();
        transition.RolesImage.reset();
        transition.RolesList.reset();
    }
    // Bend points exist only on the canvas: the next attach makes them anew from the
    // segments, so they go with their handles rather than stay twice.
    for (const auto &entry : m_workflow->Elbows)
        entry.value->Handle.reset();
    m_workflow->Elbows.Clear();
    for (const auto &entry : m_workflow->Arcs) {
        entry.value->CaptionLabel.reset();
        entry.value->WeightLabel.reset();
    }
    for (const auto &entry : m_workflow->Vectors)
        entry.value->LineControl.reset();
    for (const auto &entry : m_workflow->Notations)
        entry.value->TextControl.reset();
}

void Plexaran::fitScrollRange()
{
    const Extent extent = extentOf(*m_canvas);
    const double shiftX = extent.Left < 0 ? -extent.Left : 0;
    const double shiftY = extent.Top < 0 ? -extent.Top : 0;
    // Nothing lies left of or above the origin: every node and note moves right and down by
    // as much as the farthest one lies beyond it. Segments and bend points stay.
    const bool moved = shiftX != 0 || shiftY != 0;
    if (moved) {
        const auto moveNode = [shiftX, shiftY](Node &node) {
            node.SetLeft(float(double(node.Left()) + shiftX));
            node.SetTop(float(double(node.Top()) + shiftY));
        };
        for (const auto &entry : m_workflow->Transitions)
            moveNode(*entry.value);
        for (const auto &entry : m_workflow->Places)
            moveNode(*entry.value);
        for (const auto &entry : m_workflow->Notations) {
            Notation &note = *entry.value;
            note.SetLeft(korvale::vb::CLng(note.Left() + shiftX));
            note.SetTop(korvale::vb::CLng(note.Top() + shiftY));
        }
    }
    if (shiftX + extent.Right > m_hscroll->maximum())
        m_hscroll->setMaximum(korvale::vb::CLng(shiftX + extent.Right));
    if (extent.Bottom + shiftY > m_vscroll->maximum())
        m_vscroll->setMaximum(korvale::vb::CLng(extent.Bottom + shiftY));
    // Every object was drawn when it was made visible: only a move needs drawing again.
    if (moved)
        Refresh();
}

void Plexaran::ExtendScrollMinimum()
{
    const Extent extent = extentOf(*m_canvas);
    if (extent.Left < m_hscroll->minimum())
        m_hscroll->setMinimum(korvale::vb::CLng(extent.Left));
    if (extent.Top < m_vscroll->minimum())
        m_vscroll->setMinimum(korvale::vb::CLng(extent.Top));
}

void Plexaran::LoadRolesImage(Transition *pobjTransition)
{
    if (!pobjTransition)
        throw ObjectNotSetError();
    auto expander = m_canvas->NewRolesImage();
    showPicture(*expander, ImageList(), QStringLiteral("Expand"));
    expander->SetTag(pobjTransition->Key);
    expander->SetVisible(true);
    pobjTransition->RolesImage = std::move(expander);
    pobjTransition->Draw();
}

void Plexaran::RefreshContents(Transition *pTransition)
{
    auto *list = pTransition ? dynamic_cast<TreeElement *>(pTransition->RolesList.get()) : nullptr;
    QTreeWidget *tree = list ? list->Tree() : nullptr;
    if (!tree)
        return;
    tree->clear();
    const RoleCollection noRoles;
    for (const auto &entry : pTransition->Roles ? *pTransition->Roles : noRoles) {
        const QObject *role = entry.value.get();
        auto *node = new QTreeWidgetItem(tree, {role->property("Caption").toString()});
        node->setData(0, Qt::UserRole, role->property("Key"));
        // A role whose picture the list lacks shows without one.
        const QString imageKey = role->property("ImageKey").toString();
        if (RolesImageList && RolesImageList->Contains(imageKey))
            node->setIcon(0, RolesImageList->Item(imageKey).Icon);
    }
    list->FitToNodes();
}

} // namespace plxr
