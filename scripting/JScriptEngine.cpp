#include "scripting/JScriptEngine.h"

#include "platform/Error.h"
#include "scripting/HostObject.h"

#include <QJSEngine>
#include <QJSValueIterator>
#include <QSet>
#include <memory>
#include <vector>

namespace korvale {

namespace {

// Every piece of user code runs inside one of these, so that whatever it throws (an Error
// object or any other value) comes back as a value instead of vanishing into the engine.
const QString EvalHelper = QStringLiteral("(function (code) {"
                                          "  try { return { ok: true, value: (0, eval)(code) }; }"
                                          "  catch (e) { return { ok: false, error: e }; }"
                                          "})");
const QString RunHelper = QStringLiteral(
    "(function (scope, name, args) {"
    "  try {"
    "    var procedure = scope[name];"
    "    if (typeof procedure !== 'function') throw new ReferenceError(name + ' is not defined');"
    "    return { ok: true, value: procedure.apply(scope, args) };"
    "  } catch (e) { return { ok: false, error: e }; }"
    "})");
// Makes each named member of an object reachable as a global name, read and written through.
const QString MembersHelper = QStringLiteral("(function (scope, object, names) {"
                                             "  names.forEach(function (n) {"
                                             "    Object.defineProperty(scope, n, {"
                                             "      get: function () { return object[n]; },"
                                             "      set: function (v) { object[n] = v; },"
                                             "      configurable: true });"
                                             "  });"
                                             "})");

// Publishes an object made on first use under its name, with its named members global when
// there are any: the first read of any of them makes the object, through the maker.
const QString LazyHelper = QStringLiteral(
    "(function (scope, name, maker, names) {"
    "  var made = false, object = null;"
    "  function get() { if (!made) { object = maker.make(); made = true; } return object; }"
    "  Object.defineProperty(scope, name, {"
    "    get: get,"
    "    set: function (v) {"
    "      Object.defineProperty(scope, name, {"
    "        value: v, writable: true, enumerable: true, configurable: true });"
    "    },"
    "    enumerable: true, configurable: true });"
    "  names.forEach(function (n) {"
    "    Object.defineProperty(scope, n, {"
    "      get: function () { return get()[n]; },"
    "      set: function (v) { get()[n] = v; },"
    "      configurable: true });"
    "  });"
    "})");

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

} // namespace

// Gives a script the object of a name published to be made on first use; the program keeps
// owning it.
class NamedObjectMaker : public QObject
{
    Q_OBJECT

public:
    explicit NamedObjectMaker(ScriptEngine::NamedObject named) : m_named(std::move(named)) {}

    Q_INVOKABLE QObject *make() const
    {
        QObject *object = m_named.Object();
        if (object)
            QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        return object;
    }

private:
    ScriptEngine::NamedObject m_named;
};

namespace {

class JScriptModule final : public ScriptModule
{
public:
    JScriptModule(ScriptEngine &engine, const QString &name) : ScriptModule(engine, name)
    {
        QJSValueIterator it(m_js.globalObject());
        while (it.hasNext()) {
            it.next();
            m_hidden.insert(it.name());
        }
        m_eval = m_js.evaluate(EvalHelper);
        m_run = m_js.evaluate(RunHelper);
        m_members = m_js.evaluate(MembersHelper);
        m_lazy = m_js.evaluate(LazyHelper);
    }

    void AddCode(const QString &code) override { evaluate(code); }
    void ExecuteStatement(const QString &statement) override { evaluate(statement); }
    QVariant Eval(const QString &expression) override { return evaluate(expression).toVariant(); }

    QVariant Run(const QString &procedure, const QVariantList &arguments) override
    {
        QJSValue args = m_js.newArray(uint(arguments.size()));
        for (int i = 0; i < arguments.size(); ++i)
            args.setProperty(quint32(i), m_js.toScriptValue(arguments[i]));
        ScriptEngine::RunningScope running(engine(), this);
        return outcome(m_run.call({m_js.globalObject(), procedure, args}), {}).toVariant();
    }

