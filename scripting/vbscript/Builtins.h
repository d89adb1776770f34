#pragma once

#include "platform/Error.h"
#include "scripting/vbscript/Value.h"

#include <QString>

// The built-in functions and constants of the language, one family to a file.
namespace korvale::vbscript {

class Runtime;

using BuiltinFunction = Value (*)(Runtime &rt, const Value *args, int count);

// The arguments of a built-in that refuse Null, as the runtime converts them before the
// function runs: the first Null among them fails whatever the other arguments hold.
struct NullRule
{
    quint32 Arguments = 0;  // bit i: argument i fails with Invalid use of Null
    quint32 Mismatches = 0; // bit i: argument i fails with Type mismatch
    // The rule holds from this many arguments on (InStr's first argument is the start only
    // when a third one follows).
    int FromCount = 0;
};

// Where a call of a built-in may stand.
enum class CallForm : quint8
{
    Any,
    // Called as a statement ("Call CInt(1)"), it fails with error 458 once it has run.
    Value,
    // Used for its value ("x = Randomize(0)"), it fails with Type mismatch before it runs.
    Statement,
};

struct Builtin
{
    const char *Name;
    int MinArgs;
    int MaxArgs;
    BuiltinFunction Function;
    CallForm Form = CallForm::Any;
    // Set where FindBuiltin finds the built-in, from the one table of these rules.
    NullRule Nulls = {};

    // Refuses a Null as Nulls says, then runs the function.
    Value Call(Runtime &rt, const Value *args, int count) const;
};

// A built-in function by its lower-case name, or nullptr.
const Builtin *FindBuiltin(const QString &lower);
// A built-in constant (vbCrLf, vbYesNo ...) by its lower-case name, or nullptr.
const Value *FindConstant(const QString &lower);

// The families, each a table that ends with an entry without a name.
extern const Builtin StringBuiltins[];
extern const Builtin MathBuiltins[];
extern const Builtin ConversionBuiltins[];
extern const Builtin DateBuiltins[];
extern const Builtin FormatBuiltins[];
extern const Builtin ArrayBuiltins[];
extern const Builtin DialogBuiltins[];
extern const Builtin EngineBuiltins[];
extern const Builtin RefusedBuiltins[];

// Helpers the families share.
// An optional argument: the value, or nullptr when it was left out.
inline const Value *Optional(const Value *args, int count, int index)
{
    return index < count ? &args[index] : nullptr;
}
// The argument as a whole number in [min, max]; Invalid procedure call otherwise.
qint32 ArgumentInRange(const Value &value, qint32 min, qint32 max);
// Timer's value: the seconds since midnight, to the hundredth.
float SecondsSinceMidnight();

} // namespace korvale::vbscript
