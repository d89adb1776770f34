#include <QApplication>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

// The screen of the offscreen platform: a desktop's 1600 x 1000 pixels at 96 dpi, so a window
// meets the room it would have on a person's screen (the platform's own screen is smaller than
// the main window's design size).
constexpr char ScreenConfig[] =
    R"({"screens": [{"name": "Desktop", "x": 0, "y": 0, "width": 1600, "height": 1000,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

} // namespace

// Every test program runs on Qt's offscreen platform with a full application object, so that
// logic and windows are tested the same way and no test needs a display.
int main(int argc, char **argv)
{
    QTemporaryFile config;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((platform.isEmpty() || platform == "offscreen") && config.open() &&
        config.write(ScreenConfig) == qint64(sizeof(ScreenConfig) - 1) && config.flush())
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    else if (platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
