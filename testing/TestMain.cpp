#include "platform/FormRegistry.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The screen of the offscreen platform: a desktop's 1600 x 1000 pixels at 96 dpi, so a window
// meets the room it would have on a person's screen (the platform's own screen is smaller than
// the main window's design size). KORVALE_TEST_SCREEN ("1280x800") gives another size: the
// layout checks run again on a small laptop's screen that way (cmake/KorvaleTests.cmake).
QByteArray screenConfig()
{
    int width = 1600;
    int height = 1000;
    const QList<QByteArray> size = qgetenv("KORVALE_TEST_SCREEN").split('x');
    if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0) {
        width = size[0].toInt();
        height = size[1].toInt();
    }
    return QStringLiteral(R"({"screens": [{"name": "Desktop", "x": 0, "y": 0, "width": %1,)"
                          R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
        .arg(width)
        .arg(height)
        .toUtf8();
}

} // namespace

// Every test program runs on Qt's offscreen platform with a full application object, so that
// logic and windows are tested the same way and no test needs a display. It runs in a program
// folder of its own (KORVALE_HOME), empty at the start and removed at the end, whatever the
// environment names: no test reads or writes the person's files, and test programs running side
// by side share none. A test that needs a fresh folder of its own still takes a TestHome.
int main(int argc, char **argv)
{
    const QTemporaryDir home(QDir::tempPath() + QStringLiteral("/korvale-test-XXXXXX"));
    if (!home.isValid()) {
        std::fprintf(stderr, "No program folder for the tests: %s\n",
                     qPrintable(home.errorString()));
        return 1;
    }
    qputenv("KORVALE_HOME", QFile::encodeName(home.path()));
    // Qt's own settings for the user (the folder a file dialog showed last) go there too.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    QTemporaryFile config;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray screen = screenConfig();
    if ((platform.isEmpty() || platform == "offscreen") && config.open() &&
        config.write(screen) == screen.size() && config.flush())
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    else if (platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    const int status = RUN_ALL_TESTS();
    // The windows that tests loaded through their single instance and left hidden are unloaded
    // as the program unloads them when it ends, and deleted before the application goes.
    korvale::UnloadFormsExcept(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
