#include "core/frmLogon.h"

#include "core/Database.h"
#include "core/FormSupport.h"
#include "core/Globals.h"
#include "core/PropertyGrid.h"
#include "core/User.h"
#include "core/UserSheet.h"
#include "platform/DialogService.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvale {

namespace {

const QString ChangeProfile = QStringLiteral("Change Profile");

// The size each of the three frames has, in twips.
constexpr float FrameSizeWidth = 4680;
constexpr float FrameSizeHeight = 2700;

QPushButton *button(const char *caption, const char *toolTip, QWidget *parent)
{
    auto *result = new QPushButton(QString::fromLatin1(caption), parent);
    if (toolTip)
        result->setToolTip(QString::fromLatin1(toolTip));
    return result;
}

QLineEdit *maskedBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}

} // namespace

MultiUser_frmLogOn::MultiUser_frmLogOn(QWidget *parent)
    : QDialog(parent), LoginFrame(new QFrame(this)), ProfileFrame(new QFrame(this)),
      PasswordFrame(new QFrame(this))
{
    setObjectName(QStringLiteral("MultiUser_frmLogOn"));
    setWindowTitle(QStringLiteral("User Logon"));
    buildLoginFrame();
    buildProfileFrame();
    buildPasswordFrame();

    if (!G().MainConnection)
        OpenDatabase();
    // The frames lie on top of one another and fill the window's client area; the window
    // has the frames' designed size, or the size the frame shown needs at the person's font.
    auto *stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    for (QFrame *f : {LoginFrame, ProfileFrame, PasswordFrame})
        stack->addWidget(f, 0, 0);
    ProfileFrame->hide();
    PasswordFrame->hide();
    cmdEnter->hide();
    ctlProperties->SetDialogStyle(false);
    fitToFrame();
}

void MultiUser_frmLogOn::fitToFrame()
{
    // The profile shows every row of the grid.
    ctlProperties->setMinimumHeight(ctlProperties->sizeHint().height());
    FixDesignedOrContentSize(*this, QSizeF(FrameSizeWidth, FrameSizeHeight));
}

void MultiUser_frmLogOn::buildLoginFrame()
{
    txtUserName = new QLineEdit(LoginFrame);
    txtUserName->setToolTip(QStringLiteral("System logon id (UserName)"));
    txtPassword = maskedBox(LoginFrame);
    txtPassword->setToolTip(QStringLiteral("Password"));
    lblMessage = new QLabel(LoginFrame);
    lblMessage->setFrameShape(QFrame::Box);
    lblMessage->setWordWrap(true);
    lblMessage->setStyleSheet(QStringLiteral("color: blue"));
    lblMessage->setToolTip(QStringLiteral("System messages."));
    chkChangeProfile = new QCheckBox(QStringLiteral("Change profile"), LoginFrame);
    chkChangeProfile->setToolTip(QStringLiteral("Change profile after logon."));
    cmdSubmit = button("Submit", "Attempt lonon.", LoginFrame);
    cmdEnter = button("Enter", nullptr, LoginFrame);
    cmdClose = button("Cancel", "Cancel logon.", LoginFrame);
    cmdSubmit->setDefault(true);

    auto *grid = new QGridLayout(LoginFrame);
    grid->addWidget(new QLabel(QStringLiteral("Logon Id"), LoginFrame), 0, 0);
    grid->addWidget(txtUserName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password"), LoginFrame), 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    grid->addWidget(lblMessage, 2, 0, 1, 2);
    grid->addWidget(chkChangeProfile, 3, 0, 1, 2);
    // Enter takes Submit's place when Submit is hidden.
    grid->addLayout(buttonRow({cmdSubmit, cmdEnter, cmdClose}), 4, 0, 1, 2);
    grid->setRowStretch(2, 1);

    txtUserName->installEventFilter(this);
    txtPassword->installEventFilter(this);
    connect(cmdSubmit, &QPushButton::clicked, this, &MultiUser_frmLogOn::cmdSubmit_Click);
    connect(cmdEnter, &QPushButton::clicked, this, &QWidget::hide);
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        Action = QStringLiteral("Cancel");
        hide();
    });
}

