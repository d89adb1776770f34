#include "core/frmAbout.h"

#include "core/SystemInfo.h"
#include "core/TwipRect.h"
#include "platform/DialogService.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVersionNumber>

namespace korvale {

namespace {

QRect pixels(float left, float top, float width, float height)
{
    return TwipsToPixelRect(QRectF(left, top, width, height));
}

QLabel *label(const QString &text, QWidget *parent, const QRect &place)
{
    auto *result = new QLabel(text, parent);
    result->setGeometry(place);
    return result;
}

} // namespace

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
    setFixedSize(TwipsToPixelRect(QRectF(0, 0, 5730, 3045)).size());

    const QString product = QCoreApplication::applicationName();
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

    lblTitle->setGeometry(pixels(240, 120, 5250, 480));
    label(QStringLiteral("Product Name:"), this, pixels(240, 720, 1320, 255));
    lblProductName->setGeometry(pixels(1620, 720, 3870, 255));
    label(QStringLiteral("Build:"), this, pixels(240, 1020, 1320, 255));
    lblBuild->setGeometry(pixels(1620, 1020, 3870, 255));
    lblAcknowledge->setGeometry(pixels(240, 1380, 5250, 480));
    lblAcknowledge->setWordWrap(true);
    lblAcknowledge->setAutoFillBackground(true);
    QPalette grey = lblAcknowledge->palette();
    grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    lblAcknowledge->setPalette(grey);
    lblRights->setGeometry(pixels(240, 1950, 5250, 435));
    lblRights->setWordWrap(true);
    cmdSysInfo->setGeometry(pixels(2640, 2520, 1380, 375));
    cmdClose->setGeometry(pixels(4110, 2520, 1380, 375));
    cmdClose->setDefault(true);

    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAbout::cmdSysInfo_Click()
{
    MsgBoxShow(SystemInfoText(ReadSystemInfo(), QCoreApplication::applicationDirPath()));
}

} // namespace korvale
