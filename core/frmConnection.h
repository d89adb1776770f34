#pragma once

#include "core/ConnectionParts.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvale {

// "ODBC Logon": builds a connection string from a data source, or from a driver and a
// database, tests it with a connection of its own and hands the tested string back. The
// caller sets ConnectionString, clears successful, shows the dialog modally and reads both
// afterwards. The dialog never touches the program's own connections.
class frmODBCLogon : public QDialog
{
    Q_OBJECT
public:
    explicit frmODBCLogon(QWidget *parent = nullptr);

    // True after a test that opened the connection; cleared by each new test and by Cancel.
    bool successful = false;
    // The parts shown in the boxes; they stay between uses of the dialog.
    ConnectionParts Parts;

    // The string without a password: as set, or as last tested successfully.
    QString ConnectionString() const { return m_connectionString; }
    // Stores the text and shows its parts.
    void SetConnectionString(const QString &connectionString);
    // The tested string with the password typed for the test: for opening only, never to be
    // kept in a file or shown.
    QString OpeningConnectionString() const;

    QGroupBox *ValuesFrame;
    QComboBox *cboDSNList;
    QLabel *lblUID;
    QLineEdit *txtUID;
    QLabel *lblPWD;
    QLineEdit *txtPWD;
    QLineEdit *txtDatabase;
    QPushButton *btnEclipse;
    QComboBox *cboDrivers;
    QLabel *lblServer;
    QLineEdit *txtServer;
    QPushButton *cmdTest;
    QPushButton *cmdCancel;
    QPushButton *cmdRegister;

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void GetDSNsAndDrivers();
    void RefreshParts();
    void applyServerRule();
    void btnEclipse_Click();
    void cmdTest_Click();

    QString m_connectionString;
    QString m_testedPassword;
    bool m_closing = false;
};

} // namespace korvale
