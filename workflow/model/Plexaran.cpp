/*
 * Supplies the library's name and version, its message box and the runtime errors that the model
 * code throws or recognises.
 */
#include "workflow/model/Plexaran.h"

#include "platform/DialogService.h"

namespace plxr {

QString LibraryVersion()
{
    return QStringLiteral("1.0");
}

QString LibraryTitle()
{
    return QStringLiteral("Plexaran");
}

void ShowMessage(const QString &text)
{
    korvale::MsgBoxShow(text, korvale::MsgBox::OKOnly, LibraryTitle());
}

korvale::Error ObjectNotSetError()
{
    return korvale::Error(korvale::ErrorNumber::ObjectVariableNotSet);
}

void ThrowObjectNotSet()
{
    throw ObjectNotSetError();
}

korvale::Error ObjectRequiredError()
{
    return korvale::Error(korvale::ErrorNumber::ObjectRequired, QStringLiteral("Object required"));
}

bool IsNotFoundError(const korvale::Error &error)
{
    // Either number counts, so a caller need not know whether a key or a position was missed.
    return error.Number == korvale::ErrorNumber::InvalidProcedureCall ||
           error.Number == korvale::ErrorNumber::SubscriptOutOfRange;
}

} // namespace plxr
