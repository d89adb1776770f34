// Not a benchmark by itself: the program started as app/main.cpp starts it, with the dialog
// service's test double answering any prompt, ended the moment its main window is mapped
// (MappedProbe). bench_startup launches it.
#include "bench/MappedProbe.h"
#include "core/Globals.h"
#include "platform/DialogService.h"
#include "platform/ProgramIcon.h"
#include "platform/TestDialogs.h"
#include "workbench/Startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvale"));
    QApplication::setWindowIcon(korvale::ProgramIcon());
    korvale::MappedProbe probe("korvale::ReruZuvud");
    korvale::TestDialogs dialogs;
    korvale::Globals globals;
    if (!korvale::RunStartup())
        return 1;
    return QApplication::exec();
}
