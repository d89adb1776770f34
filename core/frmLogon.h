#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvale {

class PropertyGrid;

// "User Logon": checks a user name and password, makes the user the current user, and lets
// that user edit the own profile and change the own password. The caller sets Action (empty
// for a logon, "Change Profile" to edit the current user's profile), shows the window
// modally and reads Action once it has hidden itself: "Admit", "Denied" after the fourth
// failed logon, or "Cancel".
class MultiUser_frmLogOn : public QDialog
{
    Q_OBJECT
public:
    explicit MultiUser_frmLogOn(QWidget *parent = nullptr);

    QString Action;
    // Failed logons in this window's life; never reset.
    int FailedAttempts() const { return m_failedAttempts; }

    QFrame *LoginFrame;
    QLineEdit *txtUserName;
    QLineEdit *txtPassword;
    QLabel *lblMessage;
    QCheckBox *chkChangeProfile;
    QPushButton *cmdSubmit;
    QPushButton *cmdEnter;
    QPushButton *cmdClose;

    QFrame *ProfileFrame;
    PropertyGrid *ctlProperties;
    QPushButton *cmdSave;
    QPushButton *cmdCancel;
    QPushButton *cmdChangePassword;

    QFrame *PasswordFrame;
    QLineEdit *txtNewPassword;
    QLineEdit *txtRepeatPassword;
    QPushButton *cmdConfirm;
    QPushButton *cmdCancelPasswordChange;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLoginFrame();
    void buildProfileFrame();
    void buildPasswordFrame();
    void Activate();
    // Gives the window the size of the frame shown.
    void fitToFrame();
    // Makes the main button of the frame shown the one Enter presses.
    void chooseDefaultButton();
    // Shows one of the three frames under its caption.
    void showFrame(QFrame *frame, const QString &caption);
    void cmdSubmit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdChangePassword_Click();
    void cmdConfirm_Click();
    // Back to the login frame; a window opened to change the profile is done.
    void leaveProfile();

    int m_failedAttempts = 0;
};

} // namespace korvale
