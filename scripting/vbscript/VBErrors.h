#pragma once

#include "platform/Error.h"

#include <QString>

// How the interpreter words and raises the runtime's errors (their numbers are in
// platform/Error.h).
namespace korvale::vbscript {

// The interpreter's description of a runtime error number: the runtime's text, in the
// script runtime's own words where they differ, "Unknown runtime error" for a number
// without one.
QString ErrorDescription(long number);

// Raises korvale::Error with the number and its description, or the description given.
[[noreturn]] void Raise(long number);
[[noreturn]] void Raise(long number, const QString &description);

} // namespace korvale::vbscript
