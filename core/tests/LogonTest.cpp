/*
 * Drives the logon window through its own widgets and checks three things: what it shows, what it
 * leaves in Action, and what reaches the User table. The fixture stores a user dave and shows the
 * window with an empty Action, so a test begins in the login frame unless it reopens the window
 * itself. A correct logon hides the window at once, or leads to the profile frame when
 * chkChangeProfile was checked before submitting. The profile grid edits the user held by
 * Current(), which is why tests compare that object with the row read by SQL. The last two tests
 * repeat a save and a password change while another program holds the write lock.
 */
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "core/User.h"
#include "core/frmLogon.h"
#include "core/tests/ControlsTestSupport.h"
#include "testing/BesideAWriter.h"
#include "testing/TestApp.h"
#include "testing/WriteLockHolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace korvale;

namespace {
// The tests compare this with the whole label text, so the two spaces after the first sentence
// count.
const QString Failed = "Login failed.  Please check logon inputs and try again.";
} // namespace

// The base is built before the members and destroyed after them, so the window never outlives what
// TestApp provides.
class Logon : public korvale::testing::TestApp
{
protected:
    Logon()
    {
        dave = storedUser("dave", "Dave", "dave-pass");
        // Action is set before show because the window picks its first frame from it: empty opens
        // the login frame, "Change Profile" opens the password frame.
        window.Action = QString();
        window.show();
    }

    // The save comes first because ChangePassword finds the user by RecId, and a new user has no
    // row until it is saved. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value, so a failure here is reported and the test goes on.
    std::shared_ptr<User> storedUser(const QString &name, const QString &commonName,
                                     const QString &password)
    {
        auto user = std::make_shared<User>();
        user->UserName = name;
        user->CommonName = commonName;
        user->FirstName = "First";
        EXPECT_TRUE(user->Save());
        EXPECT_TRUE(ChangePassword(user->RecId, password));
        return user;
    }

    // The click runs the window's handler before this returns, so a test can check the outcome on
    // the next line. setText also works on a disabled box, which lets a test submit again after an
    // admitted logon has disabled both boxes.
    void submit(const QString &name, const QString &password)
    {
        window.txtUserName->setText(name);
        window.txtPassword->setText(password);
        window.cmdSubmit->click();
    }

    // The person edits one text field of the profile in the grid.
    void editProfile(const QString &field, const QString &text)
    {
        // The cast gives null when the field's editor is of another kind. The ASSERT then leaves
        // only this helper, not the calling test.
        auto *editor = qobject_cast<TextPropertyEditor *>(window.ctlProperties->Editor(field));
        ASSERT_NE(editor, nullptr) << field.toStdString();
        editor->Edit->setText(text);
        // Setting the text from code does not finish an edit as leaving the box does, so the value
        // is handed on explicitly.
        editor->Commit();
    }

    // isVisible is true only when the parents are visible too, so this gives null while the window
    // is hidden. If two frames were shown at once, the first in the list would be returned.
    QFrame *visibleFrame() const
    {
        for (QFrame *frame : {window.LoginFrame, window.ProfileFrame, window.PasswordFrame})
            if (frame->isVisible())
                return frame;
        return nullptr;
    }

    // Its RecId ties the SQL checks to the row stored by the constructor.
    std::shared_ptr<User> dave;
    MultiUser_frmLogOn window;
};

TEST_F(Logon, StartsInTheLoginFrame)
{
    EXPECT_EQ(window.windowTitle(), "User Logon");
    EXPECT_EQ(visibleFrame(), window.LoginFrame);
    EXPECT_FALSE(window.cmdEnter->isVisible());
    EXPECT_EQ(window.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(window.cmdSubmit->toolTip(), "Attempt lonon.");
    // Both buttons wait for an edit: Save for a change in the grid, Confirm for a change in the
    // password boxes.
    EXPECT_FALSE(window.cmdSave->isEnabled());
    EXPECT_FALSE(window.cmdConfirm->isEnabled());
    EXPECT_FALSE(window.ctlProperties->DialogStyle());
}

// The limit lies between the third and the fourth failure: attempts 1 to 3 leave the window open
// with Action still empty, attempt 4 hides it with "Denied".
TEST_F(Logon, ThreeFailuresShowTheTextAndTheFourthIsDenied)
{
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // Cleared on each round so that the text of the previous attempt cannot satisfy the check.
        window.lblMessage->clear();
        submit("dave", "wrong");
        EXPECT_EQ(window.lblMessage->text(), Failed) << attempt;
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.Action, "");
    }
    // Cleared once more so that an empty label afterwards proves the fourth failure wrote nothing
    // there.
    window.lblMessage->clear();
    submit("dave", "wrong");
    EXPECT_EQ(window.Action, "Denied");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.lblMessage->text(), "");
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    EXPECT_EQ(window.FailedAttempts(), 4);
}

