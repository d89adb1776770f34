#pragma once

#include "workflow/PlexaranExport.h"

#include <QMetaMethod>

namespace plxr {

// Whether a signal of an object may have receivers, kept by the object's connectNotify and
// disconnectNotify: raising a signal nobody receives, or asking Qt whether it is connected,
// costs a look through the object's connections, and the net raises some of its signals at
// every token. The count is the connections made less those taken away one signal at a time:
// never fewer than there are, since a disconnection of several signals at once names none
// (Qt holds its connection lock meanwhile, so the connections cannot be asked for then).
class PLEXARAN_EXPORT SignalConnections
{
public:
    explicit SignalConnections(QMetaMethod signal) : m_signal(signal) {}

    void Connected(const QMetaMethod &signal)
    {
        if (signal == m_signal)
            ++m_count;
    }
    void Disconnected(const QMetaMethod &signal)
    {
        if (signal == m_signal && m_count > 0)
            --m_count;
    }
    bool Any() const { return m_count > 0; }

private:
    QMetaMethod m_signal;
    int m_count = 0;
};

} // namespace plxr
