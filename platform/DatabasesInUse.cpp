#include "platform/DatabasesInUse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace korvale {

namespace {

struct FileIdentity
{
    dev_t Device = 0;
    ino_t Inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

struct OpenDatabase
{
    int Entry;
    QString File; // as it was opened: its side files are named after it
    FileIdentity Identity;
};

// Connections may be opened on any thread.
QMutex g_lock;
std::vector<OpenDatabase> g_open;
int g_lastEntry = 0;

// The file a name leads to, links followed; nullopt when there is none.
std::optional<FileIdentity> identityOf(const QString &file)
{
    struct stat status = {};
    if (file.isEmpty() || ::stat(QFile::encodeName(file).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

bool isOpen(const FileIdentity &identity)
{
    for (const OpenDatabase &open : g_open)
        if (open.Identity == identity)
            return true;
    return false;
}

const QLatin1String sideSuffixes[] = {QLatin1String("-wal"), QLatin1String("-shm"),
                                      QLatin1String("-journal")};

// The names a path goes by that may end in a side file's suffix: the path itself, the same
// name in its folder with the folder's links resolved, and the same again for the file a link
// at the path points to (whether that file is there or not: a save makes it).
QStringList spellingsOf(const QString &file)
{
    QStringList spellings;
    QString name = file;
    constexpr int MostLinks = 8;
    for (int link = 0; link < MostLinks && !name.isEmpty(); ++link) {
        spellings << name;
        const QFileInfo info(name);
        if (const QString folder = QDir(info.absolutePath()).canonicalPath(); !folder.isEmpty())
            spellings << folder + QLatin1Char('/') + info.fileName();
        if (!info.isSymLink())
            break;
        name = info.symLinkTarget();
    }
    return spellings;
}

} // namespace

DatabaseInUse::DatabaseInUse(const QString &file)
{
    const std::optional<FileIdentity> identity = identityOf(file);
    if (!identity)
        return;
    const QMutexLocker locked(&g_lock);
    m_entry = ++g_lastEntry;
    g_open.push_back({m_entry, QFileInfo(file).absoluteFilePath(), *identity});
}

DatabaseInUse::~DatabaseInUse()
{
    if (m_entry == 0)
        return;
    const QMutexLocker locked(&g_lock);
    std::erase_if(g_open, [this](const OpenDatabase &open) { return open.Entry == m_entry; });
}

bool IsADatabaseInUse(const QString &file)
{
    const std::optional<FileIdentity> identity = identityOf(file);
    const QMutexLocker locked(&g_lock);
    return identity && isOpen(*identity);
}

bool BesideADatabaseInUse(const QString &file)
{
    const QStringList spellings = spellingsOf(file);
    const std::optional<FileIdentity> identity = identityOf(file);
    const QMutexLocker locked(&g_lock);
    if (g_open.empty())
        return false;
    // Named after the database: "<database>-wal" under any spelling of the database.
    for (const QString &spelling : spellings)
        for (const QLatin1String suffix : sideSuffixes)
            if (spelling.endsWith(suffix))
                if (const auto database = identityOf(spelling.chopped(suffix.size()));
                    database && isOpen(*database))
                    return true;
    // The side file itself under a name of its own (a hard link).
    if (identity)
        for (const OpenDatabase &open : g_open)
            for (const QLatin1String suffix : sideSuffixes)
                if (identityOf(open.File + suffix) == identity)
                    return true;
    return false;
}

bool OfADatabaseInUse(const QString &file)
{
    return IsADatabaseInUse(file) || BesideADatabaseInUse(file);
}

} // namespace korvale
