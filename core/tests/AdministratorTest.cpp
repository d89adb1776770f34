/*
 * Tests the window in which users and their permissions are edited, from the arithmetic of its
 * panes to the rows left in the User table. The layout functions are called with plain numbers in
 * twips. The window tests store their users first, open the window, drive its menu entries, boxes
 * and editors from code, and then compare the list, the selected user, the recorded prompts and
 * the table. Many of them turn on the difference between a change held in the User object, marked
 * Dirty, and one that has reached the database. The last group runs the same commands while
 * another program holds the write lock.
 */
#include "core/AdministratorLayout.h"
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "core/User.h"
#include "core/frmAdministrator.h"
#include "core/tests/ControlsTestSupport.h"
#include "testing/BesideAWriter.h"
#include "testing/LayoutCheck.h"
#include "testing/TestApp.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

using namespace korvale;

namespace {

// The panes as designed: client area 10065 by 5805 twips.
AdministratorLayout designed()
{
    // The parts add up: 6585 for the left pane, 45 for the divider and 3435 for the right pane
    // make 10065, and 4290 for the grid above 1515 for the permissions make 5805. The grid and the
    // permissions are placed relative to the right frame, so their left is 0.
    return {QRectF(6585, 0, 45, 5805), QRectF(6630, 0, 3435, 5805), QRectF(0, 4290, 3435, 1515),
            QRectF(0, 0, 6585, 5805),  QRectF(0, 0, 6585, 5805),    QRectF(0, 0, 3435, 4290)};
}

// Compares pane by pane, so that a failure names the pane that is off.
void expectLayout(const AdministratorLayout &actual, const AdministratorLayout &expected)
{
    EXPECT_EQ(actual.VDivider, expected.VDivider);
    EXPECT_EQ(actual.RightFrame, expected.RightFrame);
    EXPECT_EQ(actual.PermissionsFrame, expected.PermissionsFrame);
    EXPECT_EQ(actual.LeftFrame, expected.LeftFrame);
    EXPECT_EQ(actual.lvwUsers, expected.lvwUsers);
    EXPECT_EQ(actual.ctlProperties, expected.ctlProperties);
}

} // namespace

TEST(AdministratorLayout, TheRightPaneKeepsItsWidthAndTheLeftPaneTakesTheChange)
{
    // The size passed in is that of the whole window; 150 twips of its width and 750 of its height
    // go to the border and caption. So 6000 by 4000 leaves 5850 by 3250: the right pane starts at
    // 5850 - 3435 = 2415, the divider at 2415 - 45 = 2370, and the grid gets 3250 - 1515 = 1735.
    expectLayout(ArrangeAdministrator({10215, 6555}, designed()), designed());
    expectLayout(ArrangeAdministrator({6000, 4000}, designed()),
                 {QRectF(2370, 0, 45, 3250), QRectF(2415, 0, 3435, 3250),
                  QRectF(0, 1735, 3435, 1515), QRectF(0, 0, 2370, 3250), QRectF(0, 0, 2370, 3250),
                  QRectF(0, 0, 3435, 1735)});
}

// 3000 by 3000 leaves 2850 by 2250, which puts the right pane at 2850 - 3435 = -585 and the
// divider at -630. A pane that can't be resized keeps its whole rectangle, so the left one keeps
// its height of 5805 as well, although 2250 would be a valid height.
TEST(AdministratorLayout, APaneThatWouldGetANegativeSizeStaysWhereItWas)
{
    // Narrower than the right pane: the divider goes left of the edge, and the left pane,
    // which would get a negative width, keeps its place and so does the list inside it.
    expectLayout(ArrangeAdministrator({3000, 3000}, designed()),
                 {QRectF(-630, 0, 45, 2250), QRectF(-585, 0, 3435, 2250),
                  QRectF(0, 735, 3435, 1515), QRectF(0, 0, 6585, 5805), QRectF(0, 0, 6585, 5805),
                  QRectF(0, 0, 3435, 735)});
    // Lower than the caption allowance: the divider and the frames stay as they were.
    expectLayout(ArrangeAdministrator({10215, 700}, designed()), designed());
}

