/*
 * Runs the modules of the JScript language by handing their code to a separately loaded runtime.
 * Each script module has a context of its own; code and calls go into it, and the Outcome that
 * comes back becomes either a value or a raised ScriptError. The context is made at the first run
 * and receives the engine's named objects then; objects named later reach it through publish.
 */
#include "scripting/JScriptEngine.h"

#include "core/ProgramModule.h"
#include "core/ScriptOwnership.h"
#include "platform/Error.h"
#include "scripting/HostObject.h"
#include "scripting/JScriptRuntime.h"

namespace korvale {

namespace {

QString lineOf(const QString &code, int line)
{
    const QStringList lines = code.split(QLatin1Char('\n'));
    if (line < 1 || line > lines.size())
        return {};
    QString text = lines[line - 1];
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

// A module of the JScript engine. Its context in the runtime is made when the module's code
// first runs, which loads the runtime: until then the engine costs nothing.
class JScriptModule final : public ScriptModule
{
public:
    JScriptModule(ScriptEngine &engine, const QString &name,
                  const JScriptEngine::RuntimeSource &source)
        : ScriptModule(engine, name), m_source(source)
    {
    }

    void AddCode(const QString &code) override { evaluate(code, false); }
    void ExecuteStatement(const QString &statement) override { evaluate(statement, false); }
    QVariant Eval(const QString &expression) override { return evaluate(expression, true); }

    QVariant Run(const QString &procedure, const QVariantList &arguments) override
    {
        jscript::Context &js = context();
        ScriptEngine::RunningScope running(engine(), this);
        // A call has no source text at hand, so a failure carries its line number but an empty
        // Text.
        return outcome(js.Call(procedure, arguments), {});
    }

    // A module whose code has not run yet reports no procedures; asking does not load the runtime.
    QList<ScriptProcedure> Procedures() const override
    {
        QList<ScriptProcedure> procedures;
        if (m_context)
            for (const jscript::Procedure &procedure : m_context->Procedures())
                procedures.append({procedure.Name, procedure.NumArgs});
        return procedures;
    }

    // Without a context there is nothing to do yet: context() publishes the engine's named objects
    // when it makes one.
    void Publish(const ScriptEngine::NamedObject &named)
    {
        if (m_context)
            publish(named);
    }

    // A program object's failure, thrown in the script that called it.
    void Throw(const Error &error) { m_context->Throw(error.Description); }

private:
    jscript::Context &context()
    {
        if (m_context)
            return *m_context;
        QString failure;
        jscript::Runtime *runtime = m_source(failure);
        if (!runtime)
            fail({ErrorNumber::InvalidProcedureCall,
                  QStringLiteral("The JScript engine can't be loaded (%1). Choose VBScript as "
                                 "the script language in the settings, or install the program "
                                 "again.")
                      .arg(failure)});
        // Set before the loop, since publish works on m_context.
        m_context = runtime->NewContext();
        for (const ScriptEngine::NamedObject &named : engine().NamedObjects())
            publish(named);
        return *m_context;
    }

    void publish(const ScriptEngine::NamedObject &named)
    {
        const QStringList members =
            named.AddMembers ? HostClass::Of(named.Class()).MemberNames() : QStringList();
        // The lambda copies named because it is called later, when a script first uses the name,
        // and the reference may be gone by then. An object that is not lazy and is null is left
        // unpublished.
        if (named.Lazy())
            m_context->PublishMade(
                named.Name, [named] { return named.Object(); }, members);
        else if (QObject *object = named.Object())
            m_context->Publish(named.Name, object, members);
    }

    QVariant evaluate(const QString &code, bool wantValue)
    {
        jscript::Context &js = context();
        ScriptEngine::RunningScope running(engine(), this);
        return outcome(js.Evaluate(code, wantValue), code);
    }

    // The value of code that ran, or its failure raised.
    QVariant outcome(const jscript::Outcome &outcome, const QString &code)
    {
        if (outcome.Ok)
            return outcome.Value;
        ScriptError error;
        error.Number =
            outcome.SyntaxError ? ErrorNumber::SyntaxError : ErrorNumber::UncaughtException;
        error.Description = outcome.Message;
        error.Line = outcome.Line;
        error.Text = lineOf(code, outcome.Line);
        fail(error);
    }

    // Refers to the engine's own member, so the engine must outlive its modules.
    const JScriptEngine::RuntimeSource &m_source;
    std::unique_ptr<jscript::Context> m_context;
};

} // namespace

jscript::Runtime *JScriptEngine::LoadRuntime(const QStringList &files, QString &failure)
{
    return LoadProgramModule<jscript::Entry>(files, jscript::EntryPoint, jscript::InterfaceVersion,
                                             QStringLiteral("a JScript"), failure);
}

jscript::Runtime *JScriptEngine::ProgramRuntime(QString &failure)
{
    // Kept beside the runtime because the load is tried once: after a failure, later calls return
    // nullptr again with the same reason.
    static QString why;
    static jscript::Runtime *const runtime = [] {
        jscript::Runtime *loaded = LoadRuntime(ProgramModuleFiles(jscript::ModuleFile), why);
        if (loaded)
            SetScriptOwnershipListener([](QObject *object, bool scriptOwned) {
                runtime->SetScriptOwned(object, scriptOwned);
            });
        return loaded;
    }();
    failure = why;
    return runtime;
}

// The cast is unchecked: context has to be a JScriptModule that is running code. Run and evaluate
// call context() before they open their RunningScope, so m_context, which Throw needs, exists by
// then.
void JScriptEngine::raiseInScript(const korvale::Error &error, void *context)
{
    static_cast<JScriptModule *>(context)->Throw(error);
}

// start() is left to the constructor's body, where m_source is set and virtual calls already reach
// this class's overrides.
JScriptEngine::JScriptEngine(RuntimeSource source) : m_source(std::move(source))
{
    start();
}

std::unique_ptr<ScriptModule> JScriptEngine::newModule(const QString &name)
{
    return std::make_unique<JScriptModule>(*this, name, m_source);
}

void JScriptEngine::publish(ScriptModule &module, const NamedObject &object)
{
    // Every module of this engine was made by newModule.
    static_cast<JScriptModule &>(module).Publish(object);
}

} // namespace korvale
