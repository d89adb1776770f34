#pragma once

#include "scripting/vbscript/ErrObject.h"
#include "scripting/vbscript/Nodes.h"

#include <QElapsedTimer>
#include <QHash>
#include <functional>

namespace korvale {
class ScriptEngine;
}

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
    // Rnd's generator: its state and its last number.
    quint32 RndSeed = 0x50000;
    float LastRnd = 0;

    ScriptEngine &Engine() const { return m_engine; }

    // The named objects, added in order; a member name already taken keeps its first owner.
    void AddNamed(const QString &name, QObject *object, bool addMembers);
    void ClearNamed() { m_named.clear(); }
    const NamedItem *FindNamed(const QString &lowerName) const;

    // Calls a procedure with arguments already bound (Slots and Refs prepared by the caller).
    Value Call(const Procedure &procedure, Value *locals, Value **refs);

    // Loop back-edges and calls come here: a stop request ends the script, and about every
    // tenth of a second the host's pulse runs.
    void Tick()
    {
        if (--m_countdown <= 0)
            poll();
    }
    void SetPulse(std::function<void()> pulse) { m_pulse = std::move(pulse); }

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

    ScriptEngine &m_engine;
    QHash<QString, NamedItem> m_named;
    std::function<void()> m_pulse;
    QElapsedTimer m_sincePulse;
    int m_countdown = 1;
    int m_depth = 0;
    int m_operations = 0;
    bool m_stopping = false;
    const char *m_stackLimit = nullptr;
    bool m_located = false;
    int m_errorLine = 0;
    const Source *m_errorText = nullptr;
};

} // namespace korvale::vbscript