TEST(AdministratorLayout, TheDividerMovesOnlyBetweenItsLimits)
{
    // Both limits are exclusive. On the left, 6585 - 5584 = 1001 is accepted and 1000 refused; on
    // the right, 10215 - 3200 = 7015 is refused and 7014 accepted. A refused move gives no value
    // at all rather than the nearest allowed place.
    const struct
    {
        float x;
        std::optional<float> left;
    } cases[] = {{-5585, std::nullopt}, {-5584, 1001}, {0, 6585}, {429, 7014}, {430, std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(DraggedDividerLeft(6585, c.x, 10215), c.left) << c.x;
    // A right pane whose content needs more than 3200 twips keeps that room.
    EXPECT_EQ(DraggedDividerLeft(6585, 0, 10215, 3700), std::nullopt);
    // With 3700 twips needed on the right the limit is 10215 - 3700 = 6515, so even the present
    // place, 6585, is refused above, and 6585 - 71 = 6514 is the first whole number that fits.
    EXPECT_EQ(DraggedDividerLeft(6585, -71, 10215, 3700), 6514);
    // The window's width less the 150 for the border, the divider's left and its width: 10215 -
    // 150 - 5000 - 45 = 5020.
    EXPECT_EQ(RightFrameWidthAfterDrag(10215, QRectF(5000, 0, 45, 5805)), 5020);
}

// The window is made by open() and not by the constructor, so that a test can first store users or
// change the settings the window reads as it opens.
class Administration : public korvale::testing::TestApp
{
protected:
    // Closing can store changed users, so it has to happen here, while the base class still holds
    // the database and the dialogs.
    ~Administration() override
    {
        if (form)
            form->close();
    }

    // Nothing owns the window: it deletes itself after it is closed, so no test deletes it.
    void open() { form = new frmAdministrator; }

    // Writes to the database at once, so it has to be called before open() for the user to be
    // listed, and before another program takes the write lock.
    std::shared_ptr<User> storedUser(const QString &name, const QString &lastName = {},
                                     qint32 permissions = 0)
    {
        auto user = std::make_shared<User>();
        user->UserName = name;
        user->LastName = lastName;
        user->Permissions = permissions;
        EXPECT_TRUE(user->Save());
        return user;
    }

    // Reads the rows from top to bottom as they stand, so comparing the result also checks their
    // order.
    QStringList column(int index) const
    {
        QStringList texts;
        for (int i = 0; i < form->lvwUsers->topLevelItemCount(); ++i)
            texts << form->lvwUsers->topLevelItem(i)->text(index);
        return texts;
    }

    // Makes the row current in code, which the window takes as a selection. A failed assertion
    // leaves this helper but not the test that called it.
    void clickRow(const QString &userName)
    {
        const auto rows = form->lvwUsers->findItems(userName, Qt::MatchExactly, 0);
        ASSERT_EQ(rows.size(), 1) << userName.toStdString();
        form->lvwUsers->setCurrentItem(rows.first());
    }

    QString currentRow() const
    {
        const QTreeWidgetItem *row = form->lvwUsers->currentItem();
        return row ? row->text(0) : QString();
    }

    // The order is Administer, Add Symbol, Delete Symbol, Edit Price Data, and the expected lists
    // below follow it: {false, true, false, true} means adding symbols and editing prices.
    QList<bool> boxes() const
    {
        return {form->chkAdminister->isChecked(), form->chkAddSymbol->isChecked(),
                form->chkDeleteSymbol->isChecked(), form->chkEditPriceData->isChecked()};
    }

    // Asks the table and not a User object, so a change that has not been stored yet does not show
    // here.
    QString storedPermissions(const QString &name)
    {
        return Db()
            .Scalar("SELECT \"Permissions\" FROM \"User\" WHERE \"UserName\" = ?", {name})
            .toString();
    }

    // Turns null when the window deletes itself, which keeps the destructor from closing it twice
    // and lets tests see that it is gone.
    QPointer<frmAdministrator> form;
};

TEST_F(Administration, ListsEveryUserWithNoneSelected)
{
    // The apostrophe shows that a name with a quote in it is stored and read back whole.
    // Administrator is listed without being stored by the test.
    storedUser("dave", "O'Neil");
    open();
    EXPECT_EQ(form->windowTitle(), "Administration");
    EXPECT_EQ(column(0), (QStringList{"Administrator", "dave"}));
    EXPECT_EQ(column(2), (QStringList{"", "O'Neil"}));
    EXPECT_EQ(column(3), (QStringList{"", ""}));
    EXPECT_EQ(form->lvwUsers->headerItem()->text(1), "First Name");
    EXPECT_EQ(form->SelectedUser(), nullptr);
    EXPECT_EQ(form->ctlProperties->Subject(), nullptr);
    EXPECT_EQ(boxes(), (QList<bool>{false, false, false, false}));
    EXPECT_FALSE(form->btnUpdate->isEnabled());
}

TEST_F(Administration, WithoutAMainConnectionItOpensTheConnectionOfTheSetting)
{
    // Has to come before the main connection is dropped. Finding dave in the list then shows that
    // the window opened the database named in the setting and no other.
    storedUser("dave");
    Globals.MainConnection.reset();
    Globals.Settings.DBConnectionString = "Driver=SQLite;Database=" + Path("KorvaleDB.sqlite");
    open();
    ASSERT_NE(Globals.MainConnection, nullptr);
    EXPECT_TRUE(Globals.MainConnection->IsOpen());
    EXPECT_EQ(column(0), (QStringList{"Administrator", "dave"}));
}

TEST_F(Administration, NewUsersAreNamedAfterTheOthersAndStoredAtOnceWithoutPermissions)
{
    open();
    form->mnuFileNewUser->trigger();
    form->mnuFileNewUser->trigger();
    EXPECT_EQ(column(0), (QStringList{"Administrator", "User", "User1"}));
    // Administrator's 23 is the sum of the four rights: 1 to administer, 2 to add symbols, 4 to
    // delete them and 16 to edit prices.
    EXPECT_EQ(Rows("SELECT \"Id\", \"UserName\", \"CommonName\", \"Permissions\" FROM \"User\" "
                   "ORDER BY \"Id\""),
              (QList<QStringList>{{"1", "Administrator", "Administrator", "23"},
                                  {"2", "User", "User", "0"},
                                  {"3", "User1", "User1", "0"}}));
    ASSERT_NE(form->SelectedUser(), nullptr);
    // The key is made from the Id and not from the name: the user called User1 has Id 3.
    EXPECT_EQ(form->SelectedUser()->Key, "User3");
    EXPECT_EQ(currentRow(), "User1");
    EXPECT_EQ(form->ctlProperties->Items().Item("UserName")->Value, QVariant("User1"));
    EXPECT_EQ(boxes(), (QList<bool>{false, false, false, false}));
}

TEST_F(Administration, ANewUserTakesTheNumberAfterTheHighest)
{
    // The numbers 1 to 3 are free, yet the new name is User5: the highest number counts, not the
    // first gap.
    storedUser("User");
    storedUser("User4");
    open();
    form->mnuFileNewUser->trigger();
    EXPECT_EQ(currentRow(), "User5");
    EXPECT_EQ(storedPermissions("User5"), "0");
}

TEST_F(Administration, UpdateSetsTheTickedBitsWhichAreStoredBySave)
{
    storedUser("dave");
    open();
    clickRow("dave");
    // A change passes three stages: a click on a box enables Update, Update copies the boxes into
    // the User object and marks it Dirty, and Save writes the object to the table. The checks
    // between them make sure that no stage runs ahead, as with the table still at 0 after Update.
    EXPECT_FALSE(form->btnUpdate->isEnabled());
    form->chkDeleteSymbol->click();
    EXPECT_TRUE(form->btnUpdate->isEnabled());
    form->btnUpdate->click();
    EXPECT_EQ(form->SelectedUser()->Permissions, User::DeleteSymbol);
    EXPECT_TRUE(form->SelectedUser()->Dirty);
    EXPECT_FALSE(form->btnUpdate->isEnabled());
    EXPECT_EQ(storedPermissions("dave"), "0");
    form->mnuFileSave->trigger();
    EXPECT_EQ(storedPermissions("dave"), "4");
}

TEST_F(Administration, TheOnlyAdministratorKeepsTheRightAndAnotherCanTakeOver)
{
    // Dave may only add symbols, so Administrator is the one user with the Administer right.
    storedUser("dave", {}, User::AddSymbol);
    open();
    clickRow("Administrator");
    form->chkAdminister->click();
    form->chkEditPriceData->click();
    form->btnUpdate->click();
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"At least one user must keep the Administer permission."});
    EXPECT_EQ(Dialogs.Prompts.at(0).title, "Administration");
    EXPECT_EQ(Dialogs.Prompts.at(0).style, MsgBox::Exclamation);
    // The refusal ticks the Administer box again but leaves the price box as the user set it. The
    // object keeps all its bits, and Update stays enabled so that the rest of the change can still
    // be applied.
    EXPECT_EQ(boxes(), (QList<bool>{true, true, true, false}));
    EXPECT_EQ(form->SelectedUser()->Permissions, 23);
    EXPECT_FALSE(form->SelectedUser()->Dirty);
    EXPECT_TRUE(form->btnUpdate->isEnabled());

    // Once dave administers, the default user may give the right up.
    clickRow("dave");
    form->chkAdminister->click();
    form->btnUpdate->click();
    clickRow("Administrator");
    form->chkAdminister->click();
    form->btnUpdate->click();
    // Still the one message from before: dave's new right counts although Save has not been
    // triggered yet.
    EXPECT_EQ(Dialogs.Messages().size(), 1);
    form->mnuFileSave->trigger();
    // 22 is 2 + 4 + 16. The price right is still there because its box was unticked but not
    // applied, and selecting dave dropped that. Dave's row, 1 + 2 = 3, is up to date too, although
    // Administrator is the one selected when Save is triggered.
    EXPECT_EQ(storedPermissions("Administrator"), "22");
    EXPECT_EQ(storedPermissions("dave"), "3");
}