// Relies on the row a fresh database starts with: Id 1 and an empty password, which the logon
// accepts like any other matching password.
TEST_F(Logon, AFreshDatabasesAdministratorLogsOnWithAnEmptyPassword)
{
    submit("Administrator", "");
    EXPECT_EQ(window.Action, "Admit");
    ASSERT_NE(Current().User(), nullptr);
    EXPECT_EQ(Current().UserId(), 1);
    EXPECT_EQ(window.windowTitle(), "Welcome Administrator");
    EXPECT_EQ(window.FailedAttempts(), 0);
}

// A success does not reset the count. Two failures, an admitted logon and one more failure make 3,
// which still shows the text; the next one is the fourth and is denied.
TEST_F(Logon, ACorrectLogonAfterTwoFailuresAdmitsAndTheCountGoesOn)
{
    submit("dave", "wrong");
    // An unknown name counts as a failure just as a wrong password does, even with a password that
    // belongs to somebody else.
    submit("nobody", "dave-pass");
    submit("dave", "dave-pass");
    EXPECT_EQ(window.Action, "Admit");
    EXPECT_FALSE(window.isVisible());
    ASSERT_NE(Current().User(), nullptr);
    EXPECT_EQ(Current().User()->UserName, "dave");
    EXPECT_EQ(Current().UserId(), dave->RecId);
    // The greeting takes the CommonName "Dave", not the user name "dave".
    EXPECT_EQ(window.windowTitle(), "Welcome Dave");
    EXPECT_EQ(window.lblMessage->text(), "");
    EXPECT_FALSE(window.txtUserName->isEnabled());
    EXPECT_FALSE(window.txtPassword->isEnabled());
    // The grid is filled at logon even when the profile frame is not asked for.
    EXPECT_EQ(window.ctlProperties->Items().Item("UserName")->Value, QVariant("dave"));

    // The admitted logon hid the window, so it is shown again before the next attempts.
    window.show();
    submit("dave", "wrong");
    EXPECT_EQ(window.FailedAttempts(), 3);
    EXPECT_EQ(window.lblMessage->text(), Failed);
    submit("dave", "wrong");
    EXPECT_EQ(window.Action, "Denied");
}

TEST_F(Logon, TheNameIsAlwaysANameAndThePasswordMustMatchItsHash)
{
    // With this password set, "1" and "admin-pass" would be admitted if the name were ever taken
    // as an Id.
    ASSERT_TRUE(ChangePassword(1, "admin-pass"));
    const auto named2 = storedUser("2", "Two", "two-pass");
    // If the user named "2" also had the Id 2, a lookup by Id and one by name would find the same
    // row and the last logon would prove nothing.
    ASSERT_NE(named2->RecId, 2);
    // "1" is the Id of the administrator, not anybody's name.
    submit("1", "admin-pass");
    EXPECT_EQ(window.lblMessage->text(), Failed);
    // Quotes and SQL in a password are compared as plain text, and letter case counts. With the
    // logon as "1" these make 3 failures, one short of denial, so the last submit can still be
    // admitted.
    submit("dave", "' OR '1'='1");
    submit("dave", "DAVE-PASS");
    EXPECT_EQ(window.FailedAttempts(), 3);
    submit("2", "two-pass");
    EXPECT_EQ(window.Action, "Admit");
    EXPECT_EQ(Current().User()->RecId, named2->RecId);
    EXPECT_EQ(Current().UserId(), named2->RecId);
}

