#include "workflow/model/Transition.h"

#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Diagram.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Token.h"
#include "workflow/model/Workflow.h"

namespace plxr {

Transition::Transition(std::shared_ptr<Context> context)
    : m_context(std::move(context)), m_inputPosition(m_context->DefaultInputPosition),
      m_outputPosition(m_context->DefaultOutputPosition)
{
    if (const Diagram *diagram = m_context->CurrentDiagram) {
        Workflow = diagram->Workflow();
        m_top = diagram->CurrentY();
        m_left = diagram->CurrentX();
    }
}

Transition::~Transition() = default;

void Transition::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    Draw();
    const auto workflow = Workflow.lock();
    if (!workflow)
        throw ObjectNotSetError();
    TransitionQueue &queue = workflow->FiringStack;
    if (enabled) {
        if (!queue.Contains(Key))
            queue.Add(shared_from_this(), Key);
    } else if (queue.Contains(Key)) {
        queue.Remove(Key);
    }
    if (enabled && m_triggerType == plxAutomatic)
        m_context->Firings().FireAutomatic(shared_from_this());
}

void Transition::PullTrigger()
{
    Fire();
}

// Drawing skips what it cannot do: a missing picture list or picture leaves the node as it is.
void Transition::Draw()
{
    if (!m_visible || !Image)
        return;
    const Diagram *diagram = m_context->CurrentDiagram;
    try {
        ShowPicture(*Image, diagram ? diagram->ImageList() : nullptr,
                    m_enabled ? EnabledImageKey : DisabledImageKey);
    } catch (const korvale::Error &) {
    }
}

void Transition::setSubflow(const std::shared_ptr<plxr::Workflow> &subflow)
{
    if (m_subflow == subflow)
        return;
    if (m_subflow)
        disconnect(m_subflow.get(), &Workflow::CaseFinished, this, nullptr);
    m_subflow = subflow;
    connect(m_subflow.get(), &Workflow::CaseFinished, this, &Transition::subflowCaseFinished);
}

// A case of the sub-workflow finished: one token per output arc, of the finished token's case,
// with its Tag and its custom properties (the same collection); then the next queued
// transition of this workflow fires.
void Transition::subflowCaseFinished(const std::shared_ptr<Token> &finished)
{
    try {
        const auto workflow = Workflow.lock();
        if (!workflow)
            throw ObjectNotSetError();
        const auto self = shared_from_this();
        for (const auto &out : OutArcs) {
            const auto place = out.value->Place.lock();
            const auto token = workflow->CreateToken(place, self, finished->WorkCase);
            token->Tag = finished->Tag;
            token->SetCustomProperties(finished->CustomProperties());
            place->AddToken(token);
        }
        m_context->Firings().FireNext(workflow);
    } catch (const korvale::Error &e) {
        ShowMessage(e.Description);
    }
}

} // namespace plxr
