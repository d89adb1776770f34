/*
 * Asks the dialog service for a CSV path, and writes an export's bytes through a temporary file
 * that replaces the target on commit.
 */
#include "platform/ListExport.h"

#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"

#include <QSaveFile>

namespace korvale {

QString AskListExportFile(const QString &caption)
{
    return Dialogs().SaveFileName(
        QStringLiteral("Export"),
        QStringLiteral(
            "Comma delimited values (*.csv *.CSV);;All Files(*.*) (*);;Directories (*.)"),
        ProgramFile(caption + QStringLiteral(".csv")));
}

bool WriteListExport(const QString &file, const QByteArray &text)
{
    QSaveFile out(file);
    // A short write counts as failure; without the commit, the temporary file is discarded.
    if (out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit())
        return true;
    // Both texts go into one arg call, so a "%2" within the file name stays as it is.
    MsgBoxShow(
        QStringLiteral("The list could not be exported to %1: %2").arg(file, out.errorString()),
        MsgBox::Critical);
    return false;
}

} // namespace korvale
