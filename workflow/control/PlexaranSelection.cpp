/*
 * Keeps the current element, the selection and the use mode, and carries edits made through the
 * selection frame back to the model. An element's tag is a key that GetPLXRObject turns into the
 * workflow object, which is how the label, resize and delete handlers find what to change.
 * SetCurrentControl adds to m_selection without emptying it, so a caller that wants one object
 * selected calls SetSelection with null first. The mode lives in m_context, and outside design
 * mode SetCurrentControl stops for an element once Selected has been emitted.
 */
#include "platform/VB.h"
#include "workflow/control/DiagramCanvas.h"
#include "workflow/control/DiagramMenus.h"
#include "workflow/control/Plexaran.h"
#include "workflow/control/ctlFocusFrame.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Notation.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/Workflow.h"

// The current element, the selection and the use mode; what the selection frame asks of the
// diagram.
namespace plxr {

namespace {

const QString InsertArcItem = QStringLiteral("mnuInsertArc");
const QString InsertElbowItem = QStringLiteral("mnuInsertElbow");
const QString RemoveElbowItem = QStringLiteral("mnuRemoveElbow");

// Throws for a null object, for one that is not a Vector and for a Vector without an arc, so
// SetCurrentControl can call it inside a step without testing first.
Arc &arcOf(const std::shared_ptr<Object> &object)
{
    const auto segment = std::dynamic_pointer_cast<Vector>(object);
    if (!segment || !segment->Arc)
        throw ObjectNotSetError();
    return *segment->Arc;
}

} // namespace

// The start of the key picks the collection, and the whole key is then looked up there: "Place3"
// is sought in Places as "Place3". A key with none of these beginnings gives null, even without a
// workflow; a recognised one throws when no workflow is attached.
std::shared_ptr<Object> Plexaran::GetPLXRObject(const QString &pstrObjectKey) const
{
    const auto lookUp = [this](const auto &collection, const QString &key) {
        if (!m_workflow)
            throw ObjectNotSetError();
        return std::shared_ptr<Object>((m_workflow.get()->*collection).Item(key));
    };
    std::shared_ptr<Object> found;
    const QString &key = pstrObjectKey;
    if (key.startsWith(QLatin1String("Transition")))
        found = lookUp(&plxr::Workflow::Transitions, key);
    if (key.startsWith(QLatin1String("Place")))
        found = lookUp(&plxr::Workflow::Places, key);
    if (key.startsWith(QLatin1String("Arc")))
        found = lookUp(&plxr::Workflow::Arcs, key);
    if (key.startsWith(QLatin1String("Vector")))
        found = lookUp(&plxr::Workflow::Vectors, key);
    if (key.startsWith(QLatin1String("Notation")))
        found = lookUp(&plxr::Workflow::Notations, key);
    return found;
}

// A collection replaces the selection and has its objects marked, but marks left by the previous
// selection stay, so clear with null first, as canvasPress does before a band. Null unmarks
// everything in the four collections below. Without a workflow the call changes nothing.
void Plexaran::SetSelection(ObjectCollectionPtr pcolSelection)
{
    if (!m_workflow)
        return;
    if (pcolSelection) {
        for (const auto &entry : *pcolSelection)
            if (entry.value)
                MarkSelected(*entry.value, true);
        m_selection = std::move(pcolSelection);
        return;
    }
    for (const auto &entry : m_workflow->Places)
        entry.value->SetSelected(false);
    for (const auto &entry : m_workflow->Transitions)
        entry.value->SetSelected(false);
    for (const auto &entry : m_workflow->Arcs)
        entry.value->SetSelected(false);
    for (const auto &entry : m_workflow->Notations)
        entry.value->SetSelected(false);
    // A new collection is made instead of emptying the old one, so a holder of the old pointer
    // keeps its contents.
    m_selection = std::make_shared<ObjectCollection>();
}

void Plexaran::SetCurrentControl(DiagramElement *pctlCurrentControl)
{
    // Once an element was current, a step that fails is passed over and the next one runs.
    const bool tolerant = m_currentControl != nullptr;
    // Whether errors are tolerated is fixed before m_currentControl changes below. With no
    // previous element an error leaves SetCurrentControl and reaches the caller.
    const auto step = [tolerant](const auto &action) {
        if (!tolerant)
            return action();
        try {
            action();
        } catch (const korvale::Error &) {
        }
    };
    if (DiagramElement *previous = m_currentControl) {
        step([&] {
            // A visible arc segment gives up its focus before another element takes over. Index 0
            // is the rubber line, which belongs to no arc.
            if (previous->ArrayName() == QLatin1String("ctlLine") && previous->Visible() &&
                previous->Index() > 0)
                arcOf(GetPLXRObject(previous->Tag())).RemoveFocus();
        });
        m_menus->SetRuleEnabled(QStringLiteral("mnuAddNotation"), false);
    } else {
        m_menus->SetRuleEnabled(QStringLiteral("mnuAddNotation"), true);
    }

    DiagramElement *const control = pctlCurrentControl;
    if (!control) {
        m_menus->SetRuleEnabled(InsertArcItem, false);
        m_focusFrame->SetSelectedControl(nullptr);
        m_currentControl = nullptr;
        return;
    }
    m_currentControl = control;
    std::shared_ptr<Object> object;
    step([&] { object = GetPLXRObject(control->Tag()); });
    step([&] {
        // The mark and the membership are separate state, so an unmarked object may already be in
        // m_selection. The key test keeps it from being added twice.
        if (object && !IsSelected(*object)) {
            const QString key = KeyOf(*object);
            if (!m_selection->Contains(key))
                m_selection->Add(object, key);
            MarkSelected(*object, true);
        }
    });
    // Goes out in every use mode, and with null when the lookup failed or the key was not
    // recognised. m_currentControl is already set, so a receiver sees the new element as current.
    emit Selected(object.get());

    if (UseMode() != plxDesign)
        return;
    if (control->ArrayName() == QLatin1String("ctlLine")) {
        m_focusFrame->hide();
        m_menus->SetRuleEnabled(InsertArcItem, false);
        // The rubber line cannot stay current, so the assignment made above is taken back.
        if (control->Index() == 0) {
            m_currentControl = nullptr;
            return;
        }
        step([&] { arcOf(object).Setfocus(); });
        m_menus->SetRuleEnabled(InsertElbowItem, true);
        // A bend point can be removed only from an arc that has one, so the rule follows the arc's
        // Elbows.
        step([&] { m_menus->SetRuleEnabled(RemoveElbowItem, !arcOf(object).Elbows().IsEmpty()); });
        return;
    }
    m_menus->SetRuleEnabled(InsertElbowItem, false);
    m_menus->SetRuleEnabled(RemoveElbowItem, false);
    m_menus->SetRuleEnabled(InsertArcItem, true);
    if (control->ArrayName() == QLatin1String("ctlLabel"))
        m_focusFrame->SetSelectedControl(control);
}

qint32 Plexaran::UseMode() const
{
    return m_context->CurrentUseMode;
}

void Plexaran::SetUseMode(qint32 pUseMode)
{
    const qint32 previous = m_context->CurrentUseMode;
    // Stored before the places are touched, because setting their token counts below has to happen
    // under the new mode to show them.
    m_context->CurrentUseMode = pUseMode;
    if (m_workflow) {
        // Places are not drawn in run mode: leaving it, each shows the tokens it holds now.
        if (previous == plxRun && pUseMode != plxRun)
            for (const auto &entry : m_workflow->Places)
                entry.value->SetTokenCount(entry.value->TokenCount());
        if (pUseMode != plxDesign) {
            m_focusFrame->hide();
        } else {
            // Runs after the token counts were set, so a change from run to design mode still ends
            // with the count labels hidden.
            for (const auto &entry : m_workflow->Places)
                if (entry.value->CountLabel)
                    entry.value->CountLabel->SetVisible(false);
        }
    }
    emit UseModeChange(pUseMode);
}

// No value means that there is no text to edit: the element is not a CanvasLabel, or its lookup
// threw. An empty string is a valid text and differs from that.
std::optional<QString> Plexaran::labelText(DiagramElement &label) const
{
    const auto *text = dynamic_cast<const CanvasLabel *>(&label);
    if (!text)
        return std::nullopt;
    std::shared_ptr<Object> object;
    try {
        object = GetPLXRObject(label.Tag());
    } catch (const korvale::Error &) {
        return std::nullopt;
    }
    // An arc's labels show its guard in brackets and its weight: those are what is edited.
    if (const auto *arc = dynamic_cast<const Arc *>(object.get()))
        return arc->WeightLabel.get() == text ? arc->Weight() : arc->Guard();
    return text->Caption();
}

// The counterpart of labelText: an arc takes the text as weight or guard depending on which label
// was edited, a node or notation as its caption. An empty text is accepted, which deleteFramed
// uses to blank a label.
void Plexaran::acceptLabelText(DiagramElement &label, const QString &text)
{
    std::shared_ptr<Object> object;
    try {
        object = GetPLXRObject(label.Tag());
    } catch (const korvale::Error &) {
        return;
    }
    const auto *shown = dynamic_cast<const CanvasLabel *>(&label);
    if (auto *arc = dynamic_cast<Arc *>(object.get())) {
        if (shown && arc->WeightLabel.get() == shown) {
            arc->SetWeight(text);
            arc->SetDirty(true);
        } else {
            arc->SetGuard(text);
        }
        arc->Draw();
    } else if (auto *node = dynamic_cast<Node *>(object.get())) {
        node->SetCaption(text);
        node->Draw();
    } else if (auto *note = dynamic_cast<Notation *>(object.get())) {
        note->Caption = text;
        note->SetDirty(true);
        note->Draw();
    } else {
        return;
    }
    // An object was found, and GetPLXRObject finds one only with a workflow attached, so
    // m_workflow is not null here.
    m_workflow->SetDirty(true);
}

void Plexaran::deleteFramed(DiagramElement &element)
{
    // Deleting a framed label clears its text and leaves the node, arc or notation in place.
    if (element.ArrayName() == QLatin1String("ctlLabel"))
        return acceptLabelText(element, QString());
    if (element.ArrayName() != QLatin1String("ctlImage"))
        return;
    // A node picture or connector: its node goes, and leaves the selection too.
    const std::shared_ptr<Object> object = objectOf(element);
    if (!object)
        return;
    // The key is taken before the deletion, since it is needed afterwards to clean up m_selection.
    // If DeleteObject throws, the message is shown and the selection keeps the object.
    const QString key = KeyOf(*object);
    try {
        DeleteObject(object);
    } catch (const korvale::Error &e) {
        ShowMessage(e.Description);
        return;
    }
    if (m_selection->Contains(key))
        m_selection->Remove(key);
}

// The height comes first, then the width. Only a framed label passes its size on, and the object
// behind its tag decides where it goes; an arc keeps separate sizes for its weight label and its
// caption.
void Plexaran::frameResized(float height, float width)
{
    DiagramElement *framed = m_focusFrame->SelectedControl();
    if (!framed || framed->ArrayName() != QLatin1String("ctlLabel"))
        return;
    std::shared_ptr<Object> object;
    try {
        object = GetPLXRObject(framed->Tag());
    } catch (const korvale::Error &) {
        return;
    }
    const auto *shown = dynamic_cast<const CanvasLabel *>(framed);
    if (auto *note = dynamic_cast<Notation *>(object.get())) {
        note->SetHeight(korvale::vb::CLng(height));
        note->SetWidth(korvale::vb::CLng(width));
        note->SetDirty(true);
    } else if (auto *arc = dynamic_cast<Arc *>(object.get())) {
        if (arc->WeightLabel.get() == shown) {
            arc->SetWeightHeight(height);
            arc->SetWeightWidth(width);
        } else {
            arc->SetCaptionHeight(height);
            arc->SetCaptionWidth(width);
        }
        arc->SetDirty(true);
    } else if (auto *node = dynamic_cast<Node *>(object.get())) {
        node->CaptionHeight = height;
        node->CaptionWidth = width;
        node->SetDirty(true);
    } else {
        return;
    }
    m_workflow->SetDirty(true);
}

} // namespace plxr
