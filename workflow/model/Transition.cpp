/*
 * Keeps a transition's enabled state, its entry in the workflow's firing stack and its picture in
 * step, and turns the finished cases of an embedded workflow into output tokens. A change of state
 * goes through SetEnabled, which stores it, redraws, and then queues or unqueues the transition.
 * setSubflow makes the signal connection through which subflowCaseFinished later runs.
 */
#include "workflow/model/Transition.h"

#include "core/Global.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Diagram.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Token.h"
#include "workflow/model/Workflow.h"

namespace plxr {

Transition::Transition(std::shared_ptr<Context> context)
    : Node(std::move(context), QStringLiteral("TransitionEnabled"), QStringLiteral("Transition"))
{
}

// A transition that goes leaves its workflow's firing stack, which does not own it.
Transition::~Transition()
{
    // PositionOf counts from 1 here: 0 means not queued, so nothing is removed.
    if (plxr::Workflow *workflow = Workflow)
        if (const int queued = workflow->FiringStack.PositionOf(this))
            workflow->FiringStack.Remove(queued);
}

void Transition::SetEnabled(bool enabled)
{
    // Stored before drawing, since Draw picks the picture by this flag.
    m_enabled = enabled;
    if (m_visible)
        Draw();
    TransitionQueue &queue = workflow().FiringStack;
    const int queued = queue.PositionOf(this);
    if (!enabled) {
        if (queued)
            queue.Remove(queued);
        return;
    }
    if (!queued)
        queue.AddUnique(this);
    // Comes after queueing, so the transition is already on the stack when its automatic firing is
    // asked for.
    if (m_triggerType == plxAutomatic)
        m_context->Firings().FireAutomatic(this);
}

void Transition::EnableAnew()
{
    // Without input arcs the result is false, and inputsQualify is not asked.
    const bool enabled =
        !InArcs.IsEmpty() && Place::inputsQualify(*this, m_context->CaseTracking());
    if (enabled != m_enabled)
        SetEnabled(enabled);
}

plxr::Workflow &Transition::workflow() const
{
    return Require(Workflow);
}

void Transition::PullTrigger()
{
    Fire();
}

void Transition::Draw()
{
    if (!m_visible)
        return;
    const Diagram *diagram = m_context->CurrentDiagram;
    showPicture(Image.get(), diagram ? diagram->ImageList() : nullptr,
                m_enabled ? EnabledImageKey : DisabledImageKey);
    drawPicturePosition();
    drawCaption();
    drawConnectors(false);
    drawArcs();
    drawRoles();
}

// The expander sits inside the node picture at its lower left corner, the tree hangs under it.
void Transition::drawRoles()
{
    if (!Image)
        return;
    if (RolesImage) {
        RolesImage->SetLeft(Image->Left());
        // Lines up the bottom edges: with the picture at top 100 and height 480, an expander 180
        // high gets top 400 and ends at 580, where the tree begins.
        RolesImage->SetTop(Image->Top() + Image->Height() - RolesImage->Height());
        RolesImage->BringToFront();
    }
    if (RolesList) {
        RolesList->SetLeft(m_left);
        RolesList->SetTop(Image->Top() + Image->Height());
        RolesList->BringToFront();
    }
}

void Transition::SetName(const QString &name)
{
    if (Workflow) {
        if (name.isEmpty()) {
            m_name = korvale::NewUniqueName(Workflow->Transitions, QStringLiteral("Transition"));
            m_dirty = true;
            return;
        }
        if (!nameIsFree(Workflow->Transitions, name)) {
            ShowMessage(QStringLiteral(
                "There is already another transition on this workflow with that name."));
            return;
        }
    }
    m_name = name;
    m_dirty = true;
}

void Transition::SetVisible(bool visible)
{
    m_visible = visible;
    showElements(visible);
}

void Transition::setSubflow(const std::shared_ptr<plxr::Workflow> &subflow)
{
    // Connecting the same workflow twice would run subflowCaseFinished twice for each finished
    // case and double the output tokens.
    if (m_subflow == subflow)
        return;
    // The former sub-workflow's later cases must no longer produce output here.
    if (m_subflow)
        disconnect(m_subflow.get(), &Workflow::CaseFinished, this, nullptr);
    m_subflow = subflow;
    connect(m_subflow.get(), &Workflow::CaseFinished, this, &Transition::subflowCaseFinished);
}

// A case of the sub-workflow finished: one token per output arc, of the finished token's case,
// with its Tag and its custom properties (the same collection); then the next queued
// transition of this workflow fires.
void Transition::subflowCaseFinished(const TokenRef &finished)
{
    // Runs inside the sub-workflow's signal, so an Error ends here as a message; tokens already
    // placed stay.
    try {
        plxr::Workflow &own = workflow();
        for (const auto &out : OutArcs) {
            plxr::Place *place = out.value->Place;
            const auto token = own.CreateToken(place, this, finished->WorkCase);
            // Filled in before AddToken, so the place receives a complete token.
            token->SetTag(finished->Tag());
            token->SetCustomProperties(finished->CustomProperties());
            place->AddToken(token);
        }
        // Waits until every output place has its token, so the next firing finds them all.
        m_context->Firings().FireNext(own.shared_from_this());
    } catch (const korvale::Error &e) {
        m_context->Firings().ShowMessage(e.Description);
    }
}

} // namespace plxr