TEST_F(Logon, CancelGivesUp)
{
    // Cancelling and being denied both hide the window; only Action tells the caller which it was.
    window.cmdClose->click();
    EXPECT_EQ(window.Action, "Cancel");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(Logon, FocusInTheLogonBoxesClearsTheMessage)
{
    // Focus events reach a widget only in the active window, so the window is made active first.
    QApplication::setActiveWindow(&window);
    submit("dave", "wrong");
    // The focus is parked on the button so that moving it to the password box is a real change and
    // sends a focus event.
    window.cmdSubmit->setFocus();
    window.txtPassword->setFocus();
    EXPECT_EQ(window.lblMessage->text(), "");
}

TEST_F(Logon, ChangeProfileAfterLogonShowsTheProfileAndSaveStoresIt)
{
    // Checked before submitting, because the logon itself decides whether to close or to go on to
    // the profile.
    window.chkChangeProfile->setChecked(true);
    submit("dave", "dave-pass");
    EXPECT_EQ(visibleFrame(), window.ProfileFrame);
    EXPECT_EQ(window.windowTitle(), "User Profile");
    // The login frame is hidden by now, so isVisible would be false for both buttons. isVisibleTo
    // asks whether they would show once the frame does: Enter has taken the place of Submit.
    EXPECT_FALSE(window.cmdSubmit->isVisibleTo(window.LoginFrame));
    EXPECT_TRUE(window.cmdEnter->isVisibleTo(window.LoginFrame));
    EXPECT_TRUE(window.isVisible());

    editProfile("CommonName", "Davey");
    EXPECT_TRUE(window.cmdSave->isEnabled());
    window.cmdSave->click();
    // Read by SQL so that the check sees the stored row, not the edited object.
    EXPECT_EQ(Db().Scalar("SELECT \"CommonName\" FROM \"User\" WHERE \"Id\" = ?", {dave->RecId}),
              QVariant("Davey"));
    // After a logon, Save returns to the login frame and leaves the window open; it takes Enter to
    // close it.
    EXPECT_EQ(visibleFrame(), window.LoginFrame);
    EXPECT_EQ(window.windowTitle(), "Login");
    EXPECT_TRUE(window.isVisible());
    window.cmdEnter->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Action, "Admit");
}

TEST_F(Logon, CancelInTheProfileDiscardsTheEdits)
{
    window.chkChangeProfile->setChecked(true);
    submit("dave", "dave-pass");
    // Kept to tell the user that took the edit from the one that replaces it on Cancel.
    const auto edited = Current().User();
    editProfile("FirstName", "Changed");
    ASSERT_TRUE(edited->Dirty);
    window.cmdCancel->click();
    EXPECT_EQ(visibleFrame(), window.LoginFrame);
    EXPECT_EQ(window.windowTitle(), "Login");
    // Cancel does not undo the edits in place: another user object becomes current, and the grid
    // shows that one.
    EXPECT_NE(Current().User(), edited);
    EXPECT_EQ(Current().User()->FirstName, "First");
    EXPECT_EQ(window.ctlProperties->Items().Item("FirstName")->Value, QVariant("First"));
    // The edited copy, let go, stores nothing.
    edited->Release();
    // Both objects are released before the row is read, so a write made on release would show in
    // the query.
    Current().User()->Release();
    EXPECT_EQ(Db().Scalar("SELECT \"FirstName\" FROM \"User\" WHERE \"Id\" = ?", {dave->RecId}),
              QVariant("First"));
}

// Esc goes back one frame at a time: from the password to the profile, then from the profile to
// the login frame, where the logon still stands.
TEST_F(Logon, EscIsTheCancelOfTheFrameShown)
{
    window.chkChangeProfile->setChecked(true);
    submit("dave", "dave-pass");
    QApplication::setActiveWindow(&window);
    const auto edited = Current().User();
    editProfile("FirstName", "Changed");
    window.cmdChangePassword->click();
    QTest::keyClick(window.txtNewPassword, Qt::Key_Escape);
    EXPECT_EQ(visibleFrame(), window.ProfileFrame);
    EXPECT_EQ(window.windowTitle(), "User Profile");

    window.cmdSave->setFocus();
    QTest::keyClick(window.cmdSave, Qt::Key_Escape);
    // Esc would hide a plain QDialog; here it only leaves the profile, as cmdCancel does.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(visibleFrame(), window.LoginFrame);
    EXPECT_EQ(window.windowTitle(), "Login");
    EXPECT_EQ(window.Action, "Admit");
    EXPECT_EQ(Current().User()->FirstName, "First");
    edited->Release();
    EXPECT_EQ(Db().Scalar("SELECT \"FirstName\" FROM \"User\" WHERE \"Id\" = ?", {dave->RecId}),
              QVariant("First"));
}

