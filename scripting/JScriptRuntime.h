#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

// The boundary between the JScript engine (JScriptEngine) and the module that holds Qt's
// ECMAScript engine, libkorvale_jscript.so, which the program loads when a JScript script
// first runs, so that a program that never runs one never loads the engine's libraries.
// The module links Qt alone: it reaches the program only through the QObjects and functions
// handed to it here, never through a symbol of the program. This header therefore holds only
// abstract classes and plain data.
namespace korvale::jscript {

// What running code gave: its value, or what it threw.
struct Outcome
{
    bool Ok = true;
    // The value, arrays as a QVariantList, objects as QObject*, null as a null QVariant and
    // undefined as an invalid one (only when asked for).
    QVariant Value;
    // What was thrown: an error object's message, line (1-based, 0 when unknown) and whether
    // it is a syntax error; any other value as its text.
    QString Message;
    int Line = 0;
    bool SyntaxError = false;
};

struct Procedure
{
    QString Name;
    int NumArgs = 0;
};

// One engine of the module, the scope of one script module: its own declarations, the
// language's built-ins and the objects published in it.
class Context
{
public:
    virtual ~Context() = default;

    virtual Outcome Evaluate(const QString &code, bool wantValue) = 0;
    virtual Outcome Call(const QString &procedure, const QVariantList &arguments) = 0;
    // The functions the module's code declares.
    virtual QList<Procedure> Procedures() const = 0;

    // Publishes a program object under a name; the engine never deletes it. With `members`,
    // those of its members are also reachable without the name in front.
    virtual void Publish(const QString &name, QObject *object, const QStringList &members) = 0;
    // The same for an object that `make` makes when a script first uses the name or one of
    // the members.
    virtual void PublishMade(const QString &name, std::function<QObject *()> make,
                             const QStringList &members) = 0;
    // Throws an error with that message in the script that called a program object (which
    // then returns normally).
    virtual void Throw(const QString &message) = 0;
};

class Runtime
{
public:
    virtual std::unique_ptr<Context> NewContext() = 0;
    // Follows the program's mark of who owns an object handed to the scripts
    // (core/ScriptOwnership.h).
    virtual void SetScriptOwned(QObject *object, bool scriptOwned) = 0;

protected:
    ~Runtime() = default;
};

// The module's file and its one exported function, which gives the runtime (kept for the
// process) when the module was built with this header's InterfaceVersion, and nullptr
// otherwise. Raise InterfaceVersion with every change to the classes above.
inline constexpr char ModuleFile[] = "libkorvale_jscript.so";
inline constexpr char EntryPoint[] = "KorvaleJScriptRuntime";
inline constexpr int InterfaceVersion = 1;
using Entry = Runtime *(*)(int interfaceVersion);

} // namespace korvale::jscript
