#include "scripting/vbscript/VBErrors.h"

namespace korvale::vbscript {

QString ErrorDescription(long number)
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
        return QStringLiteral("The script was stopped");
    case ErrorNumber::OutOfStackSpace:
        return QStringLiteral("Out of stack space: procedures call each other too deeply");
    case ErrorNumber::ProcedureNotDefined:
        return QStringLiteral("Sub or Function not defined");
    case ErrorNumber::PermissionDenied:
        return QStringLiteral("Permission denied");
    case ErrorNumber::ObjectNotSet:
        return QStringLiteral("Object variable not set");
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
    case ErrorNumber::VariableUndefined:
        return QStringLiteral("Variable is undefined");
    case ErrorNumber::IllegalAssignment:
        return QStringLiteral("Illegal assignment");
    case ErrorNumber::NameRedefined:
        return QStringLiteral("Name redefined");
    default:
        return QStringLiteral("Unknown runtime error");
    }
}

void Raise(long number)
{
    throw korvale::Error(number, ErrorDescription(number));
}

void Raise(long number, const QString &description)
{
    throw korvale::Error(number, description);
}

} // namespace korvale::vbscript
