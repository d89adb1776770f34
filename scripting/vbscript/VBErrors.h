#pragma once

#include "platform/Error.h"

#include <QString>

// The script runtime's own error numbers, beside the program's in platform/Error.h.
namespace korvale::ErrorNumber {
// "For loop not initialized": the Next of a loop whose head failed under On Error Resume Next
constexpr long ForLoopNotInitialized = 92;
// "Variable uses an Automation type not supported in VBScript"
constexpr long UnsupportedType = 458;
// "Class not defined"
constexpr long ClassNotDefined = 506;
// Compile errors of classes.
constexpr long ExpectedClass = 1047;
constexpr long OutsideClass = 1048;
constexpr long ExpectedPropertyKind = 1049;
constexpr long ExpectedProperty = 1050;
constexpr long InconsistentArguments = 1051;
constexpr long SecondDefault = 1052;
constexpr long EventWithArguments = 1053;
constexpr long PropertyWithoutValue = 1054;
constexpr long DefaultNotPublic = 1057;
constexpr long DefaultNotGet = 1058;
// "Syntax error in regular expression"
constexpr long RegExpSyntax = 5017;
} // namespace korvale::ErrorNumber

// How the interpreter words and raises the runtime's errors.
namespace korvale::vbscript {

// The interpreter's description of a runtime error number: the runtime's text, in the
// script runtime's own words where they differ, "Unknown runtime error" for a number
// without one.
QString ErrorDescription(long number);

// Raises korvale::Error with the number and its description, or the description given.
[[noreturn]] void Raise(long number);
[[noreturn]] void Raise(long number, const QString &description);

} // namespace korvale::vbscript