TEST_F(Administration, AChangedUserIsStoredWhenTheWindowCloses)
{
    storedUser("dave");
    open();
    clickRow("dave");
    form->chkEditPriceData->click();
    form->chkAddSymbol->click();
    form->btnUpdate->click();
    // Save is not triggered here, so it is the closing that has to store 2 + 16 = 18.
    form->mnuFileExit->trigger();
    // A deferred deletion waits for the event loop, which the test does not run, so the event is
    // delivered by hand. Without this the pointer would not be null yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(storedPermissions("dave"), "18");
}

TEST_F(Administration, SelectingAUserShowsItsBitsWithUpdateDisabled)
{
    storedUser("dave", {}, User::AddSymbol | User::EditPriceData);
    open();
    clickRow("Administrator");
    EXPECT_EQ(boxes(), (QList<bool>{true, true, true, true}));
    // Leaves a change that is not applied. Selecting dave must replace it with his own bits, and
    // setting the boxes from code must not count as an edit that enables Update.
    form->chkAdminister->click();
    clickRow("dave");
    EXPECT_EQ(boxes(), (QList<bool>{false, true, false, true}));
    EXPECT_FALSE(form->btnUpdate->isEnabled());
    EXPECT_EQ(form->SelectedUser()->UserName, "dave");
}

