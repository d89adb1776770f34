#include "scripting/vbscript/Runtime.h"

#include "scripting/HostObject.h"
#include "scripting/ScriptEngine.h"
#include "scripting/vbscript/VBErrors.h"

#include <pthread.h>

namespace korvale::vbscript {

namespace {

// How far apart looks at the clock come, in nanoseconds, and how many loop passes may lie
// between two at most.
constexpr qint64 PollInterval = 1000000;
// How far apart looks at the heap come, in nanoseconds.
constexpr qint64 HeapInterval = 10000000;
constexpr int MaxPassesPerPoll = 4096;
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

Runtime::NamedEntry Runtime::NamedEntry::Of(const ScriptEngine::NamedObject &object,
                                            const QString &member)
{
    NamedEntry named{object, member, std::nullopt};
    if (!object.Lazy())
        named.Object = Value::Object(object.Object());
    return named;
}

void Runtime::AddNamed(const ScriptEngine::NamedObject &object)
{
    m_named.insert(object.Name.toLower(), NamedEntry::Of(object, {}));
    if (object.AddMembers && object.Class())
        m_memberOwners.append(object);
}

void Runtime::ClearNamed()
{
    m_named.clear();
    m_memberOwners.clear();
}

std::optional<NamedItem> Runtime::FindNamed(const QString &lowerName) const
{
    auto it = m_named.constFind(lowerName);
    if (it == m_named.cend()) {
        // A member of an object that adds its members: the first such object that has it. Its
        // class is described only now, so that adding the objects costs nothing at start-up.
        for (const ScriptEngine::NamedObject &owner : m_memberOwners)
            if (const HostClass::Member *member = HostClass::Of(owner.Class()).Find(lowerName)) {
                it = m_named.insert(lowerName, NamedEntry::Of(owner, member->Name));
                break;
            }
        if (it == m_named.cend())
            return std::nullopt;
    }
    if (!it->Object) {
        QObject *object = it->Source.Object();
        if (!object)
            return std::nullopt;
        it->Object = Value::Object(object);
    }
    return NamedItem{*it->Object, it->Member};
}

Value Runtime::GlobalObject() const
{
    if (!m_memberOwners.isEmpty())
        if (const auto named = FindNamed(m_memberOwners.front().Name.toLower()))
            return named->Object;
    Raise(ErrorNumber::ObjectRequired);
}

Value Runtime::Call(const Procedure &procedure, Value *locals, Value **refs, ClassInstance *me)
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
    Frame frame{*this, *procedure.Module, procedure.Text.get(), locals, refs, false, me};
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

void Runtime::hold(const korvale::Error *error) noexcept
{
    // Quiet code run while no script runs (an object the program let go of) has nobody to
    // tell; nor has any other error than a stop or a bound.
    const long number = error ? error->Number : ErrorNumber::OutOfMemory;
    const bool bound = number == ErrorNumber::OutOfMemory || number == ErrorNumber::OutOfStackSpace;
    if (m_operations <= 1 || !(m_stopping || bound))
        return;
    try {
        m_held = error ? *error : korvale::Error(number, ErrorDescription(number));
    } catch (const std::bad_alloc &) {
        return; // no room to keep it: dropped as the others are
    }
    m_heldLine = m_located ? m_errorLine : 0;
    m_heldText = m_located ? m_errorText : nullptr;
    // A loop without statements meets it at its next pass.
    m_countdown = 0;
}

void Runtime::raiseHeld()
{
    const korvale::Error error = std::move(*m_held);
    m_held.reset();
    if (m_heldText) {
        m_located = true;
        m_errorLine = m_heldLine;
        m_errorText = m_heldText;
    }
    throw error;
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
    m_held.reset();
    m_passesPerPoll = 1;
    m_countdown = 1;
    m_clock.start();
    m_lastPoll = 0;
    m_lastPulse = 0;
    m_lastHeapCheck = 0;
    m_stackLimit = stackLimit();
    MemoryBound::Begin(m_limits);
}

void Runtime::leave()
{
    if (--m_operations > 0)
        return;
    m_stopping = false;
    m_held.reset();
    MemoryBound::End();
}

void Runtime::poll()
{
    RaiseHeld();
    const qint64 now = m_clock.nsecsElapsed();
    // Passes that came quicker than the interval: more of them before the next look; slower
    // ones: fewer.
    const qint64 since = now - m_lastPoll;
    if (since < PollInterval / 2)
        m_passesPerPoll = std::min(m_passesPerPoll * 2, MaxPassesPerPoll);
    else if (since > PollInterval * 2)
        m_passesPerPoll = std::max(m_passesPerPoll / 2, 1);
    m_countdown = m_passesPerPoll;
    m_lastPoll = now;
    if (m_pulse && now - m_lastPulse >= qint64(m_limits.PulseMilliseconds) * 1000000) {
        m_lastPulse = now;
        m_pulse();
    }
    if (m_engine.StopRequested()) {
        m_stopping = true;
        Raise(ErrorNumber::UserInterrupt);
    }
    if (now - m_lastHeapCheck >= HeapInterval) {
        m_lastHeapCheck = now;
        MemoryBound::Check();
    }
}

void Runtime::checkStack() const
{
    const auto *here = static_cast<const char *>(__builtin_frame_address(0));
    if (m_stackLimit && here < m_stackLimit)
        Raise(ErrorNumber::OutOfStackSpace);
}

} // namespace korvale::vbscript
