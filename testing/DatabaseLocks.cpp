#include "testing/DatabaseLocks.h"

#include "testing/HeldLocks.h"

#include <QFileInfo>

namespace korvale::testing {

QStringList DatabaseLocks(const QString &file, qint64 pid)
{
    QStringList held;
    for (const QString &path : {file, file + QStringLiteral("-shm")})
        for (const QString &lock : HeldLocks(path, pid))
            held << QFileInfo(path).fileName() + QLatin1Char(' ') + lock;
    return held;
}

} // namespace korvale::testing
