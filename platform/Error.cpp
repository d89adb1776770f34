#include "platform/Error.h"

namespace korvale {

QString ErrorText(long number)
{
    switch (number) {
    case ErrorNumber::InvalidProcedureCall:
        return QStringLiteral("Invalid procedure call or argument");
    case ErrorNumber::Overflow:
        return QStringLiteral("Overflow");
    case ErrorNumber::SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case ErrorNumber::DivisionByZero:
        return QStringLiteral("Division by zero");
    case ErrorNumber::TypeMismatch:
        return QStringLiteral("Type mismatch");
    case ErrorNumber::ObjectVariableNotSet:
        return QStringLiteral("Object variable or With block variable not set");
    case ErrorNumber::InvalidUseOfNull:
        return QStringLiteral("Invalid use of Null");
    case ErrorNumber::ObjectRequired:
        return QStringLiteral("Object required");
    case ErrorNumber::NotSupported:
        return QStringLiteral("Object doesn't support this property or method");
    case ErrorNumber::WrongArgumentCount:
        return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case ErrorNumber::DuplicateKey:
        return QStringLiteral("This key is already associated with an element of this collection");
    case ErrorNumber::SyntaxError:
        return QStringLiteral("Syntax error");
    case ErrorNumber::UncaughtException:
        return QStringLiteral("Exception thrown and not caught");
    case ErrorNumber::ElementNotFound:
        return QStringLiteral("Element not found");
    case ErrorNumber::Unspecified:
        return QStringLiteral("Unspecified error");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

} // namespace korvale
