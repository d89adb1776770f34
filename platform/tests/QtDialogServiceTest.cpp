#include "platform/QtDialogService.h"
#include "platform/ProgramIcon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

using namespace korvale;

namespace {

// Once the next modal window of the given kind is up, hands it to `answer`, which reads it and
// closes it; a test fails when another kind of window, or none, comes up.
template <typename Box, typename Answer> void whenShown(Answer answer)
{
    QTimer::singleShot(0, [answer] {
        auto *box = qobject_cast<Box *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        answer(*box);
    });
}

} // namespace

TEST(QtDialogService, EachKindOfMessageHasItsIcon)
{
    const struct
    {
        int style;
        QMessageBox::Icon icon;
    } cases[] = {
        {MsgBox::OKOnly, QMessageBox::NoIcon},
        {MsgBox::OKOnly | MsgBox::Information, QMessageBox::Information},
        {MsgBox::OKOnly | MsgBox::Exclamation, QMessageBox::Warning},
        {MsgBox::OKOnly | MsgBox::Critical, QMessageBox::Critical},
        {MsgBox::YesNo, QMessageBox::Question},
        {MsgBox::YesNoCancel, QMessageBox::Question},
        {MsgBox::OKCancel, QMessageBox::Question},
        {MsgBox::OKCancel | MsgBox::Exclamation, QMessageBox::Warning},
        {MsgBox::RetryCancel, QMessageBox::Warning},
        {MsgBox::AbortRetryIgnore | MsgBox::Critical, QMessageBox::Critical},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MessageIcon(c.style), c.icon) << c.style;
}

