#pragma once

#include "platform/KeyedCollection.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>

namespace korvale {

class Error;
class ScriptEngine;

// What the last script failure left behind: the number and description that travel with the
// korvale::Error, the 1-based line of the code it happened on (0 when unknown) and that
// line's text.
struct ScriptError
{
    long Number = 0;
    QString Description;
    int Line = 0;
    QString Text;
};

// A procedure that a module's code declares, with the number of arguments it takes and
// whether it returns a value (a Function; a Sub does not).
struct ScriptProcedure
{
    QString Name;
    int NumArgs = 0;
    bool HasReturnValue = true;
};

// One module of an engine: a scope of its own for the code added to it. The engine's named
// objects are visible in every module. A failure records the engine's Error, raises its
// ErrorRaised event and reaches the caller as a korvale::Error with the same number and
// description.
class ScriptModule
{
public:
    virtual ~ScriptModule() = default;

    QString Name() const { return m_name; }
    // Adds the code's declarations to the module and runs its top-level statements.
    virtual void AddCode(const QString &code) = 0;
    virtual void ExecuteStatement(const QString &statement) = 0;
    // The value of an expression; arrays come back as a QVariantList, objects as QObject*,
    // null as a null QVariant and undefined as an invalid QVariant.
    virtual QVariant Eval(const QString &expression) = 0;
    // Calls a procedure of the module by name; results as Eval gives them.
    virtual QVariant Run(const QString &procedure, const QVariantList &arguments = {}) = 0;
    virtual QList<ScriptProcedure> Procedures() const = 0;

protected:
    ScriptModule(ScriptEngine &engine, const QString &name) : m_engine(engine), m_name(name) {}

    // Records the failure on the engine and raises it.
    [[noreturn]] void fail(const ScriptError &error);
    ScriptEngine &engine() const { return m_engine; }

private:
    ScriptEngine &m_engine;
    QString m_name;
};

// The program's script engine: named program objects, modules of user code (the first is
// "Global", where the engine's own AddCode, ExecuteStatement, Eval and Run go), and the
// record of the last failure. Scripts reach only the objects given to them: they can't create
// outside objects, touch files or start processes.
class ScriptEngine : public QObject
{
    Q_OBJECT

public:
    static inline const QString GlobalModule = QStringLiteral("Global");

    // The language this engine runs ("JScript", "VBScript").
    virtual QString Language() const = 0;

    // Whether scripts may show their own message and input boxes (on by default).
    bool AllowUI() const { return m_allowUI; }
    void SetAllowUI(bool allow) { m_allowUI = allow; }

    // Asks the running script to stop, as Esc does; it then fails with "The script was
    // stopped" (number 18). Safe to call from any thread; a request made while no script
    // runs is forgotten when the next one starts.
    void RequestStop() { m_stopRequested = true; }
    bool StopRequested() const { return m_stopRequested; }
    // Called about ten times a second while a script runs, so that the host can let the
    // person's input through (and call RequestStop on Esc). The JScript engine has none.
    virtual void SetPulse(std::function<void()> pulse) {}

    // Drops every module and named object and starts again with an empty "Global" module.
    // Refused with a korvale::Error while a script runs.
    void Reset();
    // Publishes a program object under a name in every module, present and future; with
    // addMembers its properties and methods are also reachable without the name in front.
    // The engine never takes ownership of the object.
    void AddObject(const QString &name, QObject *object, bool addMembers = false);
    // Publishes an object of that class which `source` makes when a script first uses the
    // name or one of its members made global, and not before.
    void AddObject(const QString &name, const QMetaObject &objectClass,
                   std::function<QObject *()> source, bool addMembers = false);

    // Adds a module; a name already taken raises the keyed collection's error.
    ScriptModule &AddModule(const QString &name);
    int ModuleCount() const { return m_modules.Count(); }
    // A module by 1-based position or by name (without letter case); one the engine does not
    // hold raises the keyed collection's error.
    ScriptModule &Module(int index) const { return *m_modules.Item(index); }
    ScriptModule &Module(const QString &name) const { return *m_modules.Item(name); }

    // The "Global" module's operations.
    void AddCode(const QString &code) { Module(GlobalModule).AddCode(code); }
    void ExecuteStatement(const QString &statement)
    {
        Module(GlobalModule).ExecuteStatement(statement);
    }
    QVariant Eval(const QString &expression) { return Module(GlobalModule).Eval(expression); }
    QVariant Run(const QString &procedure, const QVariantList &arguments = {})
    {
        return Module(GlobalModule).Run(procedure, arguments);
    }
    QList<ScriptProcedure> Procedures() const { return Module(GlobalModule).Procedures(); }

