/*
 * Holds what script engines of every language share: modules, published objects, the failure
 * record and the path of program errors into scripts. Objects and modules may be added in either
 * order, since each new one is published against those of the other kind already held. The
 * language back ends supply newModule and publish, and start must have run before the engine's own
 * AddCode, Eval and Run, which look up the "Global" module. A module's failure is recorded on the
 * engine and thrown, while a program object's failure goes to the innermost running scope.
 */
#include "scripting/ScriptEngine.h"

#include "platform/Check.h"
#include "platform/DialogService.h"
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
    // Filled before the signal, so that a directly connected slot already finds the failure in
    // Error().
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
    // Runs after the clearing: "Global" would still be a taken name before it, and it becomes
    // module 1 again.
    start();
}

// Asked starts as true, so Object never calls the empty Source.
ScriptEngine::NamedObject::NamedObject(const QString &name, QObject *object, bool addMembers)
    : Name(name), AddMembers(addMembers), m_class(object ? object->metaObject() : nullptr),
      m_made(std::make_shared<Made>(Made{{}, object, true}))
{
}

ScriptEngine::NamedObject::NamedObject(const QString &name, const QMetaObject &objectClass,
                                       std::function<QObject *()> source, bool addMembers)
    : Name(name), AddMembers(addMembers), m_class(&objectClass),
      m_made(std::make_shared<Made>(Made{std::move(source), nullptr, false}))
{
}

QObject *ScriptEngine::NamedObject::Object() const
{
    if (!m_made->Asked) {
        // Set before the source runs: a source that leads back here gets nullptr instead of making
        // a second object, and one that gave nothing is not asked again.
        m_made->Asked = true;
        QObject *object = m_made->Source();
        if (KORVALE_CHECK(!object || object->metaObject()->inherits(m_class)))
            m_made->Object = object;
    }
    return m_made->Object;
}

void ScriptEngine::AddObject(const QString &name, QObject *object, bool addMembers)
{
    addObject(NamedObject(name, object, addMembers));
}

void ScriptEngine::AddObject(const QString &name, const QMetaObject &objectClass,
                             std::function<QObject *()> source, bool addMembers)
{
    addObject(NamedObject(name, objectClass, std::move(source), addMembers));
}

void ScriptEngine::addObject(const NamedObject &named)
{
    // Checked before anything changes, so a refused name leaves the list and the modules as they
    // were. Names differing only in case count as different here.
    for (const NamedObject &other : m_namedObjects)
        if (other.Name == named.Name)
            raiseNameTaken();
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
    // The innermost scope is kept per thread, so a script running on another thread does not
    // count.
    ScriptEngine::RunningScope *scope = ScriptEngine::RunningScope::innermost();
    if (!scope)
        throw error;
    scope->m_engine.raiseInScript(error, scope->m_context);
}

void ShowOrRaiseToScript(const Error &error, int style)
{
    if (ScriptEngine::RunningScope::innermost())
        RaiseToScript(error);
    else
        MsgBoxShow(error.Description, style);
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
