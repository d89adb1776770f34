#include "platform/ProgramFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace korvale {

QString ProgramFolder()
{
    QString folder = qEnvironmentVariable("KORVALE_HOME");
    if (folder.isEmpty()) {
        folder = QDir::homePath() + QStringLiteral("/.local/share/Korvale");
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!data.isEmpty())
            folder = data + QStringLiteral("/Korvale");
    }
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    QDir().mkpath(folder);
    return folder;
}

QString ProgramFile(const QString &name)
{
    return ProgramFolder() + QLatin1Char('/') + name;
}

} // namespace korvale
