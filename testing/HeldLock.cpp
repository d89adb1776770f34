#include "testing/HeldLock.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace korvale::testing {

HeldLock::HeldLock(const QString &file, qint64 byte)
    : m_descriptor(::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
{
    struct flock lock = {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    m_held = m_descriptor >= 0 && ::fcntl(m_descriptor, F_SETLK, &lock) == 0;
}

HeldLock::~HeldLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

} // namespace korvale::testing