TEST_F(Administration, ARenameInTheGridShowsInTheListAtOnceAndStaysSelected)
{
    storedUser("dave");
    storedUser("eve");
    open();
    clickRow("dave");
    // Fetched after the selection, as the grid shows the properties of the selected user. The cast
    // gives null for another kind of editor, and the assertion then ends the test.
    auto *editor = qobject_cast<TextPropertyEditor *>(form->ctlProperties->Editor("UserName"));
    ASSERT_NE(editor, nullptr);
    editor->Edit->setText("david");
    // Setting the text changes just the field; Commit() hands it to the user, as finishing the
    // entry would.
    editor->Commit();
    EXPECT_EQ(column(0), (QStringList{"Administrator", "david", "eve"}));
    EXPECT_EQ(currentRow(), "david");
    EXPECT_TRUE(form->SelectedUser()->Dirty);
}

TEST_F(Administration, TheDefaultUserCannotBeDeleted)
{
    open();
    clickRow("Administrator");
    form->mnuEditDelete->trigger();
    EXPECT_EQ(Dialogs.Messages(), QStringList{"You can not delete the default user."});
    EXPECT_EQ(column(0), QStringList{"Administrator"});
    EXPECT_EQ(Rows("SELECT \"UserName\" FROM \"User\""), QList<QStringList>{{"Administrator"}});
}

