/*
 * Builds an array from a call's arguments and reports the bounds of an existing one, both bound
 * functions going through one shared check.
 */
#include "scripting/vbscript/Builtins.h"
#include "scripting/vbscript/Convert.h"
#include "scripting/vbscript/VBErrors.h"

#include <limits>

// Array, UBound and LBound.
namespace korvale::vbscript {

namespace {

Value MakeArray(Runtime &, const Value *args, int count)
{
    // The size is passed as the upper bound: three arguments give 2, none gives -1.
    auto array = NewArray({count - 1});
    for (int i = 0; i < count; ++i)
        array->Items[std::size_t(i)] = args[i];
    return Value::Array(std::move(array));
}

// The dimension an UBound or LBound asks about, from 1.
std::size_t dimension(const Value *args, int count)
{
    if (!args[0].IsArray())
        Raise(ErrorNumber::TypeMismatch);
    const std::size_t dimensions = args[0].AsArray()->Upper.size();
    const qint32 asked = count > 1 ? ToLong(args[1]) : 1;
    if (asked < 1 || std::size_t(asked) > dimensions)
        Raise(ErrorNumber::SubscriptOutOfRange);
    // UBound(a, 2) reads Upper[1]; on a two-dimensional array, 0 or 3 has already raised.
    return std::size_t(asked - 1);
}

Value UBound(Runtime &, const Value *args, int count)
{
    const std::size_t asked = dimension(args, count);
    return Value::Long(args[0].AsArray()->Upper[asked]);
}

Value LBound(Runtime &, const Value *args, int count)
{
    // Called only for its errors, since the lower bound is 0 in every dimension.
    dimension(args, count);
    return Value::Long(0);
}

} // namespace

const Builtin ArrayBuiltins[] = {
    {"Array", 0, std::numeric_limits<int>::max(), MakeArray},
    {"UBound", 1, 2, UBound},
    {"LBound", 1, 2, LBound},
    {nullptr, 0, 0, nullptr},
};

} // namespace korvale::vbscript
