#include "core/Globals.h"
#include "platform/DialogService.h"
#include "platform/ProgramIcon.h"
#include "platform/QtDialogService.h"
#include "workbench/Startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvale"));
    QApplication::setApplicationVersion(QStringLiteral(KORVALE_VERSION));
    // Every window carries the program's icon; desktops match it to packaging/korvale.desktop.
    QApplication::setWindowIcon(korvale::ProgramIcon());
    QApplication::setDesktopFileName(QStringLiteral("korvale"));

    korvale::QtDialogService dialogs;
    korvale::SetDialogService(&dialogs);
    korvale::Globals globals;

    if (!korvale::RunStartup())
        return 1;
    const int status = QApplication::exec();
    korvale::SetDialogService(nullptr);
    return status;
}
