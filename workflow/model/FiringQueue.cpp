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
    submit(transition, nullptr);
}

void FiringQueue::FireNext(const std::shared_ptr<Workflow> &workflow)
{
    submit(nullptr, workflow);
}

// The request is made in its place in the queue.
template <typename... Target> void FiringQueue::submit(Target &&...target)
{
    beginActionIfIdle();
    if (m_stopped)
        return;
    m_pending.emplace_back(std::forward<Target>(target)...);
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
    // An automatic firing whose transition went or was disabled meanwhile, or a FireNext with
    // nothing left to fire, has nothing to do. What a firing needs of its request is taken
    // before it runs: the requests it makes may move the queue.
    while (m_next < m_pending.size()) {
        Request &request = m_pending[m_next++];
        if (request.workflow) {
            // Held until its firing is done, and not beyond.
            const std::shared_ptr<Workflow> workflow = std::move(request.workflow);
            if (workflow->FiringStack.IsEmpty())
                continue;
            if (!countFiring())
                return;
            workflow->FireNext();
        } else {
            // The reference stays in the queue until the action ends: only its node is read.
            Transition *transition = request.transition;
            if (!transition || !transition->Enabled())
                continue;
            if (!countFiring())
                return;
            transition->Fire();
        }
    }
}

void FiringQueue::stop()
{
    m_stopped = true;
    ShowMessage(QStringLiteral("Firing stopped after %1 firings in a row: the workflow may "
                               "hold a cycle of automatic transitions.")
                    .arg(Limit));
}

} // namespace plxr
