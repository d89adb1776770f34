#include "scripting/vbscript/VBErrors.h"

namespace korvale::vbscript {

QString ErrorDescription(long number)
{
    switch (number) {
    case ErrorNumber::UserInterrupt:
        return QStringLiteral("The script was stopped");
    case ErrorNumber::OutOfStackSpace:
        return QStringLiteral("Out of stack space: procedures call each other too deeply");
    case ErrorNumber::ObjectVariableNotSet:
        return QStringLiteral("Object variable not set");
    default:
        return ErrorText(number, QStringLiteral("Unknown runtime error"));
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
