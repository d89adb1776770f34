/*
 * Lets a person put together an ODBC connection string, try it and hand it back. Two functions
 * fill the boxes: GetDSNsAndDrivers loads the lists once, and RefreshParts copies Parts into the
 * boxes whenever a string is set. cmdTest_Click goes the other way, from the boxes to a string,
 * and a connection that opens turns that string into the dialog's result. The typed password
 * travels apart from the string and joins it in OpeningConnectionString. Callers judge the outcome
 * by successful, since the close box can end the dialog as rejected after a good test.
 */
#include "core/frmConnection.h"

#include "core/DBConnection.h"
#include "core/FormSupport.h"
#include "core/OdbcDataSources.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvale {

namespace {

QComboBox *editableList(QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

// The stable sort keeps names that differ only in case in the order they came: "beta", "Alpha",
// "ALPHA" becomes "Alpha", "ALPHA", "beta".
QStringList sortedWithoutCase(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

} // namespace

frmODBCLogon::frmODBCLogon(QWidget *parent)
    : QDialog(parent), ValuesFrame(new QGroupBox(QStringLiteral("Connection Values"), this)),
      cboDSNList(editableList(ValuesFrame)),
      lblUID(new QLabel(QStringLiteral("&UID:"), ValuesFrame)), txtUID(new QLineEdit(ValuesFrame)),
      lblPWD(new QLabel(QStringLiteral("&Password:"), ValuesFrame)),
      txtPWD(new QLineEdit(ValuesFrame)), txtDatabase(new QLineEdit(ValuesFrame)),
      btnEclipse(new QPushButton(QStringLiteral("..."), ValuesFrame)),
      cboDrivers(editableList(ValuesFrame)),
      lblServer(new QLabel(QStringLiteral("&Server:"), ValuesFrame)),
      txtServer(new QLineEdit(ValuesFrame)),
      cmdTest(new QPushButton(QStringLiteral("&Test"), this)),
      cmdCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      cmdRegister(new QPushButton(QStringLiteral("&Register"), this))
{
    setObjectName(QStringLiteral("frmODBCLogon"));
    setWindowTitle(QStringLiteral("ODBC Logon"));

    txtPWD->setEchoMode(QLineEdit::Password);
    btnEclipse->setFixedWidth(24);
    // The button must be able to take the focus from the database box, because eventFilter leaves
    // it visible only when the focus went to it.
    btnEclipse->setFocusPolicy(Qt::StrongFocus);
    btnEclipse->hide();
    txtDatabase->installEventFilter(this);

    auto *database = new QWidget(ValuesFrame);
    auto *databaseRow = new QHBoxLayout(database);
    databaseRow->setContentsMargins(0, 0, 0, 0);
    databaseRow->setSpacing(0);
    databaseRow->addWidget(txtDatabase);
    databaseRow->addWidget(btnEclipse);

    auto *grid = new QGridLayout(ValuesFrame);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setVerticalSpacing(2);
    // Field and buddy are separate because the database row places a container in the grid, while
    // its label's shortcut has to reach the text box inside.
    const auto addRow = [grid](int row, QLabel *label, QWidget *field, QWidget *buddy) {
        label->setBuddy(buddy);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
    };
    const auto caption = [this](const char *text) {
        return new QLabel(QString::fromLatin1(text), ValuesFrame);
    };
    addRow(0, caption("&DSN:"), cboDSNList, cboDSNList);
    addRow(1, lblUID, txtUID, txtUID);
    addRow(2, lblPWD, txtPWD, txtPWD);
    addRow(3, caption("Data&base:"), database, txtDatabase);
    addRow(4, caption("Dri&ver:"), cboDrivers, cboDrivers);
    addRow(5, lblServer, txtServer, txtServer);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {cmdTest, cmdCancel, cmdRegister})
        buttons->addWidget(button);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 8);
    column->setSpacing(6);
    column->addWidget(ValuesFrame);
    column->addLayout(buttons);

    cmdTest->setDefault(true);
    cmdRegister->setEnabled(false);
    FixDesignedOrContentSize(*this, QSizeF(4740, 3300));

    connect(cboDSNList, &QComboBox::editTextChanged, this, &frmODBCLogon::applyServerRule);
    connect(cboDrivers, &QComboBox::editTextChanged, this, &frmODBCLogon::applyServerRule);
    connect(btnEclipse, &QPushButton::clicked, this, &frmODBCLogon::btnEclipse_Click);
    connect(cmdTest, &QPushButton::clicked, this, &frmODBCLogon::cmdTest_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmODBCLogon::reject);
    connect(cmdRegister, &QPushButton::clicked, this, &QDialog::accept);

    // The lists are loaded before RefreshParts, which can select a driver only among entries
    // already there. The closing applyServerRule covers the case where filling the boxes changed
    // no text and so sent no signal.
    GetDSNsAndDrivers();
    RefreshParts();
    applyServerRule();
}

void frmODBCLogon::SetConnectionString(const QString &connectionString)
{
    m_connectionString = connectionString;
    GetODBCConnectParts(Parts, connectionString);
    RefreshParts();
}

