#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs on Qt's offscreen platform with a full application object, so that
// logic and windows are tested the same way and no test needs a display.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
