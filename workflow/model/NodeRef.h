#pragma once

#include "workflow/PlexaranExport.h"

#include <QtGlobal>

namespace plxr {

class Node;

// What a node and the references to it share: the node while it lives, and how many hold
// the record (the node and each reference). The node clears it when it goes, so a reference
// then reads null; the record itself stays until its last holder lets it go.
//
// Why a table: every token refers to its place and to the transitions that made and consumed
// it, and a workflow keeps millions of tokens. A pointer to the record would take 8 bytes a
// reference; the records of the whole process stand instead in one table, and a reference
// holds a record's number in it, 4 bytes, which keeps a token at seven words. The table is
// address space reserved once and never moved or given back, so a number stays good for the
// life of the process and following one is an addition, without a lock; only making and
// giving back a record lock the table. Record 0 is never handed out: number 0 is no node.
struct PLEXARAN_EXPORT NodeAnchor
{
    Node *node;
    int holders;
    // The record's own number, kept in what would be padding: a reference made from a node
    // (every token a firing makes) reads it instead of working it out from the table.
    quint32 number;

    // A record for the node, held once (by the node).
    static NodeAnchor *Make(Node *node);
    // The record of a number Number gave; 0 is no record.
    static NodeAnchor *At(quint32 number) { return number ? Table + number : nullptr; }
    quint32 Number() const { return number; }

    void Hold() { ++holders; }
    // Gives up one hold; the last one gives the record back to the table.
    void Let()
    {
        if (--holders == 0)
            destroy();
    }

private:
    void destroy();

    // The table, reserved whole when the first record is made and filled as records are made;
    // a record given back is the next one made.
    static NodeAnchor *Table;
};

// A reference to a place or transition that reads null once the node is gone, as a QPointer
// does. A net and its tokens live in one thread, so holding and copying one counts without
// atomic operations: every token a firing makes holds two or three of them.
template <typename T> class NodeRef
{
public:
    NodeRef() = default;
    NodeRef(T *node) : m_anchor(holdRecord(node)) {}
    NodeRef(const NodeRef &other) : m_anchor(other.m_anchor) { hold(); }
    NodeRef(NodeRef &&other) noexcept : m_anchor(other.m_anchor) { other.m_anchor = 0; }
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
            other.m_anchor = 0;
        }
        return *this;
    }
    NodeRef &operator=(T *node)
    {
        const quint32 anchor = node ? node->m_anchor->Number() : 0;
        if (anchor != m_anchor) {
            if (anchor)
                node->m_anchor->Hold();
            let();
            m_anchor = anchor;
        }
        return *this;
    }

    T *data() const
    {
        return m_anchor ? static_cast<T *>(NodeAnchor::At(m_anchor)->node) : nullptr;
    }
    bool isNull() const { return data() == nullptr; }
    operator T *() const { return data(); }
    T *operator->() const { return data(); }
    T &operator*() const { return *data(); }

private:
    // Holds the record of a node at hand straight, without finding it again by its number;
    // that number, 0 for no node.
    static quint32 holdRecord(T *node)
    {
        if (!node)
            return 0;
        node->m_anchor->Hold();
        return node->m_anchor->Number();
    }
    void hold()
    {
        if (m_anchor)
            NodeAnchor::At(m_anchor)->Hold();
    }
    void let()
    {
        if (m_anchor)
            NodeAnchor::At(m_anchor)->Let();
    }

    // The number of the node's record; 0 for none.
    quint32 m_anchor = 0;
};

} // namespace plxr
