#pragma once

#include "workflow/PlexaranExport.h"
#include "workflow/model/Forward.h"

#include <QString>
#include <memory>
#include <vector>

namespace plxr {

// Runs the firings that firing itself asks for: an automatic transition that becomes enabled,
// and the FireNext of a workflow whose sub-workflow case started or finished. The first
// request runs at once, like a direct call; requests made while it runs wait in the queue
// and run one after the other when it is done. A chain of automatic transitions so runs in a
// loop instead of ever deeper calls. A host call that starts firing (a token added, a
// transition fired) is one action: at most Limit firings run from the queue per action, so a
// cycle of automatic transitions stops there with a message instead of running for ever.
class PLEXARAN_EXPORT FiringQueue
{
public:
    static constexpr int DefaultLimit = 10000;
    int Limit = DefaultLimit;

    // Fires an automatic transition that became enabled; a request that waited fires only
    // when its transition is still there and enabled by then. Failures of the firing reach the
    // caller.
    void FireAutomatic(Transition *transition);
    // The workflow's FireNext with no transition, now or after the firing in progress; nothing
    // when its FiringStack is empty by then.
    void FireNext(const std::shared_ptr<Workflow> &workflow);

    // Marks a firing in progress for its lifetime: requests made meanwhile belong to the same
    // action, and a firing that starts while nothing runs starts a new action.
    class Firing
    {
    public:
        explicit Firing(FiringQueue &queue) : m_queue(queue)
        {
            m_queue.beginActionIfIdle();
            ++m_queue.m_depth;
        }
        ~Firing() { --m_queue.m_depth; }
        Firing(const Firing &) = delete;
        Firing &operator=(const Firing &) = delete;

    private:
        FiringQueue &m_queue;
    };

    // Keeps a transition while it fires, and the workflow a host call or a firing runs in: a
    // host that receives a signal of the firing may delete the transition or close the
    // workflow, whose places and arcs the firing goes on using. Taking hold of an object costs
    // atomic operations, and most firings call out to no one: the objects are held only from
    // the first HoldFiring on, and let go when the hold ends.
    class Hold
    {
    public:
        Hold(FiringQueue &queue, Transition *transition, Workflow *workflow) : m_queue(queue)
        {
            m_queue.m_frames.emplace_back(transition, workflow);
        }
        // Most holds took hold of nothing: they only leave.
        ~Hold()
        {
            if (m_queue.m_held < m_queue.m_frames.size())
                m_queue.m_frames.pop_back();
            else
                letGo();
        }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        void letGo();

        FiringQueue &m_queue;
    };

    // Takes hold of what every Hold in force keeps. Called before the library calls out to the
    // host while something may be firing: a signal raised, a dialog, an action or a message.
    void HoldFiring();
    // A message box (plxr::ShowMessage) shown while something may be firing.
    void ShowMessage(const QString &text);

private:
    struct Request
    {
        NodeRef<Transition> transition;     // an automatic firing
        std::shared_ptr<Workflow> workflow; // else a FireNext
    };

    void beginActionIfIdle()
    {
        if (m_depth == 0 && !m_running) {
            m_count = 0;
            m_stopped = false;
        }
    }
    template <typename... Target> void submit(Target &&...target);
    void run();
    // Counts a firing of the action; false, with a message, once the action ran Limit of them.
    bool countFiring()
    {
        if (m_count >= Limit) {
            stop();
            return false;
        }
        ++m_count;
        return true;
    }
    // Ends the action's firings from the queue, with the message.
    void stop();

    // The requests of the running action, in order; those before m_next have run.
    std::vector<Request> m_pending;
    std::size_t m_next = 0;
    bool m_running = false;
    int m_depth = 0; // firings in progress
    int m_count = 0; // firings run from the queue in this action
    bool m_stopped = false;
    // What the Holds in force keep, innermost last; HoldFiring took hold of the first m_held.
    struct Frame
    {
        Transition *transition;
        Workflow *workflow;
        std::shared_ptr<Transition> heldTransition;
        std::shared_ptr<Workflow> heldWorkflow;
    };
    std::vector<Frame> m_frames;
    std::size_t m_held = 0;
};

} // namespace plxr
