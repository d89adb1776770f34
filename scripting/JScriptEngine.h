#pragma once

#include "scripting/ScriptEngine.h"

#include <QStringList>
#include <functional>

namespace korvale {

namespace jscript {
class Runtime;
}

// The "JScript" language on Qt's ECMAScript engine, which lives in a module of its own
// (scripting/JScriptRuntime.h) loaded when a JScript script first runs. Each module runs in an
// engine of its own, so that modules keep their declarations apart; the named objects are
// published in each. No extensions are installed: scripts see the language's built-ins and
// the named objects.
class JScriptEngine final : public ScriptEngine
{
    Q_OBJECT

public:
    // Where the engine's runtime comes from when its first script runs: nullptr, and why,
    // when it can't be had (a script then fails with that reason).
    using RuntimeSource = std::function<jscript::Runtime *(QString &failure)>;

    // The module beside the program, else on its library path, loaded once for the process;
    // from then on it follows the program's script-ownership mark (core/ScriptOwnership.h).
    static jscript::Runtime *ProgramRuntime(QString &failure);

    explicit JScriptEngine(RuntimeSource source = ProgramRuntime);
    QString Language() const override { return QStringLiteral("JScript"); }

    // The runtime of the first of these module files that loads (a name without a folder is
    // looked for on the program's library path), or nullptr and why none does.
    static jscript::Runtime *LoadRuntime(const QStringList &files, QString &failure);

protected:
    std::unique_ptr<ScriptModule> newModule(const QString &name) override;
    void publish(ScriptModule &module, const NamedObject &object) override;
    void raiseInScript(const korvale::Error &error, void *context) override;

private:
    RuntimeSource m_source;
};

} // namespace korvale
