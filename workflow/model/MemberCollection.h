#pragma once

#include "platform/KeyedCollection.h"
#include "workflow/model/NetShape.h"

#include <memory>
#include <type_traits>

namespace plxr {

class Arc;

// A keyed collection of a workflow's members that counts its changes (Revision): what is
// derived from it, such as the segments of each arc or the next free key, is worked out
// again only after it changed. Changing it through a reference to the plain collection goes
// uncounted: hold it as what it is. A change of a collection of arcs changes the nets' shape
// (NetShape) as well.
template <typename T> class MemberCollection : public korvale::KeyedCollection<T>
{
    using Base = korvale::KeyedCollection<T>;

public:
    void Add(T value, const QString &key = {}, std::optional<int> before = {},
             std::optional<int> after = {})
    {
        Base::Add(std::move(value), key, before, after);
        changed();
    }
    void Remove(int index)
    {
        Base::Remove(index);
        changed();
    }
    void Remove(const QString &key)
    {
        Base::Remove(key);
        changed();
    }
    void Clear()
    {
        Base::Clear();
        changed();
    }

    quint64 Revision() const { return m_revision; }

private:
    void changed()
    {
        ++m_revision;
        if constexpr (std::is_same_v<T, std::shared_ptr<Arc>>)
            NetShape::Changed();
    }

    quint64 m_revision = 0;
};

} // namespace plxr