    // The last failure; cleared by ClearError.
    const ScriptError &Error() const { return m_error; }
    void ClearError() { m_error = {}; }

    // Whether a script of this engine is running (Reset is then refused).
    bool Running() const { return m_running > 0; }

    // Counts a script as running for its lifetime, so that Reset is refused meanwhile, and
    // makes it the innermost running script of the thread: the one a program object's
    // failure goes to (RaiseToScript). `context` is the back end's own (the JScript module).
    class RunningScope
    {
    public:
        explicit RunningScope(ScriptEngine &engine, void *context = nullptr)
            : m_engine(engine), m_context(context), m_outer(innermost())
        {
            if (engine.m_running++ == 0)
                engine.m_stopRequested = false;
            innermost() = this;
        }
        ~RunningScope()
        {
            --m_engine.m_running;
            innermost() = m_outer;
        }
        RunningScope(const RunningScope &) = delete;
        RunningScope &operator=(const RunningScope &) = delete;

    private:
        friend void RaiseToScript(const korvale::Error &error);
        friend void ShowOrRaiseToScript(const korvale::Error &error, int style);
        static RunningScope *&innermost()
        {
            thread_local RunningScope *scope = nullptr;
            return scope;
        }

        ScriptEngine &m_engine;
        void *m_context;
        RunningScope *m_outer;
    };

    // A program object published under a name: one given, or one its source makes when a
    // script first uses it (a window the program loads only then). Its class is known from the
    // start, so that its members can be made global before it exists. Copies share the object.
    class NamedObject
    {
    public:
        NamedObject(const QString &name, QObject *object, bool addMembers);
        NamedObject(const QString &name, const QMetaObject &objectClass,
                    std::function<QObject *()> source, bool addMembers);

        QString Name;
        bool AddMembers = false;
        // The object's class; nullptr for a null object given.
        const QMetaObject *Class() const { return m_class; }
        // Whether the source makes the object on first use.
        bool Lazy() const { return bool(m_made->Source); }
        // The object, made by the source on the first call; nullptr when the source gave none
        // or the object was deleted.
        QObject *Object() const;

    private:
        struct Made
        {
            std::function<QObject *()> Source;
            QPointer<QObject> Object;
            bool Asked = false;
        };
        const QMetaObject *m_class = nullptr;
        std::shared_ptr<Made> m_made;
    };
    const QList<NamedObject> &NamedObjects() const { return m_namedObjects; }

signals:
    // A script failed; Error() tells how. Raised before the failing operation returns.
    void ErrorRaised();
    // The text of an immediate "?expr" statement.
    void Printed(const QString &text);

protected:
    ScriptEngine() = default;
    // Call from the derived constructor: makes the "Global" module.
    void start();
    virtual std::unique_ptr<ScriptModule> newModule(const QString &name) = 0;
    // Makes a named object reachable in a module that already exists.
    virtual void publish(ScriptModule &module, const NamedObject &object) = 0;
    // Reset drops whatever the back end keeps beside the modules.
    virtual void clear() {}
    void addObject(const NamedObject &named);
    // Hands a program object's failure to the script running in `context`; by default it is
    // raised as it is, for the back end's host calls to catch.
    virtual void raiseInScript(const korvale::Error &error, void *context);

private:
    friend class ScriptModule;
    friend void RaiseToScript(const korvale::Error &error);

    KeyedCollection<std::shared_ptr<ScriptModule>> m_modules;
    QList<NamedObject> m_namedObjects;
    ScriptError m_error;
    int m_running = 0;
    bool m_allowUI = true;
    std::atomic<bool> m_stopRequested = false;
};

// How a method of a program object that scripts call reports a failure: to the innermost
// running script as that script's own error (a JScript exception the script can catch), or,
// when no script runs, raised as korvale::Error to the program's caller. The method then
// returns a harmless value. A C++ exception must never cross the JScript engine.
void RaiseToScript(const Error &error);
// How a method that scripts and the program's own commands both call reports a failure: to the
// innermost running script as RaiseToScript does, or, when no script runs, shown in a message
// box of that style (MsgBox), so that a command that called it is told once and goes on.
void ShowOrRaiseToScript(const Error &error, int style);

// A new engine of the named language ("JScript" or "VBScript", compared without letter case);
// nullptr for a language this program does not run.
std::unique_ptr<ScriptEngine> CreateScriptEngine(const QString &language);

} // namespace korvale