// Deleting takes effect in the table at once, without a prompt and without Save, unlike a change
// of permissions.
TEST_F(Administration, DeleteRemovesTheUserWithoutAsking)
{
    storedUser("dave");
    open();
    clickRow("dave");
    form->mnuEditDelete->trigger();
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    EXPECT_EQ(column(0), QStringList{"Administrator"});
    EXPECT_EQ(form->SelectedUser(), nullptr);
    EXPECT_EQ(Rows("SELECT \"UserName\" FROM \"User\""), QList<QStringList>{{"Administrator"}});
    // With no user selected there is nothing to delete.
    form->mnuEditDelete->trigger();
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(Administration, AnEmptyOrCancelledPasswordResetIsRefused)
{
    storedUser("dave");
    open();
    clickRow("dave");
    // An empty string stands for OK on an empty box and an invalid QVariant for Cancel. Both must
    // end in the same refusal.
    for (const QVariant &answer : {QVariant(QString("")), QVariant()}) {
        Dialogs.Prompts.clear();
        // The answer is queued before the command runs, because the input box takes it while
        // trigger() is still working.
        Dialogs.Answer(answer);
        form->mnuEditResetPassword->trigger();
        // The input box is the first prompt and the refusal the second. Clearing the list in each
        // round keeps these positions right.
        ASSERT_EQ(Dialogs.Prompts.size(), 2);
        EXPECT_EQ(Dialogs.Prompts[0].text, "Reset password to:");
        EXPECT_EQ(Dialogs.Prompts[0].title, "Reset Password");
        EXPECT_EQ(Dialogs.Prompts[1].text, "Reset failed.  Password can not be a null string.");
        EXPECT_EQ(Dialogs.Prompts[1].title, "Reset Password");
        EXPECT_EQ(Dialogs.Prompts[1].style, MsgBox::Exclamation);
    }
}

// Records what an input box offers as its default text and hands every prompt on; Asked runs
// as each input box comes up, before it takes its answer.
class DefaultTextDialogs final : public DialogService
{
public:
    // Takes the place of the current dialog service for as long as the object lives, and the
    // destructor puts the wrapped one back. The wrapped service must therefore outlive it. As the
    // calls are handed on, answers queued there and prompts recorded there work as before.
    explicit DefaultTextDialogs(TestDialogs &inner) : m_inner(inner) { SetDialogService(this); }
    ~DefaultTextDialogs() override { SetDialogService(&m_inner); }

    QStringList Defaults;
    QList<bool> Masked;
    std::function<void()> Asked;

    int MessageBox(const QString &t, int s, const QString &ti) override
    {
        return m_inner.MessageBox(t, s, ti);
    }
    std::optional<QString> InputBox(const QString &p, const QString &t, const QString &d,
                                    bool masked) override
    {
        Defaults << d;
        Masked << masked;
        // Runs after the default text has been recorded and before the wrapped service takes its
        // answer, so the callback can read what this box offers and still queue the answer to it.
        if (Asked)
            Asked();
        return m_inner.InputBox(p, t, d, masked);
    }
    QString OpenFileName(const QString &t, const QString &f, const QString &p, OpenAs as) override
    {
        return m_inner.OpenFileName(t, f, p, as);
    }
    QString SaveFileName(const QString &t, const QString &f, const QString &p) override
    {
        return m_inner.SaveFileName(t, f, p);
    }
    QString FolderName(const QString &t, const QString &p) override
    {
        return m_inner.FolderName(t, p);
    }
    std::optional<quint32> ChooseColor(quint32 c) override { return m_inner.ChooseColor(c); }
    void SetWaitCursor(bool on) override { m_inner.SetWaitCursor(on); }
    void DoEvents() override { m_inner.DoEvents(); }
    bool OpenLink(const QString &url) override { return m_inner.OpenLink(url); }

private:
    TestDialogs &m_inner;
};

TEST_F(Administration, AResetPasswordIsTypedMaskedAndOfferedToNoOtherUser)
{
    storedUser("dave");
    storedUser("eve");
    open();
    // Put in place after the window has opened, which works because the window looks up the dialog
    // service when it asks.
    DefaultTextDialogs recording(Dialogs);
    clickRow("dave");
    Dialogs.Answer("s3cret-dave");
    form->mnuEditResetPassword->trigger();
    clickRow("eve");
    Dialogs.Answer("s3cret-eve");
    form->mnuEditResetPassword->trigger();
    // The second entry is the point: eve's box starts empty and does not offer what was just typed
    // for dave.
    EXPECT_EQ(recording.Defaults, (QStringList{"", ""}));
    EXPECT_EQ(recording.Masked, (QList<bool>{true, true}));
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
    // No Save comes before these checks, so a reset is stored at once. The last check makes sure
    // that the two users did not end up with the same password.
    EXPECT_NE(VerifyPassword("dave", "s3cret-dave"), nullptr);
    EXPECT_NE(VerifyPassword("eve", "s3cret-eve"), nullptr);
    EXPECT_EQ(VerifyPassword("eve", "s3cret-dave"), nullptr);
}

TEST_F(Administration, ClickingAColumnHeaderSortsByThatColumn)
{
    // The last names run in another order than the user names, so sorting by the wrong column
    // would show.
    storedUser("amy", "Zane");
    storedUser("bob", "Adams");
    storedUser("cid", "Moss");
    open();
    form->show();
    QHeaderView *header = form->lvwUsers->header();
    // The header takes mouse clicks on its viewport. The point lies 5 pixels inside the column and
    // halfway down, clear of the edge where a drag would resize it.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    // The empty last name sorts first, and the user names below show that whole rows moved.
    EXPECT_EQ(column(2), (QStringList{"", "Adams", "Moss", "Zane"}));
    EXPECT_EQ(column(0), (QStringList{"Administrator", "bob", "cid", "amy"}));
}

TEST_F(Administration, TheDividerIsDraggedWithinItsLimitsAndThePanesFollowOnRelease)
{
    open();
    form->show();
    // The x is measured from the divider itself, which moves during the drag. A move event names
    // no button as its cause; the button held down goes in the separate set of buttons, which is
    // empty on release.
    const auto mouse = [this](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(x, 10), form->VDivider->mapToGlobal(QPointF(x, 10)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
        QCoreApplication::sendEvent(form->VDivider, &event);
    };
    EXPECT_EQ(form->VDivider->x(), 439); // 6585 twips
    mouse(QEvent::MouseButtonPress, 2, Qt::LeftButton);
    mouse(QEvent::MouseMove, -373, Qt::LeftButton); // 990 twips from the left edge
    EXPECT_EQ(form->VDivider->x(), 439);
    mouse(QEvent::MouseMove, 30, Qt::LeftButton); // within 3200 twips of the right edge
    EXPECT_EQ(form->VDivider->x(), 439);
    // The position is added straight to the divider's left, 439 - 139 = 300, without taking off
    // the 2 at which the button was pressed.
    mouse(QEvent::MouseMove, -139, Qt::LeftButton);
    EXPECT_EQ(form->VDivider->x(), 300);
    // The panes are set from where the divider stands, not from the x of the release. The right
    // pane starts 3 pixels (45 twips) after 300 and gets the rest of the 671 wide client area,
    // 368.
    mouse(QEvent::MouseButtonRelease, -139, Qt::NoButton);
    EXPECT_EQ(form->LeftFrame->width(), 300);
    EXPECT_EQ(form->RightFrame->geometry(), QRect(303, 0, 368, 387));
    EXPECT_EQ(form->ctlProperties->width(), 368);
    // Without the button down the divider stays.
    mouse(QEvent::MouseMove, 50, Qt::NoButton);
    EXPECT_EQ(form->VDivider->x(), 300);
}

TEST_F(Administration, ANameAnotherUserHasIsRefusedAsItIsEntered)
{
    storedUser("dave");
    storedUser("eve");
    open();
    clickRow("eve");
    auto *name = qobject_cast<TextPropertyEditor *>(form->ctlProperties->Editor("UserName"));
    ASSERT_NE(name, nullptr);
    // Capitals on purpose: names that differ only in case count as the same name.
    name->Edit->setText("DAVE");
    name->Commit();
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"Another user already has the name DAVE.  Please choose another name."});
    // What was typed stays in the row to be put right; the user keeps the name.
    EXPECT_EQ(name->Edit->text(), "DAVE");
    EXPECT_EQ(form->SelectedUser()->UserName, "eve");
    EXPECT_EQ(column(0), (QStringList{"Administrator", "dave", "eve"}));
    // Its own name in other letters is no clash.
    name->Edit->setText("Eve");
    name->Commit();
    EXPECT_EQ(form->SelectedUser()->UserName, "Eve");
    EXPECT_EQ(Dialogs.Messages().size(), 1);
}

