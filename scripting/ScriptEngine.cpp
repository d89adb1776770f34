#include "scripting/ScriptEngine.h"

#include "platform/Error.h"
#include "scripting/JScriptEngine.h"
#include "scripting/vbscript/VBScriptEngine.h"

namespace korvale {

namespace {
[[noreturn]] void raiseNameTaken()
{
    throw korvale::Error(ErrorNumber::DuplicateKey);
}
} // namespace

void ScriptModule::fail(const ScriptError &error)
{
    m_engine.m_error = error;
    emit m_engine.ErrorRaised();
    throw korvale::Error(error.Number, error.Description);
}

void ScriptEngine::start()
{
    AddModule(GlobalModule);
}

void ScriptEngine::Reset()
{
    // Code that is running would lose the scope it runs in.
    if (m_running > 0)
        throw korvale::Error(
            ErrorNumber::InvalidProcedureCall,
            QStringLiteral("The script engine can't be reset while a script is running."));
    m_modules.Clear();
    m_namedObjects.clear();
    m_error = {};
    clear();
    start();
}

void ScriptEngine::AddObject(const QString &name, QObject *object, bool addMembers)
{
    for (const NamedObject &named : m_namedObjects)
        if (named.Name == name)
            raiseNameTaken();
    const NamedObject named{name, object, addMembers};
    m_namedObjects.append(named);
    for (const auto &entry : m_modules)
        publish(*entry.value, named);
}

ScriptModule &ScriptEngine::AddModule(const QString &name)
{
    if (m_modules.Contains(name))
        raiseNameTaken();
    std::shared_ptr<ScriptModule> module = newModule(name);
    for (const NamedObject &named : m_namedObjects)
        publish(*module, named);
    m_modules.Add(module, name);
    return *module;
}

void ScriptEngine::raiseInScript(const korvale::Error &error, void *)
{
    throw error;
}

void RaiseToScript(const Error &error)
{
    ScriptEngine::RunningScope *scope = ScriptEngine::RunningScope::innermost();
    if (!scope)
        throw error;
    scope->m_engine.raiseInScript(error, scope->m_context);
}

std::unique_ptr<ScriptEngine> CreateScriptEngine(const QString &language)
{
    if (language.compare(QLatin1String("JScript"), Qt::CaseInsensitive) == 0)
        return std::make_unique<JScriptEngine>();
    if (language.compare(QLatin1String("VBScript"), Qt::CaseInsensitive) == 0)
        return std::make_unique<VBScriptEngine>();
    return nullptr;
}

} // namespace korvale
