#pragma once

#include "platform/KeyedCollection.h"

namespace plxr {

// A keyed collection of a workflow's members that counts its changes (Revision): what is
// derived from it, such as the segments of each arc or the next free key, is worked out
// again only after it changed. Changing it through a reference to the plain collection goes
// uncounted: hold it as what it is.
template <typename T> class MemberCollection : public korvale::KeyedCollection<T>
{
    using Base = korvale::KeyedCollection<T>;

public:
    void Add(T value, const QString &key = {}, std::optional<int> before = {},
             std::optional<int> after = {})
    {
        Base::Add(std::move(value), key, before, after);
        ++m_revision;
    }
    void Remove(int index)
    {
        Base::Remove(index);
        ++m_revision;
    }
    void Remove(const QString &key)
    {
        Base::Remove(key);
        ++m_revision;
    }
    void Clear()
    {
        Base::Clear();
        ++m_revision;
    }

    quint64 Revision() const { return m_revision; }

private:
    quint64 m_revision = 0;
};

} // namespace plxr
