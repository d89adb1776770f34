#include "core/frmSplash.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace korvale {

namespace {

// The start-up picture: a dark band with the program's name, drawn rather than shipped.
QPixmap startupPicture()
{
    QPixmap picture(480, 270);
    QPainter p(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setColorAt(0, QColor(0x1B, 0x2A, 0x41));
    gradient.setColorAt(1, QColor(0x32, 0x4A, 0x5F));
    p.fillRect(picture.rect(), gradient);
    p.setPen(QColor(0xCC, 0xD6, 0xDD));
    // The texts' letters are all in the font: without merging, loading it doesn't look for
    // fallback fonts as well.
    QFont title(QStringLiteral("Liberation Sans"), 28, QFont::Bold);
    title.setStyleStrategy(QFont::NoFontMerging);
    p.setFont(title);
    p.drawText(QRect(0, 70, picture.width(), 60), Qt::AlignHCenter, QStringLiteral("Korvale"));
    QFont subtitle(QStringLiteral("Liberation Sans"), 11);
    subtitle.setStyleStrategy(QFont::NoFontMerging);
    p.setFont(subtitle);
    p.drawText(QRect(0, 125, picture.width(), 30), Qt::AlignHCenter,
               QStringLiteral("Technical analysis workbench"));
    return picture;
}

} // namespace

frmSplash::frmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Welcome"));
    Background = new QLabel(this);
    Background->setPixmap(startupPicture());
    Background->adjustSize();
    const QString labelStyle = QStringLiteral("color: #CCD6DD; background: transparent;");
    lblVersion =
        new QLabel(QStringLiteral("Version %1").arg(QCoreApplication::applicationVersion()), this);
    lblVersion->setStyleSheet(labelStyle);
    lblVersion->adjustSize();
    lblCopyright = new QLabel(QStringLiteral("Copyright (c) the Korvale developers"), this);
    lblCopyright->setStyleSheet(labelStyle);
    lblCopyright->setAlignment(Qt::AlignHCenter);
    lblMessage = new QLabel(this);
    lblMessage->setStyleSheet(labelStyle);
    lblMessage->setAlignment(Qt::AlignHCenter);
    layoutControls();
}

void frmSplash::SetMessage(const QString &text)
{
    lblMessage->setText(text);
}

QString frmSplash::Message() const
{
    return lblMessage->text();
}

void frmSplash::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

// The window takes the picture's size; the version sits top right, the copyright near the
// bottom and the message just above it, both across the whole width.
void frmSplash::layoutControls()
{
    Background->move(0, 0);
    if (size() != Background->size())
        resize(Background->size());
    const int w = Background->width();
    const int h = Background->height();
    lblVersion->move(w - lblVersion->width(), lblVersion->y());
    const int lineHeight = lblCopyright->sizeHint().height();
    lblCopyright->setGeometry(0, h - 2 * lineHeight, w, lineHeight);
    lblMessage->setGeometry(0, lblCopyright->y() - lineHeight, w, lineHeight);
}

} // namespace korvale
