#include "annotations/ProgressBarReport.h"
#include "testing/TestHome.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace korvale::testing {
namespace {

// A window with a button, a progress bar and a message label.
class ProgressBarReportTest : public TestHome
{
protected:
    ProgressBarReportTest()
        : Button(new QPushButton(QStringLiteral("Other"))), Bar(new QProgressBar),
          Message(new QLabel), Report(Bar, Message)
    {
        auto *layout = new QVBoxLayout(&Window);
        layout->addWidget(Button);
        layout->addWidget(Bar);
        layout->addWidget(Message);
        Bar->hide();
        Window.show();
        Report.EventInterval = 0; // every step lets the window through
    }

    static void Post(QWidget *to, QEvent *event) { QCoreApplication::postEvent(to, event); }

    QWidget Window;
    QPushButton *Button;
    QProgressBar *Bar;
    QLabel *Message;
    ProgressBarReport Report;
};

TEST_F(ProgressBarReportTest, ShowsTheBarAndTheWaitPointerWhileTheCommandRuns)
{
    Report.Begin(40);
    EXPECT_TRUE(Bar->isVisible());
    EXPECT_EQ(Bar->maximum(), 40);
    EXPECT_EQ(Dialogs.WaitCursorDepth, 1);
    Report.SetValue(12);
    Report.SetMessage(QStringLiteral("AAA"));
    EXPECT_EQ(Bar->value(), 12);
    EXPECT_EQ(Message->text(), "AAA");
    Report.End();
    EXPECT_FALSE(Bar->isVisible());
    EXPECT_EQ(Dialogs.WaitCursorDepth, 0);
    EXPECT_FALSE(Report.Running());
}

TEST_F(ProgressBarReportTest, EscAsksTheCommandToStopUntilTheNextBegin)
{
    Report.Begin(10);
    EXPECT_FALSE(Report.Cancelled());
    Post(Button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    Report.SetValue(1);
    EXPECT_TRUE(Report.Cancelled());
    Report.End();
    Report.Begin(10);
    EXPECT_FALSE(Report.Cancelled());
    Report.End();
}

TEST_F(ProgressBarReportTest, OtherInputIsSwallowedWhileTheCommandRuns)
{
    int clicks = 0;
    QObject::connect(Button, &QPushButton::clicked, [&] { ++clicks; });
    const QPointF centre = QRectF(Button->rect()).center();
    auto press = [&](QEvent::Type type) {
        Post(Button, new QMouseEvent(type, centre, Button->mapToGlobal(centre), Qt::LeftButton,
                                     Qt::LeftButton, Qt::NoModifier));
    };
    Report.Begin(10);
    press(QEvent::MouseButtonPress);
    press(QEvent::MouseButtonRelease);
    Post(Button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
    Report.SetValue(1);
    Report.End();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Report.Cancelled());

    press(QEvent::MouseButtonPress);
    press(QEvent::MouseButtonRelease);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ProgressBarReportTest, TheWindowCanAskToStopToo)
{
    Report.Begin(3);
    Report.Cancel();
    EXPECT_TRUE(Report.Cancelled());
    Report.End();
}

} // namespace
} // namespace korvale::testing
