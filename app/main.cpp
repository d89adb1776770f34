/*
 * Runs the application: the dialog service and the globals exist before RunStartup, whose failure
 * ends the process with 1; otherwise the event loop's status is returned.
 */
#include "core/Globals.h"
#include "platform/DialogService.h"
#include "platform/QtDialogService.h"
#include "workbench/Startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvale"));
    QApplication::setApplicationVersion(QStringLiteral(KORVALE_VERSION));

    korvale::QtDialogService dialogs;
    korvale::SetDialogService(&dialogs);
    korvale::Globals globals;

    if (!korvale::RunStartup())
        return 1;
    const int status = QApplication::exec();
    korvale::SetDialogService(nullptr);
    return status;
}