// Uses the password of the last successful test, not the box's present text, so typing after the
// test has no effect here.
QString frmODBCLogon::OpeningConnectionString() const
{
    return WithPassword(m_connectionString, m_testedPassword);
}

void frmODBCLogon::GetDSNsAndDrivers()
{
    QStringList names;
    QStringList drivers;
    for (const OdbcDataSource &source : OdbcDataSources()) {
        names << source.Name;
        drivers << source.Driver;
    }
    cboDSNList->addItem(NoDataSource);
    cboDSNList->addItems(sortedWithoutCase(names));
    cboDSNList->setCurrentIndex(0);
    cboDrivers->addItems(DriverNames(drivers));
    // Without an entry for SQLiteDriver, findText gives -1, which leaves the driver box with
    // nothing selected.
    cboDrivers->setCurrentIndex(cboDrivers->findText(SQLiteDriver, Qt::MatchExactly));
}

void frmODBCLogon::RefreshParts()
{
    cboDSNList->setEditText(Parts.Datasource);
    txtDatabase->setText(Parts.Database);
    txtUID->setText(Parts.UserName);
    txtPWD->setText(Parts.Password);
    // An empty driver, or one not in the list, leaves the present selection standing.
    if (!Parts.Driver.isEmpty()) {
        const int entry =
            cboDrivers->findText(Parts.Driver, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (entry >= 0)
            cboDrivers->setCurrentIndex(entry);
    }
    txtServer->setText(Parts.Server);
}

// Runs at each change of either list's text, typed or set by code. The server box is only
// disabled, not emptied, so its text is there again when the rule allows a server.
void frmODBCLogon::applyServerRule()
{
    const bool enabled = UsesServer(cboDSNList->currentText(), cboDrivers->currentText());
    txtServer->setEnabled(enabled);
    lblServer->setEnabled(enabled);
}

// The chooser starts in the program folder, where the program keeps its own database, which
// a connection may name as well.
void frmODBCLogon::btnEclipse_Click()
{
    const QString file =
        Dialogs().OpenFileName(QStringLiteral("Database"),
                               QStringLiteral("SQLite Database (*.sqlite *.db);;All Files (*)"),
                               ProgramFolder(), OpenAs::Database);
    if (file.isEmpty())
        return;
    txtDatabase->setText(file);
    // Back in the box, the focus is watched by eventFilter again, which hides the button once the
    // person moves on.
    txtDatabase->setFocus();
}

void frmODBCLogon::cmdTest_Click()
{
    // The outcome is cleared before the attempt, so a failed test needs no cleanup. It does leave
    // m_connectionString and m_testedPassword from an earlier success, so successful has to be
    // read first.
    successful = false;
    cmdRegister->setEnabled(false);
    // The password is left out here and added only to the string the test connection opens with,
    // because this one is kept as m_connectionString.
    const QString tested =
        BuildConnectionString({cboDSNList->currentText(), txtDatabase->text(),
                               cboDrivers->currentText(), txtServer->text(), txtUID->text()});
    DBConnection connection;
    connection.DBConnectionString = WithPassword(tested, txtPWD->text());
    {
        // The inner block ends the wait cursor before a message box appears.
        const WaitCursor busy; // a server may take its time to answer
        connection.OpenConnection();
    }
    if (!connection.IsOpen()) {
        MsgBoxShow(QStringLiteral("The connection attempt was not successful."),
                   MsgBox::Exclamation);
        return;
    }
    successful = true;
    GetODBCConnectParts(Parts, tested);
    // RefreshParts is not used here: it would also write Parts.Password over the typed password,
    // which is still to be read for m_testedPassword.
    cboDSNList->setEditText(Parts.Datasource);
    txtDatabase->setText(Parts.Database);
    txtUID->setText(Parts.UserName);
    m_connectionString = tested;
    m_testedPassword = txtPWD->text();
    connection.Close();
    MsgBoxShow(QStringLiteral("Connection test was successful."), MsgBox::Information);
    cmdRegister->setEnabled(true);
}

// Cancel and Esc clear the outcome; the close box keeps the outcome of the last test.
void frmODBCLogon::reject()
{
    // After a good test, Cancel turns successful back to false, while the close box, with
    // m_closing set, leaves it true.
    if (!m_closing)
        successful = false;
    QDialog::reject();
}

void frmODBCLogon::closeEvent(QCloseEvent *event)
{
    // QDialog::closeEvent calls reject() for a visible dialog, so the flag must be set around that
    // call for reject() to tell the close box from Cancel.
    m_closing = true;
    QDialog::closeEvent(event);
    m_closing = false;
}

// Shows the "..." button while the database box has the focus. Qt has already moved focusWidget()
// on when FocusOut arrives, so a move to the button itself is recognised and doesn't hide it
// before it can be used.
bool frmODBCLogon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtDatabase) {
        if (event->type() == QEvent::FocusIn)
            btnEclipse->show();
        else if (event->type() == QEvent::FocusOut && QApplication::focusWidget() != btnEclipse)
            btnEclipse->hide();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace korvale