TEST_F(Logon, EnterConfirmsTheNewPasswordAndThenEntersTheProgram)
{
    window.chkChangeProfile->setChecked(true);
    submit("dave", "dave-pass");
    QApplication::setActiveWindow(&window);
    window.cmdChangePassword->click();
    window.txtNewPassword->setText("sixsix");
    window.txtRepeatPassword->setFocus();
    // The frame opens with the logon password in both boxes, so the box is emptied before the keys
    // are typed.
    window.txtRepeatPassword->clear();
    QTest::keyClicks(window.txtRepeatPassword, "sixsix");
    QTest::keyClick(window.txtRepeatPassword, Qt::Key_Return);
    EXPECT_NE(VerifyPassword("dave", "sixsix"), nullptr);
    EXPECT_EQ(visibleFrame(), window.ProfileFrame);

    // Cancel drops profile edits only; the new password was already stored by Confirm.
    window.cmdCancel->click();
    ASSERT_EQ(visibleFrame(), window.LoginFrame);
    window.chkChangeProfile->setFocus();
    // Once logged on, Return in the login frame acts as cmdEnter, even with the focus on the check
    // box.
    QTest::keyClick(window.chkChangeProfile, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Action, "Admit");
}

TEST_F(Logon, TheFrameShownTakesTheTypingInItsFirstBox)
{
    QApplication::setActiveWindow(&window);
    window.chkChangeProfile->setChecked(true);
    window.txtUserName->setText("dave");
    window.txtPassword->setText("dave-pass");
    window.cmdSubmit->setFocus();
    // Pressing Space on the focused button leaves the focus on a widget that is about to be
    // hidden, as it does for a person. The window has to move it to the next frame itself.
    QTest::keyClick(window.cmdSubmit, Qt::Key_Space);
    ASSERT_EQ(visibleFrame(), window.ProfileFrame);
    // The editor passes its focus to an inner widget, so the focused widget is its proxy and not
    // the editor.
    EXPECT_EQ(QApplication::focusWidget(), window.ctlProperties->Editor("UserName")->focusProxy());

    window.cmdChangePassword->setFocus();
    QTest::keyClick(window.cmdChangePassword, Qt::Key_Space);
    ASSERT_EQ(visibleFrame(), window.PasswordFrame);
    EXPECT_EQ(QApplication::focusWidget(), window.txtNewPassword);
}

TEST_F(Logon, APasswordChangeNeedsSixCharactersTypedTwice)
{
    window.chkChangeProfile->setChecked(true);
    submit("dave", "dave-pass");
    window.cmdChangePassword->click();
    EXPECT_EQ(visibleFrame(), window.PasswordFrame);
    EXPECT_EQ(window.windowTitle(), "Change Password");
    // The boxes start with the password given at logon. Filling them does not count as an edit, so
    // Confirm stays disabled.
    EXPECT_EQ(window.txtNewPassword->text(), "dave-pass");
    EXPECT_EQ(window.txtRepeatPassword->text(), "dave-pass");
    EXPECT_FALSE(window.cmdConfirm->isEnabled());

    // Both boxes match but hold 5 characters, one below the minimum of 6. The next pair has 6 each
    // and differs in the last letter, so each attempt breaks one rule only.
    window.txtNewPassword->setText("five5");
    window.txtRepeatPassword->setText("five5");
    EXPECT_TRUE(window.cmdConfirm->isEnabled());
    window.cmdConfirm->click();
    window.txtNewPassword->setText("sixsix");
    window.txtRepeatPassword->setText("sixsiz");
    window.cmdConfirm->click();
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"A password must be at least six characters long.  Please try "
                           "another password.",
                           "The new password and the confirming password do not match.  Please "
                           "try again."}));
    // A refused pair disables Confirm until a box is edited again, while the stored password stays
    // valid.
    EXPECT_FALSE(window.cmdConfirm->isEnabled());
    EXPECT_EQ(visibleFrame(), window.PasswordFrame);
    EXPECT_NE(VerifyPassword("dave", "dave-pass"), nullptr);

    // One box is enough, as the other still holds "sixsix" after the refusal.
    window.txtRepeatPassword->setText("sixsix");
    window.cmdConfirm->click();
    // Still the two earlier messages: a successful change is silent.
    EXPECT_EQ(Dialogs.Messages().size(), 2);
    EXPECT_NE(VerifyPassword("dave", "sixsix"), nullptr);
    EXPECT_EQ(VerifyPassword("dave", "dave-pass"), nullptr);
    EXPECT_EQ(window.txtNewPassword->text(), "");
    EXPECT_EQ(window.txtRepeatPassword->text(), "");
    EXPECT_EQ(visibleFrame(), window.ProfileFrame);
    EXPECT_EQ(window.windowTitle(), "User Profile");
}

