/*
 * Builds the About dialog once, in its constructor, from the application name and version that
 * QCoreApplication holds, so both must be set before the dialog is made. The texts go into labels
 * on a two-column grid with the buttons in its last row. Okay closes the dialog through accept,
 * while System Info gathers its report anew on each click and shows it in a message box.
 */
#include "core/frmAbout.h"

#include "core/FormSupport.h"
#include "core/SystemInfo.h"
#include "platform/DialogService.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVersionNumber>

namespace korvale {

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent), lblTitle(new QLabel(this)), lblProductName(new QLabel(this)),
      lblBuild(new QLabel(this)),
      lblAcknowledge(
          new QLabel(QStringLiteral("Scripts run on the Qt JavaScript engine and on Korvale's "
                                    "own VBScript interpreter."),
                     this)),
      lblRights(new QLabel(QStringLiteral("Copyright \u00a9 the Korvale authors.  All rights "
                                          "reserved."),
                           this)),
      cmdSysInfo(new QPushButton(QStringLiteral("System Info"), this)),
      cmdClose(new QPushButton(QStringLiteral("Okay"), this))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Korvale Didorovo"));

    const QString product = QCoreApplication::applicationName();
    // Parts that the version text lacks read as 0: "2.5" shows 2.5 in the title and 2.5.0 as the
    // build, and an empty version shows 0.0.0.
    const QVersionNumber version =
        QVersionNumber::fromString(QCoreApplication::applicationVersion());
    const QString majorMinor = QString::number(version.majorVersion()) + QLatin1Char('.') +
                               QString::number(version.minorVersion());
    lblTitle->setText(product + QLatin1Char(' ') + majorMinor);
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(13.5);
    lblTitle->setFont(titleFont);
    lblProductName->setText(product);
    lblBuild->setText(majorMinor + QLatin1Char('.') + QString::number(version.microVersion()));
    lblAcknowledge->setWordWrap(true);
    lblAcknowledge->setAutoFillBackground(true);
    // The grey goes into a copy of the palette, set on this label alone; it shows only because the
    // label fills its own background.
    QPalette grey = lblAcknowledge->palette();
    grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    lblAcknowledge->setPalette(grey);
    lblRights->setWordWrap(true);
    // Enter closes the dialog unless the other button has the focus.
    cmdClose->setDefault(true);

    // The designed places: the title on top, the facts in two columns, the acknowledgement
    // and the rights below, the buttons bottom right.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 8, 16, 10);
    grid->setHorizontalSpacing(4);
    grid->addWidget(lblTitle, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Product Name:"), this), 1, 0);
    grid->addWidget(lblProductName, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Build:"), this), 2, 0);
    grid->addWidget(lblBuild, 2, 1);
    grid->addWidget(lblAcknowledge, 3, 0, 1, 2);
    grid->addWidget(lblRights, 4, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSysInfo);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // Spare height goes to the row of the rights, which keeps the buttons at the bottom edge.
    grid->setRowStretch(4, 1);
    FixDesignedOrContentSize(*this, QSizeF(5730, 3045));

    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAbout::cmdSysInfo_Click()
{
    MsgBoxShow(SystemInfoText(ReadSystemInfo(), QCoreApplication::applicationDirPath()),
               MsgBox::Information);
}

} // namespace korvale
