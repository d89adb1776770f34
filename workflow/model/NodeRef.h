#pragma once

#include "workflow/PlexaranExport.h"

namespace plxr {

class Node;

// What a node and the references to it share: the node while it lives, and how many hold
// the record (the node and each reference). The node clears it when it goes.
struct PLEXARAN_EXPORT NodeAnchor
{
    Node *node;
    int holders;

    void Hold() { ++holders; }
    // Gives up one hold; the last one deletes the record.
    void Let()
    {
        if (--holders == 0)
            destroy();
    }

private:
    void destroy();
};

// A reference to a place or transition that reads null once the node is gone, as a QPointer
// does. A net and its tokens live in one thread, so holding and copying one counts without
// atomic operations: every token a firing makes holds two or three of them.
template <typename T> class NodeRef
{
public:
    NodeRef() = default;
    NodeRef(T *node) : m_anchor(node ? node->m_anchor : nullptr) { hold(); }
    NodeRef(const NodeRef &other) : m_anchor(other.m_anchor) { hold(); }
    NodeRef(NodeRef &&other) noexcept : m_anchor(other.m_anchor) { other.m_anchor = nullptr; }
    ~NodeRef() { let(); }

    NodeRef &operator=(const NodeRef &other)
    {
        if (m_anchor != other.m_anchor) {
            let();
            m_anchor = other.m_anchor;
            hold();
        }
        return *this;
    }
    NodeRef &operator=(NodeRef &&other) noexcept
    {
        if (this != &other) {
            let();
            m_anchor = other.m_anchor;
            other.m_anchor = nullptr;
        }
        return *this;
    }
    NodeRef &operator=(T *node)
    {
        NodeAnchor *anchor = node ? node->m_anchor : nullptr;
        if (anchor != m_anchor) {
            if (anchor)
                anchor->Hold();
            let();
            m_anchor = anchor;
        }
        return *this;
    }

    T *data() const { return m_anchor ? static_cast<T *>(m_anchor->node) : nullptr; }
    bool isNull() const { return data() == nullptr; }
    operator T *() const { return data(); }
    T *operator->() const { return data(); }
    T &operator*() const { return *data(); }

private:
    void hold()
    {
        if (m_anchor)
            m_anchor->Hold();
    }
    void let()
    {
        if (m_anchor)
            m_anchor->Let();
    }

    NodeAnchor *m_anchor = nullptr;
};

} // namespace plxr