TEST(QtDialogService, AQuestionShowsItsIconAndTheArrowWhileTheProgramIsBusy)
{
    QtDialogService dialogs;
    dialogs.SetWaitCursor(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    Qt::CursorShape shownCursor = Qt::WaitCursor;
    whenShown<QMessageBox>([&](QMessageBox &box) {
        shownIcon = box.icon();
        shownCursor = QApplication::overrideCursor()->shape();
        box.button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(dialogs.MessageBox("Do you want to save the changes?", MsgBox::YesNo, {}),
              MsgBox::Yes);
    EXPECT_EQ(shownIcon, QMessageBox::Question);
    EXPECT_EQ(shownCursor, Qt::ArrowCursor);
    // Busy again once the question is answered.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    dialogs.SetWaitCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtDialogService, AShortMessageIsShownInABoxWideEnoughForItsTitle)
{
    QtDialogService dialogs;
    int shownWidth = 0;
    int titleWidth = 0;
    whenShown<QMessageBox>([&](QMessageBox &box) {
        shownWidth = box.width();
        titleWidth = TitleFitWidth(box.windowTitle(), box.font());
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(dialogs.MessageBox("Help is not installed.", MsgBox::Information, {}), MsgBox::OK);
    EXPECT_EQ(titleWidth, TitleFitWidth("Korvale Didorovo", QApplication::font()));
    EXPECT_EQ(shownWidth, titleWidth);
}

TEST(QtDialogService, AShortQuestionForTextIsAskedInABoxWideEnoughForItsTitle)
{
    QtDialogService dialogs;
    int shownWidth = 0;
    QString shownTitle;
    whenShown<QInputDialog>([&](QInputDialog &dialog) {
        shownWidth = dialog.width();
        shownTitle = dialog.windowTitle();
        dialog.findChild<QLineEdit *>()->setText("acme");
        dialog.accept();
    });
    EXPECT_EQ(dialogs.InputBox("Please enter the new symbol.", {}, {}, false), "acme");
    EXPECT_EQ(shownTitle, "Korvale Didorovo");
    EXPECT_EQ(shownWidth, TitleFitWidth("Korvale Didorovo", QApplication::font()));
}

TEST(QtDialogService, AQuestionForTextGivesBackNothingWhenCancelled)
{
    QtDialogService dialogs;
    QLineEdit::EchoMode shownEcho = QLineEdit::Normal;
    QString shownText;
    whenShown<QInputDialog>([&](QInputDialog &dialog) {
        shownEcho = dialog.textEchoMode();
        shownText = dialog.textValue();
        dialog.reject();
    });
    EXPECT_EQ(dialogs.InputBox("Password", "Logon", "secret", true), std::nullopt);
    EXPECT_EQ(shownEcho, QLineEdit::Password);
    EXPECT_EQ(shownText, "secret");
}

TEST(ProgramIcon, IsDrawnAtEverySize)
{
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32, 48, 256}) {
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size)) << size;
        // The dark blue of the background fills the middle of the left edge.
        EXPECT_EQ(image.pixelColor(size / 8, size / 2).name(), "#1b2a41") << size;
    }
}

// The pictures read for the window system are the ones Qt draws from the SVG at those sizes. A
// picture that differs (the SVG was changed) is saved as Qt draws it, to be copied to platform/.
TEST(ProgramIcon, GivesTheWindowSystemTheSvgsOwnPictures)
{
    const QIcon icon = ProgramIcon();
    const QIcon svg(QStringLiteral(":/korvale/korvale.svg"));
    for (const int size : {16, 32, 64, 128}) {
        const QImage drawn = svg.pixmap(size).toImage();
        const bool same = icon.pixmap(size).toImage() == drawn;
        const QString name = QStringLiteral("ProgramIcon-%1.png").arg(size);
        if (!same)
            drawn.convertToFormat(QImage::Format_ARGB32).save(name);
        EXPECT_TRUE(same) << name.toStdString() << " differs from the SVG: see "
                          << QDir::current().filePath(name).toStdString();
    }
    // As the SVG's engine: a scalable picture, no size of its own.
    EXPECT_TRUE(icon.availableSizes().isEmpty());
    EXPECT_EQ(icon.actualSize(QSize(48, 48)), QSize(48, 48));
}

// The window a question was asked from has the keyboard back afterwards, in the control that had
// it, though another window of the program took it while the box was up (as a window manager
// may hand it to a tool window's owner).
TEST(QtDialogService, TheWindowAskedFromHasTheKeyboardBackAfterTheAnswer)
{
    QWidget owner;
    owner.show();
    QWidget tool(&owner, Qt::Tool);
    auto *first = new QLineEdit(&tool);
    auto *second = new QLineEdit(&tool);
    second->move(0, 40);
    tool.show();
    QApplication::setActiveWindow(&tool);
    second->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), second);

    QtDialogService dialogs;
    whenShown<QMessageBox>([&](QMessageBox &box) {
        QApplication::setActiveWindow(&owner);
        box.accept();
    });
    dialogs.MessageBox(QStringLiteral("Sure?"), MsgBox::OKOnly, QString());
    // Activation goes through the window system.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &tool);
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_NE(QApplication::focusWidget(), first);
}

// A message with a word longer than the box can be wide (a long path) is broken inside the
// word, so that none of it is cut off at the box's edge.
TEST(QtDialogService, AWordWiderThanTheBoxIsBrokenNotCutOff)
{
    QtDialogService dialogs;
    const QString path = QStringLiteral("/home/trader/") + QString(300, QLatin1Char('x'));
    int labelWidth = 0;
    int neededWidth = 0;
    int boxWidth = 0;
    int screenWidth = 0;
    whenShown<QMessageBox>([&](QMessageBox &box) {
        const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        labelWidth = label->width();
        neededWidth = label->minimumSizeHint().width();
        boxWidth = box.width();
        screenWidth = box.screen()->availableGeometry().width();
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(dialogs.MessageBox(QStringLiteral("Can't open ") + path, MsgBox::Critical, {}),
              MsgBox::OK);
    EXPECT_LE(neededWidth, labelWidth);
    EXPECT_LT(boxWidth, screenWidth);
}
