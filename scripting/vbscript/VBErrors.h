#pragma once

#include "platform/Error.h"

#include <QString>

// The VBScript runtime's error numbers that platform/Error.h does not name yet, and the way
// the interpreter raises them.
namespace korvale::vbscript {

namespace ErrorNumber {
using namespace korvale::ErrorNumber;
constexpr long OutOfMemory = 7;
constexpr long ArrayLocked = 10;
constexpr long DivisionByZero = 11;
constexpr long UserInterrupt = 18;
constexpr long OutOfStackSpace = 28;
constexpr long ProcedureNotDefined = 35;
constexpr long PermissionDenied = 70;
constexpr long ObjectNotSet = 91;
constexpr long ObjectError = 440; // a program object failed in a way of its own
constexpr long NoSuchMember = 438;
constexpr long WrongArgumentCount = 450;
constexpr long NotACollection = 451;
constexpr long VariableUndefined = 500;
constexpr long IllegalAssignment = 501;

// Compile errors.
constexpr long SyntaxError = 1002;
constexpr long ExpectedParenOpen = 1005;
constexpr long ExpectedParenClose = 1006;
constexpr long ExpectedIdentifier = 1010;
constexpr long ExpectedEquals = 1011;
constexpr long ExpectedIf = 1012;
constexpr long ExpectedTo = 1013;
constexpr long ExpectedEnd = 1014;
constexpr long ExpectedFunction = 1015;
constexpr long ExpectedSub = 1016;
constexpr long ExpectedThen = 1017;
constexpr long ExpectedWend = 1018;
constexpr long ExpectedLoop = 1019;
constexpr long ExpectedNext = 1020;
constexpr long ExpectedCase = 1021;
constexpr long ExpectedSelect = 1022;
constexpr long ExpectedExpression = 1023;
constexpr long ExpectedStatement = 1024;
constexpr long ExpectedEndOfStatement = 1025;
constexpr long ExpectedInteger = 1026;
constexpr long ExpectedWhileOrUntil = 1027;
constexpr long ExpectedWith = 1029;
constexpr long IdentifierTooLong = 1030;
constexpr long InvalidNumber = 1031;
constexpr long InvalidCharacter = 1032;
constexpr long UnterminatedString = 1033;
constexpr long FirstStatementOnly = 1042; // Option Explicit after other code
constexpr long LoopWithoutDo = 1038;
constexpr long InvalidExit = 1039;
constexpr long InvalidLoopVariable = 1040;
constexpr long NameRedefined = 1041;
constexpr long ParenthesesOnSubCall = 1044;
constexpr long ExpectedLiteral = 1045;
constexpr long ExpectedIn = 1046;
} // namespace ErrorNumber

// The interpreter's own description of a runtime error number.
QString ErrorDescription(long number);

// Raises korvale::Error with the number and its description, or the description given.
[[noreturn]] void Raise(long number);
[[noreturn]] void Raise(long number, const QString &description);

} // namespace korvale::vbscript