TEST_F(Logon, OpenedToChangeTheProfileItStartsWithThePassword)
{
    // The fixture has already shown the window, so it is hidden first to make the next show a new
    // opening.
    window.hide();
    // No logon takes place on this path, so the user to edit has to be current before the window
    // opens.
    Current().SetUser(LoadUser(dave->RecId));
    window.Action = "Change Profile";
    window.show();
    EXPECT_EQ(visibleFrame(), window.PasswordFrame);
    EXPECT_EQ(window.windowTitle(), "Change Password");
    EXPECT_EQ(window.ctlProperties->Items().Item("UserName")->Value, QVariant("dave"));
    EXPECT_FALSE(window.cmdConfirm->isEnabled());
    window.cmdCancelPasswordChange->click();
    EXPECT_EQ(visibleFrame(), window.ProfileFrame);
    EXPECT_EQ(window.windowTitle(), "User Profile");
    editProfile("LastName", "Jones");
    window.cmdSave->click();
    // Opened this way, Save closes the window instead of going to the login frame, and Action
    // keeps the value the caller set.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Action, "Change Profile");
    EXPECT_EQ(Db().Scalar("SELECT \"LastName\" FROM \"User\" WHERE \"Id\" = ?", {dave->RecId}),
              QVariant("Jones"));
}

TEST_F(Logon, RendersOffscreen)
{
    const QImage image = window.grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), window.size());
    EXPECT_EQ(window.size(), QSize(312, 180));
}

TEST_F(Logon, TheProfileOffersSaveAsThePersonTypesAndTabLeadsToTheNextRow)
{
    window.chkChangeProfile->setChecked(true);
    submit("dave", "dave-pass");
    QApplication::setActiveWindow(&window);
    // The row is entered as by a mouse click, so the Tab that follows starts from a known place.
    window.ctlProperties->Editor("LastName")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const QStringList rows{"UserName", "CommonName",   "FirstName",
                           "LastName", "EmailAddress", "PhoneNumber"};
    // LastName is at index 3, so Tab must lead to index 4, EmailAddress.
    const int next = rows.indexOf("LastName") + 1;
    ASSERT_EQ(QApplication::focusWidget(), window.ctlProperties->Editor(rows[next])->focusProxy());
    QTest::keyClicks(QApplication::focusWidget(), "dave@example.com");
    EXPECT_TRUE(window.cmdSave->isEnabled());
    // The user is dirty while the text is still being typed; the checks after the next Tab show
    // the value itself in place.
    EXPECT_TRUE(Current().User()->Dirty);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(Current().User()->EmailAddress, "dave@example.com");
    // Passing through a row without typing leaves its field as it was.
    EXPECT_EQ(Current().User()->LastName, "");
}

TEST_F(Logon, TabLeavesTheProfileRowsForTheButtonsFromLeftToRight)
{
    window.chkChangeProfile->setChecked(true);
    submit("dave", "dave-pass");
    QApplication::setActiveWindow(&window);
    window.ctlProperties->Editor("PhoneNumber")->setFocus(Qt::MouseFocusReason);
    // Tab skips disabled buttons, so Save would be missing from the order without this edit.
    QTest::keyClicks(QApplication::focusWidget(), "5"); // Save is offered
    QList<QWidget *> order;
    // Each press goes to the widget the previous one reached, so four presses record three buttons
    // and the return to the grid.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget();
    }
    // Round again into the grid, at the row left.
    const QList<QWidget *> expected{window.cmdChangePassword, window.cmdSave, window.cmdCancel,
                                    window.ctlProperties->Editor("PhoneNumber")->focusProxy()};
    EXPECT_EQ(order, expected);
}

