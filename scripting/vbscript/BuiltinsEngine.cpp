#include "scripting/vbscript/Builtins.h"

// What a script may ask about the engine that runs it, and Stop, which has no debugger to
// stop in here and does nothing.
namespace korvale::vbscript {

namespace {

Value ScriptEngineName(Runtime &, const Value *, int)
{
    return Value::String(QStringLiteral("VBScript"));
}

template <qint32 Number> Value version(Runtime &, const Value *, int)
{
    return Value::Long(Number);
}

Value Stop(Runtime &, const Value *, int)
{
    return {};
}

} // namespace

const Builtin EngineBuiltins[] = {
    {"ScriptEngine", 0, 0, ScriptEngineName},
    {"ScriptEngineMajorVersion", 0, 0, version<5>},
    {"ScriptEngineMinorVersion", 0, 0, version<8>},
    {"ScriptEngineBuildVersion", 0, 0, version<1>},
    {"Stop", 0, 0, Stop},
    {nullptr, 0, 0, nullptr},
};

} // namespace korvale::vbscript
