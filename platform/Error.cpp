#include "platform/Error.h"

namespace korvale {

QString ErrorText(long number, const QString &otherwise)
{
    switch (number) {
    case ErrorNumber::InvalidProcedureCall:
        return QStringLiteral("Invalid procedure call or argument");
    case ErrorNumber::Overflow:
        return QStringLiteral("Overflow");
    case ErrorNumber::OutOfMemory:
        return QStringLiteral("Out of memory");
    case ErrorNumber::SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case ErrorNumber::ArrayLocked:
        return QStringLiteral("This array is fixed or temporarily locked");
    case ErrorNumber::DivisionByZero:
        return QStringLiteral("Division by zero");
    case ErrorNumber::TypeMismatch:
        return QStringLiteral("Type mismatch");
    case ErrorNumber::UserInterrupt:
        return QStringLiteral("User interrupt occurred");
    case ErrorNumber::OutOfStackSpace:
        return QStringLiteral("Out of stack space");
    case ErrorNumber::ProcedureNotDefined:
        return QStringLiteral("Sub or Function not defined");
    case ErrorNumber::PermissionDenied:
        return QStringLiteral("Permission denied");
    case ErrorNumber::ObjectVariableNotSet:
        return QStringLiteral("Object variable or With block variable not set");
    case ErrorNumber::InvalidUseOfNull:
        return QStringLiteral("Invalid use of Null");
    case ErrorNumber::ObjectRequired:
        return QStringLiteral("Object required");
    case ErrorNumber::NoSuchMember:
        return QStringLiteral("Object doesn't support this property or method");
    case ErrorNumber::WrongArgumentCount:
        return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case ErrorNumber::NotACollection:
        return QStringLiteral("Object not a collection");
    case ErrorNumber::DuplicateKey:
        return QStringLiteral("This key is already associated with an element of this collection");
    case ErrorNumber::VariableUndefined:
        return QStringLiteral("Variable is undefined");
    case ErrorNumber::IllegalAssignment:
        return QStringLiteral("Illegal assignment");
    case ErrorNumber::SyntaxError:
        return QStringLiteral("Syntax error");
    case ErrorNumber::NameRedefined:
        return QStringLiteral("Name redefined");
    case ErrorNumber::ColumnNotFound:
        return QStringLiteral("Item cannot be found in the collection corresponding to the "
                              "requested name or ordinal.");
    case ErrorNumber::UncaughtException:
        return QStringLiteral("Exception thrown and not caught");
    case ErrorNumber::ElementNotFound:
        return QStringLiteral("Element not found");
    case ErrorNumber::Unspecified:
        return QStringLiteral("Unspecified error");
    default:
        return otherwise;
    }
}

} // namespace korvale
