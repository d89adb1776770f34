#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace korvale {

// The program's own modules: libraries it loads when a feature is first used, so that a
// start that never uses the feature never loads what the module links. Each module exports
// one entry point that takes the interface version it must have been built against and gives
// the module's runtime, or nullptr when the versions differ.

// Where a module is looked for: beside the program, then by its bare name on the program's
// library path (in the build tree, beside the shared libraries). dlopen looks a bare name up
// on the calling object's path, so this code lives in a static library of the program, never
// in a shared one.
QStringList ProgramModuleFiles(const char *moduleFile);

// Opens the first of files whose entry point `accept` takes; false, with the last reason in
// failure, when none does. `kind` names the module in that reason ("an HTTP"). A module
// taken stays loaded for the process.
bool OpenProgramModule(const QStringList &files, const char *entryPoint, const QString &kind,
                       const std::function<bool(void *entry)> &accept, QString &failure);

// The runtime of the first of files that is a module of this version of the program.
template <typename Entry>
auto LoadProgramModule(const QStringList &files, const char *entryPoint, int version,
                       const QString &kind, QString &failure)
{
    decltype(std::declval<Entry>()(0)) runtime = nullptr;
    OpenProgramModule(
        files, entryPoint, kind,
        [&](void *entry) {
            runtime = reinterpret_cast<Entry>(entry)(version);
            return runtime != nullptr;
        },
        failure);
    return runtime;
}

} // namespace korvale
