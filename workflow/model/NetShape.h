#pragma once

#include "workflow/PlexaranExport.h"
#include "workflow/model/NodeRef.h"

#include <QtGlobal>
#include <atomic>
#include <cstddef>
#include <vector>

namespace plxr {

// The library's own object-not-set Error (Plexaran.h).
[[noreturn]] void ThrowObjectNotSet();

// Counts the changes to how the nodes of nets are joined: an arc added to or taken from a
// node's arcs or a workflow's (ArcCollection), an arc's end set (ArcEnd), a node gone. What a
// node derives from its arcs for firing (ArcEnds) stays good while the count stands where it
// stood then. One count serves every net of the process: an edit anywhere has each node read
// its arcs once more, which is little beside the edit, and firing edits nothing.
class PLEXARAN_EXPORT NetShape
{
public:
    static quint64 Now() { return s_changes.load(std::memory_order_relaxed); }
    static void Changed() { s_changes.fetch_add(1, std::memory_order_relaxed); }

private:
    static std::atomic<quint64> s_changes;
};

// One end of an arc (Arc::Place, Arc::Transition): a node reference whose every change is a
// change of the nets' shape.
template <typename T> class ArcEnd : public NodeRef<T>
{
public:
    ArcEnd() = default;
    ArcEnd(const ArcEnd &) = delete;
    ArcEnd &operator=(const ArcEnd &) = delete;
    ArcEnd &operator=(T *node)
    {
        NodeRef<T>::operator=(node);
        NetShape::Changed();
        return *this;
    }
};

// The nodes at the far ends of a node's arcs of one direction, in the arcs' order, read from
// the arcs again whenever the nets' shape changed: firing follows them straight instead of
// going through each arc and its node reference, several times a firing. An arc whose far end
// is gone stands in the list as null.
template <typename T> class ArcEnds
{
public:
    // The list as the arcs stand; end is the arc's member that holds the far end
    // (&Arc::Place or &Arc::Transition).
    template <typename Arcs, typename End> const ArcEnds &Current(const Arcs &arcs, End end)
    {
        if (m_shape != NetShape::Now())
            read(arcs, end);
        return *this;
    }

    // Visits the far ends in order; one that is gone raises the object-not-set Error when its
    // turn comes, as going through the arcs does. A visit may call out to a host that edits
    // the net: the list is read anew then and the walk goes on at the next position.
    template <typename Arcs, typename End, typename Visit>
    void ForEach(const Arcs &arcs, End end, Visit visit)
    {
        for (std::size_t i = 0;; ++i) {
            Current(arcs, end);
            if (i >= m_nodes.size())
                return;
            T *node = m_nodes[i];
            if (!node)
                ThrowObjectNotSet();
            visit(*node);
        }
    }

    const std::vector<T *> &Nodes() const { return m_nodes; }

private:
    template <typename Arcs, typename End> void read(const Arcs &arcs, End end)
    {
        m_shape = NetShape::Now();
        m_nodes.clear();
        for (const auto &entry : arcs)
            m_nodes.push_back(((*entry.value).*end).data());
    }

    std::vector<T *> m_nodes;
    quint64 m_shape = ~quint64(0);
};

} // namespace plxr