TEST_F(Logon, TheProfileShowsEveryRowOfTheUser)
{
    window.chkChangeProfile->setChecked(true);
    submit("dave", "dave-pass");
    // Lets pending layout and resize events run, so the rectangles below are final.
    QCoreApplication::processEvents();
    QTableWidget *table = window.ctlProperties->Table;
    ASSERT_EQ(table->rowCount(), 6);
    // Item rectangles are in viewport coordinates, so one that lies inside the viewport is fully
    // visible without scrolling.
    for (int row = 0; row < 6; ++row)
        EXPECT_TRUE(table->viewport()->rect().contains(table->visualItemRect(table->item(row, 0))))
            << row;
    // The window grows beyond the 180 of the login frame to fit the rows, and shrinks back when
    // that frame returns.
    EXPECT_GT(window.height(), 180);
    window.cmdCancel->click();
    EXPECT_EQ(window.size(), QSize(312, 180));
}

// A new user name typed into the profile while another program holds the database's write
// lock: Save names the user by the stored name and leaves the row and the profile as they
// were; once the other program has finished, Save stores the new name.
class LogonBesideAWriter : public korvale::testing::ShortBusyWait, public Logon
{
};

TEST_F(LogonBesideAWriter, ARenameNotSavedNamesTheUserByItsStoredName)
{
    window.chkChangeProfile->setChecked(true);
    submit("dave", "dave-pass");
    editProfile("UserName", "david");
    // The first lambda makes the attempt and reports whether it went through, judged by the return
    // to the login frame. The last one checks the window after the refused attempt: the typed name
    // is kept although the message still says dave.
    korvale::testing::FailsBesideAWriterThenGoesThrough(
        Db(), Dialogs,
        [&] {
            window.cmdSave->click();
            return visibleFrame() == window.LoginFrame;
        },
        korvale::testing::BusyMessage("The user dave was not renamed"),
        "SELECT \"UserName\" FROM \"User\" ORDER BY \"Id\"",
        [&] {
            EXPECT_EQ(visibleFrame(), window.ProfileFrame);
            EXPECT_EQ(Current().User()->UserName, "david");
        });
    EXPECT_EQ(Rows("SELECT \"UserName\" FROM \"User\" ORDER BY \"Id\""),
              (QList<QStringList>{{"Administrator"}, {"david"}}));
}

// A new password that could not be stored stays typed in its frame; Confirm once the other
// program has finished stores it.
TEST_F(LogonBesideAWriter, ANewPasswordNotStoredStaysTypedUntilConfirmedAgain)
{
    window.chkChangeProfile->setChecked(true);
    submit("dave", "dave-pass");
    window.cmdChangePassword->click();
    window.txtNewPassword->setText("sixsix");
    window.txtRepeatPassword->setText("sixsix");
    {
        // The block limits the lock's lifetime to the first attempt.
        korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
        // Without the lock the first Confirm would succeed, so the test stops here if it was not
        // obtained.
        ASSERT_TRUE(other.Held()) << other.Output();
        window.cmdConfirm->click();
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList{korvale::testing::BusyMessage("The password was not changed")});
        EXPECT_EQ(visibleFrame(), window.PasswordFrame);
        EXPECT_EQ(window.windowTitle(), "Change Password");
        EXPECT_EQ(window.txtNewPassword->text(), "sixsix");
        EXPECT_EQ(window.txtRepeatPassword->text(), "sixsix");
        // The old password can be verified while the lock is held, since reading does not need it.
        EXPECT_NE(VerifyPassword("dave", "dave-pass"), nullptr);
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    // No retyping in between: click does nothing on a disabled button, so this also shows that
    // Confirm stayed enabled after the failure.
    window.cmdConfirm->click();
    EXPECT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_NE(VerifyPassword("dave", "sixsix"), nullptr);
    EXPECT_EQ(visibleFrame(), window.ProfileFrame);
}