// An empty name (blanks included) is refused with a message: nobody could log on with it.
TEST_F(Administration, AnEmptyNameIsRefused)
{
    storedUser("eve");
    open();
    clickRow("eve");
    auto *name = qobject_cast<TextPropertyEditor *>(form->ctlProperties->Editor("UserName"));
    ASSERT_NE(name, nullptr);
    // Each attempt has to be refused with a message of its own, so the two rounds leave two equal
    // entries.
    for (const char *typed : {"", "  "}) {
        name->Edit->setText(QString::fromLatin1(typed));
        name->Commit();
    }
    EXPECT_EQ(Dialogs.Messages(), (QStringList{"A user needs a name.", "A user needs a name."}));
    EXPECT_EQ(form->SelectedUser()->UserName, "eve");
    EXPECT_EQ(column(0), (QStringList{"Administrator", "eve"}));
    EXPECT_EQ(Rows("SELECT \"UserName\" FROM \"User\" ORDER BY \"Id\""),
              (QList<QStringList>{{"Administrator"}, {"eve"}}));
}

TEST_F(Administration, EveryUserNameShowsInFull)
{
    storedUser("a-rather-long-user-name-for-the-list");
    open();
    form->show();
    QHeaderView *header = form->lvwUsers->header();
    const QTreeWidgetItem *row =
        form->lvwUsers->findItems("a-rather-long-user-name-for-the-list", Qt::MatchExactly, 0)[0];
    // The text in the list's font plus the icon. The column must be wider than that, as a cell
    // also has margins.
    const int needed = form->lvwUsers->fontMetrics().horizontalAdvance(row->text(0)) +
                       form->lvwUsers->iconSize().width();
    EXPECT_GT(header->sectionSize(0), needed);
}