    QList<ScriptProcedure> Procedures() const override
    {
        QList<ScriptProcedure> procedures;
        QJSValueIterator it(m_js.globalObject());
        while (it.hasNext()) {
            it.next();
            if (m_hidden.contains(it.name()) || !it.value().isCallable())
                continue;
            procedures.append({it.name(), it.value().property(QStringLiteral("length")).toInt()});
        }
        return procedures;
    }

    void Publish(const ScriptEngine::NamedObject &named)
    {
        if (named.Lazy()) {
            publishLazy(named);
            return;
        }
        QObject *object = named.Object();
        if (!object)
            return;
        // The program owns its objects; the script engine must never delete them.
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        const QJSValue wrapper = m_js.newQObject(object);
        m_js.globalObject().setProperty(named.Name, wrapper);
        m_hidden.insert(named.Name);
        if (named.AddMembers)
            m_members.call({m_js.globalObject(), wrapper, memberNames(named)});
    }

    // A program object's failure, thrown in the script that called it.
    void Throw(const Error &error) { m_js.throwError(error.Description); }

private:
    void publishLazy(const ScriptEngine::NamedObject &named)
    {
        auto &maker = m_makers.emplace_back(std::make_unique<NamedObjectMaker>(named));
        QJSEngine::setObjectOwnership(maker.get(), QJSEngine::CppOwnership);
        m_hidden.insert(named.Name);
        m_lazy.call({m_js.globalObject(), named.Name, m_js.newQObject(maker.get()),
                     named.AddMembers ? memberNames(named) : m_js.newArray()});
    }

    // The names of the object's members as a script array; they are not the module's own.
    QJSValue memberNames(const ScriptEngine::NamedObject &named)
    {
        const QStringList members = HostClass::Of(named.Class()).MemberNames();
        QJSValue names = m_js.newArray(uint(members.size()));
        for (int i = 0; i < members.size(); ++i) {
            names.setProperty(quint32(i), members[i]);
            m_hidden.insert(members[i]);
        }
        return names;
    }

    QJSValue evaluate(const QString &code)
    {
        ScriptEngine::RunningScope running(engine(), this);
        return outcome(m_eval.call({code}), code);
    }

    // The value of a helper's result, or the failure it reports raised.
    QJSValue outcome(const QJSValue &result, const QString &code)
    {
        if (result.property(QStringLiteral("ok")).toBool())
            return result.property(QStringLiteral("value"));
        const QJSValue thrown = result.property(QStringLiteral("error"));
        ScriptError error;
        if (thrown.isError()) {
            error.Number = thrown.errorType() == QJSValue::SyntaxError
                               ? ErrorNumber::SyntaxError
                               : ErrorNumber::UncaughtException;
            error.Description = thrown.property(QStringLiteral("message")).toString();
            error.Line = thrown.property(QStringLiteral("lineNumber")).toInt();
            error.Text = lineOf(code, error.Line);
        } else {
            error.Number = ErrorNumber::UncaughtException;
            error.Description = thrown.toString();
        }
        fail(error);
    }

    QJSEngine m_js;
    QJSValue m_eval;
    QJSValue m_run;
    QJSValue m_members;
    QJSValue m_lazy;
    std::vector<std::unique_ptr<NamedObjectMaker>> m_makers;
    // Names of the global scope that are not the module's own procedures: the language's
    // built-ins and the published objects and members.
    QSet<QString> m_hidden;
};

} // namespace

void JScriptEngine::raiseInScript(const korvale::Error &error, void *context)
{
    static_cast<JScriptModule *>(context)->Throw(error);
}

JScriptEngine::JScriptEngine()
{
    start();
}

std::unique_ptr<ScriptModule> JScriptEngine::newModule(const QString &name)
{
    return std::make_unique<JScriptModule>(*this, name);
}

void JScriptEngine::publish(ScriptModule &module, const NamedObject &object)
{
    // Every module of this engine was made by newModule.
    static_cast<JScriptModule &>(module).Publish(object);
}

} // namespace korvale

#include "JScriptEngine.moc"
