#pragma once

#include "core/Global.h"
#include "workflow/PlexaranExport.h"
#include "workflow/model/MemberCollection.h"

namespace plxr {

// The next free key of a prefix in a member collection, as korvale::NextKey gives it ("Arc"
// and one more than the highest number after "Arc"), without reading every key each time:
// the keys are counted anew only when the collection changed by more than the adding, at its
// end, of the key handed out last.
class PLEXARAN_EXPORT KeyCounter
{
public:
    explicit KeyCounter(QString prefix) : m_prefix(std::move(prefix)) {}

    template <typename T> QString Next(const MemberCollection<T> &collection)
    {
        const bool unchanged = collection.Revision() == m_revision;
        const bool tookLast = collection.Revision() == m_revision + 1 && !collection.IsEmpty() &&
                              collection.KeyAt(collection.Count()) == numbered(m_highest + 1);
        if (tookLast)
            ++m_highest;
        if (!unchanged && !tookLast)
            m_highest =
                korvale::NextKey(collection, m_prefix).mid(m_prefix.size()).toLongLong() - 1;
        m_revision = collection.Revision();
        return numbered(m_highest + 1);
    }

private:
    QString numbered(qint64 number) const { return m_prefix + QString::number(number); }

    QString m_prefix;
    quint64 m_revision = ~quint64(0);
    // The highest number among the keys as of m_revision.
    qint64 m_highest = 0;
};

} // namespace plxr