void MultiUser_frmLogOn::buildProfileFrame()
{
    ctlProperties = new PropertyGrid(ProfileFrame);
    // Made in the order they stand, left to right, which is the order Tab takes them in.
    cmdChangePassword = button("Change Password", "Change password", ProfileFrame);
    cmdSave = button("Save", "Save changes", ProfileFrame);
    cmdCancel = button("Cancel", "Cancel changes", ProfileFrame);
    auto *column = new QVBoxLayout(ProfileFrame);
    column->addWidget(ctlProperties, 1);
    column->addLayout(buttonRow({cmdChangePassword, cmdSave, cmdCancel}));

    // Save is offered as soon as the person types, before the value is taken.
    connect(ctlProperties, &PropertyGrid::PropertyEditing, cmdSave,
            [this] { cmdSave->setEnabled(true); });
    connect(ctlProperties, &PropertyGrid::PropertyChanged, cmdSave,
            [this] { cmdSave->setEnabled(true); });
    connect(cmdSave, &QPushButton::clicked, this, &MultiUser_frmLogOn::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &MultiUser_frmLogOn::cmdCancel_Click);
    connect(cmdChangePassword, &QPushButton::clicked, this,
            &MultiUser_frmLogOn::cmdChangePassword_Click);
}

void MultiUser_frmLogOn::buildPasswordFrame()
{
    txtNewPassword = maskedBox(PasswordFrame);
    txtRepeatPassword = maskedBox(PasswordFrame);
    cmdConfirm = button("Confirm", nullptr, PasswordFrame);
    cmdCancelPasswordChange = button("Cancel", nullptr, PasswordFrame);
    auto *grid = new QGridLayout(PasswordFrame);
    grid->addWidget(new QLabel(QStringLiteral("New Password"), PasswordFrame), 0, 0);
    grid->addWidget(txtNewPassword, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Repeat New Password"), PasswordFrame), 1, 0);
    grid->addWidget(txtRepeatPassword, 1, 1);
    grid->setRowStretch(2, 1);
    grid->addLayout(buttonRow({cmdConfirm, cmdCancelPasswordChange}), 3, 0, 1, 2);

    connect(txtRepeatPassword, &QLineEdit::textChanged, cmdConfirm,
            [this] { cmdConfirm->setEnabled(true); });
    connect(cmdConfirm, &QPushButton::clicked, this, &MultiUser_frmLogOn::cmdConfirm_Click);
    connect(cmdCancelPasswordChange, &QPushButton::clicked, this,
            [this] { showFrame(ProfileFrame, QStringLiteral("User Profile")); });
}

void MultiUser_frmLogOn::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Activate();
}

void MultiUser_frmLogOn::Activate()
{
    if (Action != ChangeProfile) {
        LoginFrame->show();
        ProfileFrame->hide();
        PasswordFrame->hide();
        fitToFrame();
        chooseDefaultButton();
    } else {
        showFrame(PasswordFrame, QStringLiteral("Change Password"));
        if (Current().User())
            ctlProperties->SetSubject(std::make_shared<UserSheet>(Current().User()));
    }
    cmdSave->setEnabled(false);
    cmdConfirm->setEnabled(false);
}

void MultiUser_frmLogOn::showFrame(QFrame *frame, const QString &caption)
{
    for (QFrame *f : {LoginFrame, ProfileFrame, PasswordFrame})
        f->setVisible(f == frame);
    setWindowTitle(caption);
    fitToFrame();
    chooseDefaultButton();
    // The person types on in the frame shown, whose first box takes the focus: the button
    // that led here has just been hidden with its frame.
    if (frame == ProfileFrame)
        ctlProperties->setFocus();
    else if (frame == PasswordFrame)
        txtNewPassword->setFocus();
}

// Submit, or Enter where it stands in Submit's place, and Confirm; the profile has none, as
// Enter there takes the value typed into the grid.
void MultiUser_frmLogOn::chooseDefaultButton()
{
    if (PasswordFrame->isVisibleTo(this))
        cmdConfirm->setDefault(true);
    else if (LoginFrame->isVisibleTo(this))
        (cmdSubmit->isVisibleTo(LoginFrame) ? cmdSubmit : cmdEnter)->setDefault(true);
}

