#include "workflow/model/FiringQueue.h"

#include "workflow/model/Plexaran.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

namespace plxr {

void FiringQueue::Hold::letGo()
{
    // Let go after the queue is done with: the objects may take the queue with them. The
    // workflow goes first, then the transition.
    Frame &frame = m_queue.m_frames.back();
    const std::shared_ptr<Transition> transition = std::move(frame.heldTransition);
    const std::shared_ptr<Workflow> workflow = std::move(frame.heldWorkflow);
    m_queue.m_frames.pop_back();
    m_queue.m_held = std::min(m_queue.m_held, m_queue.m_frames.size());
}

void FiringQueue::HoldFiring()
{
    for (; m_held < m_frames.size(); ++m_held) {
        Frame &frame = m_frames[m_held];
        if (frame.transition)
            frame.heldTransition = frame.transition->weak_from_this().lock();
        if (frame.workflow)
            frame.heldWorkflow = frame.workflow->weak_from_this().lock();
    }
}

void FiringQueue::ShowMessage(const QString &text)
{
    HoldFiring();
    plxr::ShowMessage(text);
}

void FiringQueue::FireAutomatic(Transition *transition)
{
    submit(Request{transition, nullptr});
}

void FiringQueue::FireNext(const std::shared_ptr<Workflow> &workflow)
{
    submit(Request{nullptr, workflow});
}

void FiringQueue::submit(Request request)
{
    beginActionIfIdle();
    if (m_stopped)
        return;
    m_pending.push_back(std::move(request));
    if (!m_running)
        run();
}

void FiringQueue::run()
{
    // Whatever way the loop ends, nothing it left over runs later in another action.
    struct Done
    {
        FiringQueue &queue;
        ~Done()
        {
            queue.m_running = false;
            queue.m_pending.clear();
            queue.m_next = 0;
        }
    } done{*this};
    m_running = true;
    while (m_next < m_pending.size()) {
        const Request request = std::move(m_pending[m_next++]);
        Transition *transition = request.transition;
        // An automatic firing whose transition went or was disabled meanwhile, or a FireNext with
        // nothing left to fire, has nothing to do.
        if (request.workflow ? request.workflow->FiringStack.IsEmpty()
                             : !transition || !transition->Enabled())
            continue;
        if (m_count >= Limit) {
            m_stopped = true;
            ShowMessage(QStringLiteral("Firing stopped after %1 firings in a row: the workflow may "
                                       "hold a cycle of automatic transitions.")
                            .arg(Limit));
            return;
        }
        ++m_count;
        if (request.workflow)
            request.workflow->FireNext();
        else
            transition->Fire();
    }
}

} // namespace plxr