TEST_F(Administration, AtItsSmallestEverythingShowsAndTheDividerKeepsThePermissionsWhole)
{
    open();
    form->show();
    form->resize(form->minimumSize());
    // Lets the layout settle after the change of size before it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(korvale::testing::LayoutProblems(*form), QStringList());
    // 1000 twips are 66.7 pixels, rounded down.
    EXPECT_GE(form->LeftFrame->width(), 66); // 1000 twips

    // Dragged as far right as it goes, the divider leaves the permissions whole.
    form->resize(900, 500);
    QCoreApplication::processEvents();
    for (const auto &[type, x] : {std::pair{QEvent::MouseButtonPress, 2},
                                  {QEvent::MouseMove, 300},
                                  {QEvent::MouseButtonRelease, 300}}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        // A move past the limit is ignored and not shortened, so one jump of 300 could leave the
        // divider where it was. Steps that grow by 2 pixels bring it towards the limit instead; as
        // x is measured from the divider, they add up. For the press and the release the loop runs
        // once.
        for (int step = type == QEvent::MouseMove ? 0 : x; step <= x; step += 2) {
            QMouseEvent event(type, QPointF(step, 10),
                              form->VDivider->mapToGlobal(QPointF(step, 10)),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, {});
            QCoreApplication::sendEvent(form->VDivider, &event);
        }
    }
    EXPECT_GT(form->VDivider->x(), 439);
    EXPECT_EQ(korvale::testing::LayoutProblems(*form), QStringList());
}

TEST_F(Administration, EveryMenuAndEntryHasAKeyboardLetter)
{
    open();
    QStringList captions;
    // A std::function, so that the lambda can call itself for submenus. The entries of a menu are
    // read right after its own caption, which gives the order expected below: New, then the User
    // inside it, then Save.
    const std::function<void(const QList<QAction *> &)> read =
        [&](const QList<QAction *> &actions) {
            for (const QAction *action : actions) {
                if (action->isSeparator())
                    continue;
                captions << action->text();
                if (action->menu())
                    read(action->menu()->actions());
            }
        };
    read(form->menuBar()->actions());
    // The ampersand marks the keyboard letter. The whole list is compared, so a new entry fails
    // this test until it is added here with its letter.
    EXPECT_EQ(captions, (QStringList{"&File", "&New", "&User", "&Save", "E&xit", "&Edit", "&Delete",
                                     "&Reset Password", "&Help", "&Topics"}));
}

TEST_F(Administration, RendersOffscreen)
{
    open();
    form->show();
    const QImage image = form->grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), form->size());
    // The designed client area at 15 twips to the pixel: 10065 / 15 = 671 and 5805 / 15 = 387.
    EXPECT_EQ(form->centralWidget()->size(), QSize(671, 387));
    // 1515 twips high as designed, or as high as its boxes need at the font.
    const int permissionsHeight = std::max(101, form->PermissionsFrame->minimumSizeHint().height());
    // The frame sits at the bottom of the right pane, so any extra height is taken from the grid
    // above it.
    EXPECT_EQ(form->PermissionsFrame->geometry(),
              QRect(0, 387 - permissionsHeight, 229, permissionsHeight));
}

// Another program holds the database's write lock longer than the program waits: each menu
// command of the window says once what was not stored, and the list, the users and their rows
// stay as they were; once the other program has finished, the same command goes through.
class AdministrationBesideAWriter : public korvale::testing::ShortBusyWait, public Administration
{
protected:
    // Runs the command; `done` tells whether it went through.
    void RefusedThenDone(QAction *command, const std::function<bool()> &done,
                         const QString &notDone, const QString &rows,
                         const std::function<void()> &unchanged)
    {
        korvale::testing::FailsBesideAWriterThenGoesThrough(
            Db(), Dialogs,
            [&] {
                // trigger() gives no result, so whether the command went through is read from the
                // window's state right after it.
                command->trigger();
                return done();
            },
            korvale::testing::BusyMessage(notDone), rows, unchanged);
    }

    // Passwords are not part of this query, so the test for them below compares the stored value
    // itself.
    const QString users = QStringLiteral("SELECT \"UserName\", \"Permissions\" FROM \"User\"");
};

TEST_F(AdministrationBesideAWriter, ANewUserIsNotListedUntilItIsStored)
{
    open();
    // Two rows mean that the new user was listed beside Administrator. While storing fails, the
    // user must be neither listed nor selected.
    RefusedThenDone(
        form->mnuFileNewUser, [&] { return column(0).size() == 2; },
        QStringLiteral("The user User was not saved"), users,
        [&] {
            EXPECT_EQ(column(0), QStringList{"Administrator"});
            EXPECT_EQ(form->SelectedUser(), nullptr);
        });
    EXPECT_EQ(column(0), (QStringList{"Administrator", "User"}));
}

