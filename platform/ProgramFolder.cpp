#include "platform/ProgramFolder.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace korvale {

namespace {

QString folderFor(const QString &home)
{
    QString folder = home;
    if (folder.isEmpty()) {
        folder = QDir::homePath() + QStringLiteral("/.local/share/Korvale");
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!data.isEmpty())
            folder = data + QStringLiteral("/Korvale");
    }
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

// Worked out and made once for each $KORVALE_HOME (tests change it between cases), rather than
// with every file name asked for; a folder that could not be made is tried again next time.
QString ProgramFolder()
{
    static QMutex mutex;
    static QString madeHome;
    static QString made;
    const QString home = qEnvironmentVariable("KORVALE_HOME");
    const QMutexLocker lock(&mutex);
    if (!made.isEmpty() && home == madeHome)
        return made;
    const QString folder = folderFor(home);
    if (QDir().mkpath(folder)) {
        madeHome = home;
        made = folder;
    }
    return folder;
}

QString ProgramFile(const QString &name)
{
    return ProgramFolder() + QLatin1Char('/') + name;
}

} // namespace korvale
