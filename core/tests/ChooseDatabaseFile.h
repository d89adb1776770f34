#pragma once

#include "core/frmConnection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace korvale::testing {

// What the person does in the connection dialog to connect to a database file: the SQLite
// driver with the file (and a password), Test, then Register when the test succeeded, else
// Cancel.
inline void ChooseDatabaseFile(frmODBCLogon &dialog, const QString &file,
                               const QString &password = {})
{
    dialog.cboDSNList->setCurrentIndex(0);
    dialog.cboDrivers->setCurrentText(QStringLiteral("SQLite"));
    dialog.txtDatabase->setText(file);
    dialog.txtPWD->setText(password);
    dialog.cmdTest->click();
    (dialog.successful ? dialog.cmdRegister : dialog.cmdCancel)->click();
}

} // namespace korvale::testing
