#include "testing/WriteLockHolder.h"

#include "testing/ChildProcess.h"

namespace korvale::testing {

WriteLockHolder::WriteLockHolder(const QString &database) : m_child(std::make_unique<QProcess>())
{
    m_child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_child->start(QStringLiteral(KORVALE_WRITE_LOCK_HOLDER), {database});
    m_held = m_child->waitForStarted() && WaitForChildOutput(*m_child, "held\n", &m_output);
}

WriteLockHolder::~WriteLockHolder()
{
    Release();
}

bool WriteLockHolder::Release()
{
    if (m_child->state() == QProcess::NotRunning)
        return false;
    m_child->write("release\n");
    m_child->closeWriteChannel();
    QByteArray said;
    const bool released = WaitForChildOutput(*m_child, "released\n", &said);
    m_output += said;
    m_child->waitForFinished();
    const bool heldThroughout = m_held && released;
    m_held = false;
    return heldThroughout;
}

} // namespace korvale::testing
