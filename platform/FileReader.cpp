#include "platform/FileReader.h"

#include "platform/DatabasesInUse.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvale {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString systemReason(int error)
{
    return qt_error_string(error);
}

} // namespace

FileReader::~FileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileReader::fail(const QString &sentence)
{
    m_problem = sentence;
    return false;
}

bool FileReader::changed(const char *how)
{
    return fail(
        QStringLiteral("%1 changed while it was read (%2)").arg(shown(m_path), QLatin1String(how)));
}

bool FileReader::Open(const QString &path)
{
    m_path = path;
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening: opening a device may do something of its own.
    struct stat before = {};
    if (::stat(name.constData(), &before) != 0)
        return fail(
            QStringLiteral("%1 could not be read (%2)").arg(shown(path), systemReason(errno)));
    if (!S_ISREG(before.st_mode))
        return fail(QStringLiteral("%1 is not a regular file").arg(shown(path)));
    // Closing the descriptor would release the locks SQLite holds on the database's files.
    if (OfADatabaseInUse(path))
        return fail(QStringLiteral("%1 is a file of the database in use").arg(shown(path)));
    // Without blocking, in case a pipe took the file's place in between.
    m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0)
        return fail(
            QStringLiteral("%1 could not be read (%2)").arg(shown(path), systemReason(errno)));
    struct stat opened = {};
    if (::fstat(m_fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        return fail(QStringLiteral("%1 is not a regular file").arg(shown(path)));
    }
    m_size = opened.st_size;
    m_device = opened.st_dev;
    m_inode = opened.st_ino;
    m_modifiedSeconds = opened.st_mtim.tv_sec;
    m_modifiedNanoseconds = opened.st_mtim.tv_nsec;
    m_problem.clear();
    return true;
}

qint64 FileReader::Read(char *buffer, qint64 capacity)
{
    if (m_fd < 0)
        return -1;
    const qint64 wanted = std::min(capacity, m_size - m_position);
    if (wanted <= 0)
        return 0;
    ssize_t got;
    do
        got = ::read(m_fd, buffer, std::size_t(wanted));
    while (got < 0 && errno == EINTR);
    if (got < 0) {
        fail(QStringLiteral("%1 could not be read (%2)").arg(shown(m_path), systemReason(errno)));
        return -1;
    }
    if (got == 0) {
        changed("it was shortened");
        return -1;
    }
    m_position += got;
    return got;
}

bool FileReader::Unchanged()
{
    if (m_fd < 0)
        return false;
    struct stat now = {};
    if (::fstat(m_fd, &now) != 0)
        return fail(
            QStringLiteral("%1 could not be read (%2)").arg(shown(m_path), systemReason(errno)));
    if (now.st_size < m_size)
        return changed("it was shortened");
    if (now.st_size > m_size)
        return changed("it grew");
    if (now.st_mtim.tv_sec != m_modifiedSeconds || now.st_mtim.tv_nsec != m_modifiedNanoseconds)
        return changed("it was rewritten");
    struct stat atPath = {};
    if (::stat(QFile::encodeName(m_path).constData(), &atPath) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return changed("it was deleted");
        return fail(
            QStringLiteral("%1 could not be read (%2)").arg(shown(m_path), systemReason(errno)));
    }
    if (atPath.st_dev != now.st_dev || atPath.st_ino != now.st_ino)
        return changed("it was replaced");
    return true;
}

std::optional<QByteArray> ReadWholeFile(const QString &path, qint64 limit, QString *problem)
{
    FileReader file;
    auto failed = [&](const QString &why) -> std::optional<QByteArray> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    if (!file.Open(path))
        return failed(file.Problem());
    if (file.Size() > limit)
        return failed(QStringLiteral("%1 is larger than %2 bytes")
                          .arg(QDir::toNativeSeparators(path))
                          .arg(limit));
    QByteArray contents(qsizetype(file.Size()), Qt::Uninitialized);
    for (qsizetype done = 0; done < contents.size();) {
        const qint64 got = file.Read(contents.data() + done, contents.size() - done);
        if (got <= 0)
            return failed(file.Problem());
        done += qsizetype(got);
    }
    if (!file.Unchanged())
        return failed(file.Problem());
    return contents;
}

} // namespace korvale
