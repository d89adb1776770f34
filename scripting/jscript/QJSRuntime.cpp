// libkorvale_jscript.so: the JScript engine's side on Qt's ECMAScript engine (QJSEngine), behind
// scripting/JScriptRuntime.h. It links Qt alone.
#include "scripting/JScriptRuntime.h"

#include <QJSEngine>
#include <QJSValueIterator>
#include <QSet>
#include <vector>

namespace korvale::jscript {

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

} // namespace

// Gives a script the object of a name published to be made on first use; the program keeps
// owning it.
class ObjectMaker : public QObject
{
    Q_OBJECT

public:
    explicit ObjectMaker(std::function<QObject *()> make) : m_make(std::move(make)) {}

    Q_INVOKABLE QObject *make() const
    {
        QObject *object = m_make();
        if (object)
            QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        return object;
    }

private:
    std::function<QObject *()> m_make;
};

namespace {

class QJSContext final : public Context
{
public:
    QJSContext()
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

    Outcome Evaluate(const QString &code, bool wantValue) override
    {
        return outcome(m_eval.call({code}), wantValue);
    }

    Outcome Call(const QString &procedure, const QVariantList &arguments) override
    {
        QJSValue args = m_js.newArray(uint(arguments.size()));
        for (int i = 0; i < arguments.size(); ++i)
            args.setProperty(quint32(i), m_js.toScriptValue(arguments[i]));
        return outcome(m_run.call({m_js.globalObject(), procedure, args}), true);
    }

    QList<Procedure> Procedures() const override
    {
        QList<Procedure> procedures;
        QJSValueIterator it(m_js.globalObject());
        while (it.hasNext()) {
            it.next();
            if (m_hidden.contains(it.name()) || !it.value().isCallable())
                continue;
            procedures.append({it.name(), it.value().property(QStringLiteral("length")).toInt()});
        }
        return procedures;
    }

    void Publish(const QString &name, QObject *object, const QStringList &members) override
    {
        // The program owns its objects; the script engine must never delete them.
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        const QJSValue wrapper = m_js.newQObject(object);
        m_js.globalObject().setProperty(name, wrapper);
        m_hidden.insert(name);
        if (!members.isEmpty())
            m_members.call({m_js.globalObject(), wrapper, memberNames(members)});
    }

    void PublishMade(const QString &name, std::function<QObject *()> make,
                     const QStringList &members) override
    {
        auto &maker = m_makers.emplace_back(std::make_unique<ObjectMaker>(std::move(make)));
        QJSEngine::setObjectOwnership(maker.get(), QJSEngine::CppOwnership);
        m_hidden.insert(name);
        m_lazy.call(
            {m_js.globalObject(), name, m_js.newQObject(maker.get()), memberNames(members)});
    }

    void Throw(const QString &message) override { m_js.throwError(message); }

private:
    // The names as a script array; they are not the module's own.
    QJSValue memberNames(const QStringList &members)
    {
        QJSValue names = m_js.newArray(uint(members.size()));
        for (int i = 0; i < members.size(); ++i) {
            names.setProperty(quint32(i), members[i]);
            m_hidden.insert(members[i]);
        }
        return names;
    }

    // A helper's result as the program reads it.
    static Outcome outcome(const QJSValue &result, bool wantValue)
    {
        Outcome outcome;
        if (result.property(QStringLiteral("ok")).toBool()) {
            if (wantValue)
                outcome.Value = result.property(QStringLiteral("value")).toVariant();
            return outcome;
        }
        outcome.Ok = false;
        const QJSValue thrown = result.property(QStringLiteral("error"));
        if (thrown.isError()) {
            outcome.SyntaxError = thrown.errorType() == QJSValue::SyntaxError;
            outcome.Message = thrown.property(QStringLiteral("message")).toString();
            outcome.Line = thrown.property(QStringLiteral("lineNumber")).toInt();
        } else {
            outcome.Message = thrown.toString();
        }
        return outcome;
    }

    QJSEngine m_js;
    QJSValue m_eval;
    QJSValue m_run;
    QJSValue m_members;
    QJSValue m_lazy;
    std::vector<std::unique_ptr<ObjectMaker>> m_makers;
    // Names of the global scope that are not the module's own procedures: the language's
    // built-ins and the published objects and members.
    QSet<QString> m_hidden;
};

class QJSRuntime final : public Runtime
{
public:
    std::unique_ptr<Context> NewContext() override { return std::make_unique<QJSContext>(); }

    void SetScriptOwned(QObject *object, bool scriptOwned) override
    {
        QJSEngine::setObjectOwnership(object, scriptOwned ? QJSEngine::JavaScriptOwnership
                                                          : QJSEngine::CppOwnership);
    }
};

} // namespace

} // namespace korvale::jscript

extern "C" Q_DECL_EXPORT korvale::jscript::Runtime *KorvaleJScriptRuntime(int interfaceVersion)
{
    static korvale::jscript::QJSRuntime runtime;
    return interfaceVersion == korvale::jscript::InterfaceVersion ? &runtime : nullptr;
}

#include "QJSRuntime.moc"
