/*
 * Finds and opens the program's modules, trying candidates in order until the caller's accept
 * takes one.
 */
#include "core/ProgramModule.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace korvale {

QStringList ProgramModuleFiles(const char *moduleFile)
{
    const QString name = QLatin1String(moduleFile);
    // Resolving the link gives the executable's real folder, whatever the working directory is.
    return {QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QLatin1Char('/') + name,
            name};
}

bool OpenProgramModule(const QStringList &files, const char *entryPoint, const QString &kind,
                       const std::function<bool(void *entry)> &accept, QString &failure)
{
    for (const QString &file : files) {
        void *module = dlopen(file.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            failure = QString::fromLocal8Bit(dlerror());
            continue;
        }
        // accept runs while the module is open; a refused one is closed below, so accept must keep
        // no pointer into it.
        if (void *entry = dlsym(module, entryPoint); entry && accept(entry))
            return true;
        failure =
            QStringLiteral("%1 is not %2 module of this version of the program").arg(file, kind);
        dlclose(module);
    }
    return false;
}

} // namespace korvale
