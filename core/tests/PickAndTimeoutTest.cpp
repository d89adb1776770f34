/*
 * Checks two small windows through their public widgets: a frameless one holding an editable
 * drop-down list, and a fixed-size prompt with two buttons. The first answers by hiding, so its
 * tests keep it on the stack and read the choice from the list's text afterwards. The second is
 * destroyed by a click on either button, so the test that clicks creates it on the heap. That
 * destruction is deferred, and processDeletes has to run before the result can be seen.
 */
#include "core/frmComboSelect.h"
#include "core/tests/ControlsTestSupport.h"
#include "core/zfrmTimeout.h"
#include "platform/FormRegistry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace korvale;

namespace {

// What the caller does: empty the list, set its text, add the entries, place and show.
void offer(frmComboSelect &pick)
{
    pick.ComboBox->clear();
    pick.ComboBox->setEditText("<select>");
    pick.ComboBox->addItems({"Low", "Medium", "High"});
    pick.move(100, 200);
    pick.show();
}

void processDeletes()
{
    // No event loop runs in these tests, so windows marked for later deletion would stay alive
    // until asked for by event type. The null receiver covers the deletions of whatever objects
    // have one pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The pixel sizes come from 15 twips to a pixel: 2070 / 15 = 138 and 315 / 15 = 21.
TEST(frmComboSelect, IsABorderlessListOfTheDesignedSize)
{
    frmComboSelect pick;
    EXPECT_EQ(pick.windowTitle(), "Select");
    EXPECT_TRUE(pick.windowFlags() & Qt::FramelessWindowHint);
    // 2070 twips wide; as tall as designed (315 twips) or as the list needs at the font.
    EXPECT_EQ(pick.size(), QSize(138, std::max(21, pick.ComboBox->minimumSizeHint().height())));
    pick.show();
    EXPECT_EQ(pick.ComboBox->geometry(), pick.rect()); // all of the list shows
    // The capital S sets the window's own first text apart from the lower-case one that offer
    // writes.
    EXPECT_EQ(pick.ComboBox->currentText(), "<Select>");
    EXPECT_TRUE(IsFormLoaded("frmComboSelect"));
}

TEST(frmComboSelect, ClickingAnEntryHidesTheWindowWithTheChoiceAsText)
{
    frmComboSelect pick;
    offer(pick);
    EXPECT_EQ(pick.ComboBox->currentText(), "<select>");
    pick.ComboBox->showPopup();
    QAbstractItemView *list = pick.ComboBox->view();
    // The popup has to be open first, because the entry's rectangle comes from the laid-out list.
    // Row 2, counted from 0, is High.
    const QRect entry = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    EXPECT_FALSE(pick.isVisible());
    EXPECT_EQ(pick.ComboBox->currentText(), "High");
}

TEST(frmComboSelect, TypingChangesTheTextWithoutClosing)
{
    frmComboSelect pick;
    offer(pick);
    pick.ComboBox->lineEdit()->selectAll();
    QTest::keyClicks(pick.ComboBox->lineEdit(), "High");
    QTest::keyClick(pick.ComboBox->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(pick.isVisible());
    EXPECT_EQ(pick.ComboBox->currentText(), "High");
    // Return on a text equal to an entry neither picks it nor adds a second High.
    EXPECT_EQ(pick.ComboBox->count(), 3);
}

TEST(frmComboSelect, RendersWithoutADisplay)
{
    frmComboSelect pick;
    const QImage image = pick.grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), pick.size());
}

TEST(zfrmTimeout, AsksWhetherToKeepWaitingCentredOnTheScreen)
{
    auto *timeout = new zfrmTimeout;
    EXPECT_EQ(timeout->windowTitle(), "Internet Timeout");
    EXPECT_EQ(timeout->Label1->text(),
              "Your internet request has timed out.  Do you want to continue to wait?");
    EXPECT_EQ(timeout->Command1->text(), "OK");
    EXPECT_EQ(timeout->Command2->text(), "Cancel");
    EXPECT_EQ(timeout->size(), QSize(281, 116));
    EXPECT_EQ(timeout->minimumSize(), timeout->maximumSize());
    timeout->show();
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // One pixel of difference is allowed, since the centre of a rectangle is rounded to whole
    // pixels.
    EXPECT_LE((timeout->frameGeometry().center() - centre).manhattanLength(), 1);
    delete timeout;
}

TEST(zfrmTimeout, EitherButtonUnloadsTheWindow)
{
    for (bool ok : {true, false}) {
        // The guarded pointer turns null when the window is destroyed, which is what the check
        // after processDeletes reads.
        QPointer<zfrmTimeout> timeout = new zfrmTimeout;
        timeout->show();
        EXPECT_TRUE(IsFormLoaded("zfrmTimeout"));
        (ok ? timeout->Command1 : timeout->Command2)->click();
        processDeletes();
        EXPECT_TRUE(timeout.isNull()) << (ok ? "OK" : "Cancel");
        EXPECT_FALSE(IsFormLoaded("zfrmTimeout"));
    }
}

TEST(zfrmTimeout, RendersWithoutADisplay)
{
    zfrmTimeout timeout;
    const QImage image = timeout.grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(281, 116));
}
