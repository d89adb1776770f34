#pragma once

#include "scripting/ScriptEngine.h"
#include "scripting/vbscript/ErrObject.h"
#include "scripting/vbscript/Limits.h"
#include "scripting/vbscript/Nodes.h"

#include <QElapsedTimer>
#include <QHash>
#include <functional>
#include <optional>

namespace korvale::vbscript {

// A program object published to the scripts by name, or one of its members made global.
struct NamedItem
{
    Value Object;
    QString Member; // empty for the object itself
};

// What all modules of one engine share while scripts run: the Err object, the call depth, the
// named objects, the stop request and the place of the error being raised.
class Runtime
{
public:
    // Procedures calling each other deeper than this fail with Out of stack space.
    static constexpr int MaxCallDepth = 1000;

    explicit Runtime(ScriptEngine &engine) : m_engine(engine) {}

    ErrObject Err;
    // Rnd's generator: its state, which is also its last number (in 1/2^24).
    quint32 RndSeed = 0x50000;

    ScriptEngine &Engine() const { return m_engine; }

    // The named objects, added in order; a name wins over a member of the same name, and a
    // member name keeps its first owner. One made on first use is made when code that names
    // it, or a member of it, compiles.
    void AddNamed(const ScriptEngine::NamedObject &object);
    void ClearNamed();
    std::optional<NamedItem> FindNamed(const QString &lowerName) const;
    // What Me names outside a class: the first object added with its members global; Object
    // required when there is none.
    Value GlobalObject() const;

    // Calls a procedure with arguments already bound (Slots and Refs prepared by the caller),
    // for an object when it is one of a class.
    Value Call(const Procedure &procedure, Value *locals, Value **refs,
               ClassInstance *me = nullptr);
    // Runs code whose failure nobody is there to see (Class_Terminate): its errors are
    // dropped, and the error being raised meanwhile keeps its place. A stop and a bound
    // reached (Out of memory, Out of stack space) are not dropped but held, and raised by
    // RaiseHeld once the statement that let go of the object has ended; until then, and once
    // the script is stopping, such code no longer runs.
    template <typename Body> void RunQuietly(Body &&body)
    {
        if (m_stopping || m_held)
            return;
        const Operation operation(*this);
        const bool located = m_located;
        const int line = m_errorLine;
        const Source *text = m_errorText;
        try {
            body();
        } catch (const korvale::Error &error) {
            hold(&error);
        } catch (const std::bad_alloc &) {
            hold(nullptr);
        }
        m_located = located;
        m_errorLine = line;
        m_errorText = text;
    }
    // Raises the stop or bound held from quiet code, where it happened.
    void RaiseHeld()
    {
        if (m_held) [[unlikely]]
            raiseHeld();
    }

    // The engine's modules are being taken down: the scripts' objects go without running
    // their Class_Terminate. A new module opens the runtime again.
    void Close() { m_closing = true; }
    void Open() { m_closing = false; }
    bool Closing() const { return m_closing; }

    // Loop back-edges and calls come here. Every few passes, as many as take about a
    // millisecond, the runtime looks up: a stop request ends the script, the host's pulse runs
    // when its time has come, and a heap grown past its bound raises Out of memory.
    void Tick()
    {
        if (--m_countdown <= 0)
            poll();
    }
    // Built-ins that work long on one call come here between pieces of their work.
    void Interruptible() { poll(); }
    void SetPulse(std::function<void()> pulse) { m_pulse = std::move(pulse); }
    void SetLimits(const Limits &limits) { m_limits = limits; }

    // Where the error being raised happened: the first (innermost) statement that sees it.
    void Locate(int line, const Source *text);
    int ErrorLine() const { return m_errorLine; }
    QString ErrorText() const;
    void ClearLocation() { m_located = false; }
    // A stop request unwinds through On Error Resume Next.
    bool Stopping() const { return m_stopping; }

    // Output of the immediate form "?expr".
    void Print(const QString &text);

    // An operation of the engine (nested ones included) for its lifetime.
    class Operation
    {
    public:
        explicit Operation(Runtime &rt) : m_rt(rt) { rt.enter(); }
        ~Operation() { m_rt.leave(); }
        Operation(const Operation &) = delete;
        Operation &operator=(const Operation &) = delete;

    private:
        Runtime &m_rt;
    };

private:
    void enter();
    void leave();
    void poll();
    void checkStack() const;
    // Holds the error of quiet code when it must be raised; nullptr for Out of memory.
    void hold(const korvale::Error *error) noexcept;
    [[noreturn]] void raiseHeld();

    ScriptEngine &m_engine;
    struct NamedEntry
    {
        ScriptEngine::NamedObject Source;
        QString Member;
        // The object as scripts hold it: at once for one given, on first use for one made.
        mutable std::optional<Value> Object;

        static NamedEntry Of(const ScriptEngine::NamedObject &object, const QString &member);
    };
    // By lower-case name: the objects, and each member of an object in m_memberOwners once
    // it has been looked up.
    mutable QHash<QString, NamedEntry> m_named;
    QList<ScriptEngine::NamedObject> m_memberOwners;
    std::function<void()> m_pulse;
    Limits m_limits;
    QElapsedTimer m_clock;      // since the outermost operation began
    qint64 m_lastPoll = 0;      // nanoseconds on m_clock
    qint64 m_lastPulse = 0;     // nanoseconds on m_clock
    qint64 m_lastHeapCheck = 0; // nanoseconds on m_clock
    int m_passesPerPoll = 1;    // adapted so that polls come about a millisecond apart
    int m_countdown = 1;
    int m_depth = 0;
    int m_operations = 0;
    bool m_stopping = false;
    bool m_closing = false;
    const char *m_stackLimit = nullptr;
    bool m_located = false;
    int m_errorLine = 0;
    const Source *m_errorText = nullptr;
    // The error held from quiet code, and where it happened.
    std::optional<korvale::Error> m_held;
    int m_heldLine = 0;
    const Source *m_heldText = nullptr;
};

} // namespace korvale::vbscript
