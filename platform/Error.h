#pragma once

#include <QString>
#include <exception>
#include <string>

namespace korvale {

// Error numbers of the runtime that the program raises and its callers compare with. Each has
// the runtime's text, given by ErrorText.
namespace ErrorNumber {
constexpr long InvalidProcedureCall = 5;  // "Invalid procedure call or argument"
constexpr long Overflow = 6;              // "Overflow"
constexpr long OutOfMemory = 7;           // "Out of memory"
constexpr long SubscriptOutOfRange = 9;   // "Subscript out of range"
constexpr long ArrayLocked = 10;          // "This array is fixed or temporarily locked"
constexpr long DivisionByZero = 11;       // "Division by zero"
constexpr long TypeMismatch = 13;         // "Type mismatch"
constexpr long UserInterrupt = 18;        // "User interrupt occurred"
constexpr long OutOfStackSpace = 28;      // "Out of stack space"
constexpr long ProcedureNotDefined = 35;  // "Sub or Function not defined"
constexpr long PermissionDenied = 70;     // "Permission denied"
constexpr long ObjectVariableNotSet = 91; // "Object variable or With block variable not set"
constexpr long InvalidUseOfNull = 94;     // "Invalid use of Null"
constexpr long ObjectRequired = 424;      // "Object required"
constexpr long NoSuchMember = 438;        // "Object doesn't support this property or method"
constexpr long ObjectError = 440;         // a program object's own failure, in its own words
constexpr long WrongArgumentCount = 450;  // "Wrong number of arguments or invalid property
                                          // assignment"
constexpr long NotACollection = 451;      // "Object not a collection"
constexpr long DuplicateKey = 457;        // "This key is already associated with an element of
                                          // this collection"
constexpr long VariableUndefined = 500;   // "Variable is undefined"
constexpr long IllegalAssignment = 501;   // "Illegal assignment"
constexpr long ColumnNotFound = 3265;     // "Item cannot be found in the collection
                                          // corresponding to the requested name or ordinal."
constexpr long UncaughtException = 5022;  // "Exception thrown and not caught"
constexpr long ElementNotFound = 35601;   // "Element not found": a key an image list lacks
constexpr long Unspecified = -2147467259; // "Unspecified error": the data layer's failure

// Script code that does not compile. The compiler words each where it finds it ("Expected
// ')'"); only the first two have a text here.
constexpr long SyntaxError = 1002;   // "Syntax error"
constexpr long NameRedefined = 1041; // "Name redefined"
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
constexpr long LoopWithoutDo = 1038;
constexpr long InvalidExit = 1039;
constexpr long InvalidLoopVariable = 1040;
constexpr long FirstStatementOnly = 1042; // Option Explicit after other code
constexpr long ParenthesesOnSubCall = 1044;
constexpr long ExpectedLiteral = 1045;
constexpr long ExpectedIn = 1046;
} // namespace ErrorNumber

// The runtime's text of an error number ("Overflow" for 6); `otherwise` for a number without
// a text above.
QString ErrorText(long number, const QString &otherwise = QStringLiteral("Application-defined or "
                                                                         "object-defined error"));

// The one error type that travels to a caller: a number and a description, like the
// runtime's error object. Code that traps errors locally never throws it.
class Error : public std::exception
{
public:
    Error(long number, QString description)
        : Number(number), Description(std::move(description)), m_what(Description.toStdString())
    {
    }
    // The error with the runtime's text of its number.
    explicit Error(long number) : Error(number, ErrorText(number)) {}

    const char *what() const noexcept override { return m_what.c_str(); }

    long Number;
    QString Description;

private:
    std::string m_what;
};

} // namespace korvale
