/*
 * Checks the object that shows a long command's progress and guards the window meanwhile. Begin
 * shows the bar and the wait pointer, SetValue moves the bar and also handles waiting events, and
 * End restores the window. The tests post keys and clicks to the event queue, where they stay
 * until SetValue or a dialog's own loop delivers them. That is how they imitate a person acting in
 * the middle of a command.
 */
#include "annotations/ProgressBarReport.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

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
        // Hidden explicitly, because showing the window would otherwise show the bar too, and the
        // test of Begin would prove nothing.
        Bar->hide();
        Window.show();
        Report.EventInterval = 0; // every step lets the window through
    }

    // The queue takes ownership of the event and deletes it after delivery, so it has to be
    // created with new.
    static void Post(QWidget *to, QEvent *event) { QCoreApplication::postEvent(to, event); }

    // The layout makes the window the parent of the three widgets, and it deletes them. It is
    // declared first so that it is destroyed last, after Report, which holds pointers to the bar
    // and the label.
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
    // Posted to an ordinary button, which shows that Esc counts wherever it is typed. Nothing
    // happens until SetValue handles the queue.
    Post(Button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    Report.SetValue(1);
    EXPECT_TRUE(Report.Cancelled());
    Report.End();
    Report.Begin(10);
    // A new Begin has to forget the earlier request, or the second command would stop at once.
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
    // The input must be used up here, while the command runs. Were it merely held back, it would
    // click the button after End and the last count would be 2, not 1.
    Report.SetValue(1);
    Report.End();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Report.Cancelled());

    // The same press and release now work, so the zero above came from the report and not from
    // badly made events.
    press(QEvent::MouseButtonPress);
    press(QEvent::MouseButtonRelease);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

// A window the command shows while it runs (a message, a question) takes the person's keys and
// clicks, so that it can be answered; a modal window that was up as the command began (the
// one that started it) takes none.
TEST_F(ProgressBarReportTest, AWindowTheCommandShowsCanBeAnswered)
{
    QDialog starter;
    auto *again = new QPushButton(QStringLiteral("Again"), &starter);
    int agains = 0;
    QObject::connect(again, &QPushButton::clicked, [&] { ++agains; });
    starter.setModal(true);
    starter.show();
    // The dialog has to be the active modal window before Begin, as that is what sets it apart
    // from the boxes opened later.
    ASSERT_EQ(QApplication::activeModalWidget(), &starter);
    Report.Begin(10);

    const QPointF centre(5, 5);
    // A button counts a click only when press and release both reach it, so the two are posted
    // together.
    const auto click = [&](QWidget *on) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            Post(on, new QMouseEvent(type, centre, on->mapToGlobal(centre), Qt::LeftButton,
                                     Qt::LeftButton, Qt::NoModifier));
    };
    const auto key = [&](int code) {
        return [code](QMessageBox &box) {
            Post(&box, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier));
        };
    };
    const struct
    {
        const char *how;
        std::function<void(QMessageBox &)> answer;
        int result;
    } cases[] = {
        {"Return", key(Qt::Key_Return), QMessageBox::Yes},
        {"Esc", key(Qt::Key_Escape), QMessageBox::No},
        {"click", [&](QMessageBox &box) { click(box.button(QMessageBox::No)); }, QMessageBox::No},
    };
    for (const auto &[how, answer, result] : cases) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Korvale"),
                        QStringLiteral("Store it?"), QMessageBox::Yes | QMessageBox::No, &starter);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        // Should the input not reach it, the box is closed with no answer instead.
        QTimer::singleShot(0, &box, [&, answer = answer] {
            // exec() blocks, so the answer is given from a timer that fires inside the box's own
            // event loop.
            answer(box);
            // Queued behind the posted input, so it runs once that input has been handled. A box
            // that is still open is then hidden, and the test fails on the result instead of
            // hanging.
            QMetaObject::invokeMethod(
                &box,
                [&] {
                    if (box.isVisible())
                        box.hide();
                },
                Qt::QueuedConnection);
        });
        EXPECT_EQ(box.exec(), result) << how;
    }
    // One of the answers was Esc. It belonged to the box and must not stop the command.
    EXPECT_FALSE(Report.Cancelled());

    click(again);
    Report.SetValue(1);
    EXPECT_EQ(agains, 0);
    Report.End();
}

TEST_F(ProgressBarReportTest, TheWindowCanAskToStopToo)
{
    Report.Begin(3);
    // Takes effect at once, with no event to be handled first.
    Report.Cancel();
    EXPECT_TRUE(Report.Cancelled());
    Report.End();
}

} // namespace
} // namespace korvale::testing