TEST_F(AdministrationBesideAWriter, ChangedPermissionsStayChangedUntilTheyAreStored)
{
    storedUser("dave");
    open();
    clickRow("dave");
    form->chkDeleteSymbol->click();
    // Update changes just the object in memory, so it can be done before the lock comes into play;
    // it is Save that meets it.
    form->btnUpdate->click();
    RefusedThenDone(
        form->mnuFileSave, [&] { return !form->SelectedUser()->Dirty; },
        QStringLiteral("The changes to the user dave were not saved"), users,
        [&] { EXPECT_EQ(form->SelectedUser()->Permissions, User::DeleteSymbol); });
    EXPECT_EQ(storedPermissions("dave"), "4");
}

TEST_F(AdministrationBesideAWriter, AUserStaysListedUntilItIsDeleted)
{
    storedUser("dave");
    open();
    clickRow("dave");
    RefusedThenDone(
        form->mnuEditDelete, [&] { return column(0).size() == 1; },
        QStringLiteral("The user dave was not deleted"), users,
        [&] {
            EXPECT_EQ(column(0), (QStringList{"Administrator", "dave"}));
            ASSERT_NE(form->SelectedUser(), nullptr);
            EXPECT_EQ(form->SelectedUser()->UserName, "dave");
            // Still selected: highlighted in the list and shown in the grid.
            EXPECT_EQ(currentRow(), "dave");
            EXPECT_EQ(form->ctlProperties->Items().Item("UserName")->Value, QVariant("dave"));
        });
    EXPECT_EQ(form->SelectedUser(), nullptr);
    EXPECT_EQ(currentRow(), "");
}

// A password that could not be stored is asked for again, the box offering what was typed; OK
// once the other program has finished stores it.
TEST_F(AdministrationBesideAWriter, AResetPasswordNotStoredIsOfferedAgainAsTyped)
{
    storedUser("dave");
    open();
    clickRow("dave");
    const QString stored =
        QStringLiteral("SELECT \"PassWord\" FROM \"User\" WHERE \"UserName\" = 'dave'");
    // Kept to compare with after the refusal, so the test needs to know nothing about the form in
    // which a password is stored.
    const QList<QStringList> before = Rows(stored);
    DefaultTextDialogs recording(Dialogs);
    // Taken once the user is stored and the window is open, as storing dave would itself need the
    // write lock.
    korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
    ASSERT_TRUE(other.Held()) << other.Output();
    // Runs for each input box but acts on the second one, which comes up after the first attempt
    // has failed. There it checks the message and the unchanged row, ends the lock, and answers
    // with the very text the box offers.
    recording.Asked = [&] {
        if (recording.Defaults.size() != 2)
            return;
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList{korvale::testing::BusyMessage("The password was not changed")});
        EXPECT_EQ(Rows(stored), before);
        EXPECT_TRUE(other.Release()) << other.Output();
        // OK on what the box offers.
        Dialogs.Answer(recording.Defaults.last());
    };
    Dialogs.Answer("s3cret");
    // Both attempts happen inside this one call: it returns after the second box has been answered
    // and the password stored.
    form->mnuEditResetPassword->trigger();
    EXPECT_EQ(recording.Defaults, (QStringList{"", "s3cret"}));
    // The box that offers the typed password again must mask it as well.
    EXPECT_EQ(recording.Masked, (QList<bool>{true, true}));
    EXPECT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_NE(VerifyPassword("dave", "s3cret"), nullptr);
}

// Changes that could not be stored as the window closes keep it open with them; closing once
// the other program has finished stores them.
TEST_F(AdministrationBesideAWriter, AWindowWhoseChangesCanNotBeStoredStaysOpenWithThem)
{
    storedUser("dave");
    open();
    form->show();
    clickRow("dave");
    form->chkDeleteSymbol->click();
    form->btnUpdate->click();
    {
        // The block limits the life of the lock, so that the second attempt to close below runs
        // without it.
        korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        form->mnuFileExit->trigger();
        // Delivers a deletion if one was scheduled, so the next check shows that the window really
        // stays and is not just waiting to be deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(form.isNull());
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(Dialogs.Messages(), QStringList{korvale::testing::BusyMessage(
                                          "The changes to the user dave were not saved")});
        ASSERT_NE(form->SelectedUser(), nullptr);
        EXPECT_EQ(form->SelectedUser()->Permissions, User::DeleteSymbol);
        EXPECT_TRUE(form->SelectedUser()->Dirty);
        // The new bits exist in the open window alone; losing the window here would lose them.
        EXPECT_EQ(storedPermissions("dave"), "0");
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    form->mnuFileExit->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(storedPermissions("dave"), "4");
    // Still the one message from the refused attempt: the second closing raised none.
    EXPECT_EQ(Dialogs.Messages().size(), 1);
}
