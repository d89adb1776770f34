#include "scripting/vbscript/Runtime.h"

#include "scripting/HostObject.h"
#include "scripting/ScriptEngine.h"
#include "scripting/vbscript/VBErrors.h"

#include <pthread.h>

namespace korvale::vbscript {

namespace {

// Loop passes between two looks at the clock.
constexpr int TicksPerPoll = 4096;
constexpr qint64 PulseMilliseconds = 100;
// Stack kept free below the deepest call, for the statements and expressions it runs.
constexpr std::size_t StackReserve = 1024 * 1024;

// The lowest address the running thread's stack may grow to, plus the reserve.
const char *stackLimit()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return nullptr;
    void *low = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attributes, &low, &size);
    pthread_attr_destroy(&attributes);
    if (!low || size <= StackReserve)
        return nullptr;
    return static_cast<const char *>(low) + StackReserve;
}

} // namespace

QString Source::Line(int line) const
{
    if (line < 1 || line > Lines.size())
        return {};
    return Lines[line - 1];
}

void Runtime::AddNamed(const QString &name, QObject *object, bool addMembers)
{
    m_named.insert(name.toLower(), NamedItem{Value::Object(object), {}});
    if (!addMembers || !object)
        return;
    for (const QString &member : HostClass::Of(object->metaObject()).MemberNames()) {
        const QString key = member.toLower();
        if (!m_named.contains(key))
            m_named.insert(key, NamedItem{Value::Object(object), member});
    }
}

const NamedItem *Runtime::FindNamed(const QString &lowerName) const
{
    const auto it = m_named.constFind(lowerName);
    return it == m_named.cend() ? nullptr : &*it;
}

Value Runtime::Call(const Procedure &procedure, Value *locals, Value **refs)
{
    if (m_depth >= MaxCallDepth)
        Raise(ErrorNumber::OutOfStackSpace);
    checkStack();
    Tick();
    ++m_depth;
    struct Depth
    {
        int &depth;
        ~Depth() { --depth; }
    } depth{m_depth};

    for (const auto &[slot, upper] : procedure.FixedArrays)
        locals[slot] = DeclaredArray(upper);
    Frame frame{*this, *procedure.Module, procedure.Text.get(), locals, refs};
    ExecBlock(procedure.Body, frame);
    return procedure.IsFunction ? std::move(locals[0]) : Value();
}

void Runtime::Locate(int line, const Source *text)
{
    if (m_located)
        return;
    m_located = true;
    m_errorLine = line;
    m_errorText = text;
}

QString Runtime::ErrorText() const
{
    return m_located && m_errorText ? m_errorText->Line(m_errorLine) : QString();
}

void Runtime::Print(const QString &text)
{
    emit m_engine.Printed(text);
}

void Runtime::enter()
{
    if (m_operations++ > 0)
        return;
    m_stopping = false;
    m_located = false;
    m_countdown = TicksPerPoll;
    m_sincePulse.start();
    m_stackLimit = stackLimit();
}

void Runtime::leave()
{
    if (--m_operations == 0)
        m_stopping = false;
}

void Runtime::poll()
{
    m_countdown = TicksPerPoll;
    if (m_pulse && m_sincePulse.elapsed() >= PulseMilliseconds) {
        m_sincePulse.restart();
        m_pulse();
    }
    if (m_engine.StopRequested()) {
        m_stopping = true;
        Raise(ErrorNumber::UserInterrupt);
    }
}

void Runtime::checkStack() const
{
    const auto *here = static_cast<const char *>(__builtin_frame_address(0));
    if (m_stackLimit && here < m_stackLimit)
        Raise(ErrorNumber::OutOfStackSpace);
}

} // namespace korvale::vbscript
