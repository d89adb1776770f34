#pragma once

#include "platform/Error.h"

namespace korvale::fuzzy {

// The runtime's errors that the fuzzy operations raise to their callers.
constexpr long DivisionByZero = 11;

[[noreturn]] inline void RaiseSubscriptOutOfRange()
{
    throw Error(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

[[noreturn]] inline void RaiseDivisionByZero()
{
    throw Error(DivisionByZero, QStringLiteral("Division by zero"));
}

} // namespace korvale::fuzzy
