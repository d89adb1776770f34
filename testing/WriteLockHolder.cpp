#include "testing/WriteLockHolder.h"

#include "testing/ChildProcess.h"

#include <sqlite3.h>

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

void WriteLockHolder::LetGo()
{
    m_child->write("release\n");
    m_child->waitForBytesWritten();
}

BriefWriter::BriefWriter(const std::shared_ptr<DBConnection> &waiting)
    : m_holder(waiting->CurrentCatalog()), m_waiting(waiting)
{
    sqlite3_busy_handler(m_waiting->NativeSQLite(), &BriefWriter::busy, this);
}

BriefWriter::~BriefWriter()
{
    if (sqlite3 *native = m_waiting->NativeSQLite())
        sqlite3_busy_timeout(native, DBConnection::BusyTimeout());
}

int BriefWriter::busy(void *writer, int attempts)
{
    auto *self = static_cast<BriefWriter *>(writer);
    if (attempts == 0) {
        self->m_met = true;
        self->m_holder.LetGo();
    }
    constexpr int PauseMs = 5;
    sqlite3_sleep(PauseMs);
    return attempts < 60000 / PauseMs ? 1 : 0;
}

} // namespace korvale::testing
