#include "core/frmSplash.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

// The picture lives in a static library: its resource is registered when first read.
static void initSplashPicture()
{
    Q_INIT_RESOURCE(frmSplash);
}

namespace korvale {

namespace {

// The start-up picture, 480 x 270: a band shading down from #1B2A41 to #324A5F with the
// program's name (Liberation Sans 28 pt bold, top at 70) and "Technical analysis workbench"
// (11 pt, top at 125) centred in #CCD6DD. The texts come drawn, as the part of the picture
// they cover: drawing them at start-up would load two fonts that nothing else shows. Their
// reader is told the format, so that it doesn't load every image plugin to ask which one
// reads it.
QPixmap startupPicture()
{
    QPixmap picture(480, 270);
    QPainter p(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setColorAt(0, QColor(0x1B, 0x2A, 0x41));
    gradient.setColorAt(1, QColor(0x32, 0x4A, 0x5F));
    p.fillRect(picture.rect(), gradient);
    initSplashPicture();
    QImageReader texts(QStringLiteral(":/korvale/splash-texts.png"), "png");
    texts.setAutoDetectImageFormat(false);
    p.drawImage(QPoint(141, 77), texts.read());
    return picture;
}

// The labels' light text straight on the picture.
void lightOnPicture(QLabel &label)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(0xCC, 0xD6, 0xDD));
    label.setPalette(palette);
}

} // namespace

frmSplash::frmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Welcome"));
    Background = new QLabel(this);
    Background->setPixmap(startupPicture());
    Background->adjustSize();
    lblVersion =
        new QLabel(QStringLiteral("Version %1").arg(QCoreApplication::applicationVersion()), this);
    lightOnPicture(*lblVersion);
    lblVersion->adjustSize();
    lblCopyright = new QLabel(QStringLiteral("Copyright (c) the Korvale developers"), this);
    lightOnPicture(*lblCopyright);
    lblCopyright->setAlignment(Qt::AlignHCenter);
    lblMessage = new QLabel(this);
    lightOnPicture(*lblMessage);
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
