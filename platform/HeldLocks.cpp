#include "platform/HeldLocks.h"

#include <QFile>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace korvale {

QStringList HeldLocks(const QString &file, qint64 pid)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(file).constData(), &status) != 0)
        return {};
    // How the list names a file: its device's major and minor numbers in hex, and its inode.
    const QByteArray inode = QByteArray::number(major(status.st_dev), 16).rightJustified(2, '0') +
                             ':' +
                             QByteArray::number(minor(status.st_dev), 16).rightJustified(2, '0') +
                             ':' + QByteArray::number(quint64(status.st_ino));
    QFile list(QStringLiteral("/proc/locks"));
    if (!list.open(QIODevice::ReadOnly))
        return {};
    // "1: POSIX  ADVISORY  READ  1234 fe:00:10952790 128 128"; a lock waited for has "->"
    // after its number.
    QStringList held;
    for (const QByteArray &line : list.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 8 || fields[1] != "POSIX" || fields[4].toLongLong() != pid ||
            fields[5] != inode)
            continue;
        held << QStringLiteral("%1 %2-%3")
                    .arg(QString::fromLatin1(fields[3]), QString::fromLatin1(fields[6]),
                         QString::fromLatin1(fields[7]));
    }
    return held;
}

bool BesideADatabaseInUse(const QString &file)
{
    for (const QLatin1String suffix :
         {QLatin1String("-wal"), QLatin1String("-shm"), QLatin1String("-journal")})
        if (file.endsWith(suffix) && !HeldLocks(file.chopped(suffix.size())).isEmpty())
            return true;
    return false;
}

bool OfADatabaseInUse(const QString &file)
{
    return !HeldLocks(file).isEmpty() || BesideADatabaseInUse(file);
}

} // namespace korvale
