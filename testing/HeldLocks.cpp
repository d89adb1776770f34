#include "testing/HeldLocks.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace korvale::testing {

QStringList HeldLocks(const QString &file, qint64 pid)
{
    struct stat target = {};
    if (::stat(QFile::encodeName(file).constData(), &target) != 0)
        return {};
    const QString process = QStringLiteral("/proc/%1").arg(pid);
    // Every entry, whatever its link leads to: a file, a pipe, one since deleted.
    const QStringList descriptors =
        QDir(process + QStringLiteral("/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &descriptor : descriptors) {
        // stat follows the descriptor's link to its file without opening it.
        struct stat status = {};
        const QByteArray link = QFile::encodeName(process + QStringLiteral("/fd/") + descriptor);
        if (::stat(link.constData(), &status) != 0 || status.st_dev != target.st_dev ||
            status.st_ino != target.st_ino)
            continue;
        QFile info(process + QStringLiteral("/fdinfo/") + descriptor);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        // "lock:\t1: POSIX  ADVISORY  READ 1234 fe:00:10952790 128 128"
        QStringList held;
        for (const QByteArray &line : info.readAll().split('\n')) {
            if (!line.startsWith("lock:"))
                continue;
            const QList<QByteArray> fields = line.mid(5).simplified().split(' ');
            if (fields.size() != 8 || fields[1] != "POSIX")
                continue;
            held << QStringLiteral("%1 %2-%3")
                        .arg(QString::fromLatin1(fields[3]), QString::fromLatin1(fields[6]),
                             QString::fromLatin1(fields[7]));
        }
        return held;
    }
    return {};
}

} // namespace korvale::testing
