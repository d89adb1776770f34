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
constexpr long SubscriptOutOfRange = 9;   // "Subscript out of range"
constexpr long DivisionByZero = 11;       // "Division by zero"
constexpr long TypeMismatch = 13;         // "Type mismatch"
constexpr long ObjectVariableNotSet = 91; // "Object variable or With block variable not set"
constexpr long InvalidUseOfNull = 94;     // "Invalid use of Null"
constexpr long ObjectRequired = 424;      // "Object required"
constexpr long NotSupported = 438;        // "Object doesn't support this property or method"
constexpr long WrongArgumentCount = 450;  // "Wrong number of arguments or invalid property
                                          // assignment"
constexpr long DuplicateKey = 457;        // "This key is already associated with an element of
                                          // this collection"
constexpr long SyntaxError = 1002;        // "Syntax error": script code that does not parse
constexpr long UncaughtException = 5022;  // "Exception thrown and not caught"
constexpr long ElementNotFound = 35601;   // "Element not found": a key an image list lacks
constexpr long Unspecified = -2147467259; // "Unspecified error": the data layer's failure
} // namespace ErrorNumber

// The runtime's text of an error number ("Overflow" for 6); for a number not listed above,
// "Application-defined or object-defined error".
QString ErrorText(long number);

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