bool MultiUser_frmLogOn::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == txtUserName || watched == txtPassword) && event->type() == QEvent::FocusIn)
        lblMessage->clear();
    return QDialog::eventFilter(watched, event);
}

// The name is looked up as a name (never as an Id) and the password checked against its
// stored hash.
void MultiUser_frmLogOn::cmdSubmit_Click()
{
    const auto user = VerifyPassword(txtUserName->text(), txtPassword->text());
    if (!user) {
        ++m_failedAttempts;
        if (m_failedAttempts <= 3) {
            lblMessage->setText(
                QStringLiteral("Login failed.  Please check logon inputs and try again."));
        } else {
            Action = QStringLiteral("Denied");
            hide();
        }
        return;
    }
    Action = QStringLiteral("Admit");
    if (Current().User() && Current().User() != user)
        Current().User()->Release();
    Current().SetUser(user);
    Current().SetUserId(user->RecId);
    ctlProperties->SetSubject(std::make_shared<UserSheet>(user));
    setWindowTitle(QStringLiteral("Welcome ") + user->CommonName);
    lblMessage->clear();
    txtUserName->setEnabled(false);
    txtPassword->setEnabled(false);
    if (chkChangeProfile->isChecked()) {
        showFrame(ProfileFrame, QStringLiteral("User Profile"));
        cmdSubmit->hide();
        cmdEnter->show();
    } else {
        hide();
    }
}

// A profile that could not be stored (the reason has been shown) stays open for correction.
void MultiUser_frmLogOn::cmdSave_Click()
{
    if (Current().User() && !Current().User()->Save())
        return;
    leaveProfile();
}

// The edits are dropped: the user is read again from the table, and the edited copy, no
// longer marked changed, is let go without being stored.
void MultiUser_frmLogOn::cmdCancel_Click()
{
    if (Current().User()) {
        Current().User()->Dirty = false;
        if (auto fresh = LoadUser(Current().User()->RecId)) {
            Current().SetUser(fresh);
            ctlProperties->SetSubject(std::make_shared<UserSheet>(fresh));
        }
    }
    leaveProfile();
}

void MultiUser_frmLogOn::leaveProfile()
{
    showFrame(LoginFrame, QStringLiteral("Login"));
    if (Action == ChangeProfile)
        hide();
}

void MultiUser_frmLogOn::cmdChangePassword_Click()
{
    showFrame(PasswordFrame, QStringLiteral("Change Password"));
    txtNewPassword->setText(txtPassword->text());
    txtRepeatPassword->setText(txtPassword->text());
    cmdConfirm->setEnabled(false);
}

void MultiUser_frmLogOn::cmdConfirm_Click()
{
    const QString password = txtNewPassword->text();
    if (password.size() < 6) {
        MsgBoxShow(QStringLiteral("A password must be at least six characters long.  Please try "
                                  "another password."),
                   MsgBox::Exclamation);
        return;
    }
    if (password != txtRepeatPassword->text()) {
        MsgBoxShow(QStringLiteral("The new password and the confirming password do not match.  "
                                  "Please try again."),
                   MsgBox::Exclamation);
        cmdConfirm->setEnabled(false);
        return;
    }
    // A password that could not be stored (the reason has been shown) stays in the boxes.
    if (Current().User() && !ChangePassword(Current().User()->RecId, password))
        return;
    txtNewPassword->clear();
    txtRepeatPassword->clear();
    showFrame(ProfileFrame, QStringLiteral("User Profile"));
}

// Esc is the Cancel of the frame shown: the profile's drops the edits, the password's goes
// back to the profile; in the login frame it gives up the logon (reject).
void MultiUser_frmLogOn::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (ProfileFrame->isVisible()) {
            cmdCancel->click();
            return;
        }
        if (PasswordFrame->isVisible()) {
            cmdCancelPasswordChange->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// Esc and the close box act as the login frame's Cancel while that frame is up.
void MultiUser_frmLogOn::reject()
{
    if (LoginFrame->isVisible())
        Action = QStringLiteral("Cancel");
    QDialog::reject();
}

} // namespace korvale
