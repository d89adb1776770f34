#include "workflow/model/NodeRef.h"

#include <mutex>
#include <new>
#include <sys/mman.h>

namespace plxr {

namespace {

// Room for sixteen million nodes alive at once. The table is address space reserved whole:
// a page of it takes memory only once a record on it is used.
constexpr quint32 Capacity = quint32(1) << 24;

std::mutex tableLock;
// Records made so far (record 0 stands for none), and the first record given back, whose
// holders field numbers the next one given back.
quint32 used = 1;
quint32 firstFree = 0;

NodeAnchor *reserveTable()
{
    void *table = mmap(nullptr, std::size_t(Capacity) * sizeof(NodeAnchor), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (table == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<NodeAnchor *>(table);
}

} // namespace

NodeAnchor *NodeAnchor::Table = nullptr;

NodeAnchor *NodeAnchor::Make(Node *node)
{
    const std::lock_guard lock(tableLock);
    if (!Table)
        Table = reserveTable();
    NodeAnchor *anchor;
    if (firstFree) {
        anchor = Table + firstFree;
        firstFree = quint32(anchor->holders);
    } else if (used < Capacity) {
        anchor = Table + used++;
    } else {
        throw std::bad_alloc();
    }
    anchor->node = node;
    anchor->holders = 1;
    anchor->number = quint32(anchor - Table);
    return anchor;
}

void NodeAnchor::destroy()
{
    const std::lock_guard lock(tableLock);
    node = nullptr;
    holders = int(firstFree);
    firstFree = Number();
}

} // namespace plxr
