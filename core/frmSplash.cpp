#include "core/frmSplash.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QResource>
#include <QStyle>

// The picture's texts live in a static library: their resource is registered when first read.
static void initSplashTexts()
{
    Q_INIT_RESOURCE(frmSplash);
}

namespace korvale {

namespace {

constexpr int pictureWidth = 480;
constexpr int pictureHeight = 270;

// The program's name (Liberation Sans 28 pt bold, top at 70) and "Technical analysis workbench"
// (11 pt, top at 125), centred in #CCD6DD, as the part of the picture they cover (197 x 65 at
// 141, 77): drawing them at start-up would load two fonts that nothing else shows. The picture
// is frmSplash.png; the program reads the same pixels as 8-bit RGB (frmSplash.rgb, stored
// uncompressed), so that the start-up decodes no PNG and asks no image plugin.
QImage splashTexts()
{
    initSplashTexts();
    const QResource texts(QStringLiteral(":/korvale/splash-texts.rgb"));
    constexpr int width = 197;
    constexpr int height = 65;
    if (texts.size() != qint64(width) * height * 3)
        return {};
    return QImage(texts.data(), width, height, width * 3, QImage::Format_RGB888);
}

// The band shading down from #1B2A41 to #324A5F behind the texts.
QLinearGradient splashShade()
{
    QLinearGradient gradient(0, 0, 0, pictureHeight);
    gradient.setColorAt(0, QColor(0x1B, 0x2A, 0x41));
    gradient.setColorAt(1, QColor(0x32, 0x4A, 0x5F));
    return gradient;
}

// The start-up picture, 480 x 270, under the labels. The shade depends only on the row: it is
// drawn down one column, once, and each row painted is filled with its colour, which gives what
// filling the whole band gives without that large a fill (milliseconds the first time). At a
// device pixel ratio of 1 the picture is painted straight into the window; scaled, it is painted
// into a pixmap of its own size, shown as a label shows a pixmap (smoothly scaled to the ratio).
class SplashPicture : public QWidget
{
public:
    explicit SplashPicture(QWidget *parent) : QWidget(parent), m_texts(splashTexts())
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(0, 0, pictureWidth, pictureHeight);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        if (devicePixelRatio() == 1) {
            paintPicture(p, event->rect());
            return;
        }
        const qreal ratio = devicePixelRatio();
        if (m_scaled.isNull() || m_scaled.devicePixelRatio() != ratio) {
            QPixmap picture(pictureWidth, pictureHeight);
            QPainter painter(&picture);
            paintPicture(painter, picture.rect());
            painter.end();
            m_scaled =
                picture.scaled(size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_scaled.setDevicePixelRatio(ratio);
        }
        style()->drawItemPixmap(&p, rect(), Qt::AlignLeft | Qt::AlignVCenter, m_scaled);
    }

private:
    void paintPicture(QPainter &p, const QRect &area)
    {
        if (m_shade.isNull()) {
            m_shade = QImage(1, pictureHeight, QImage::Format_RGB32);
            QPainter column(&m_shade);
            column.fillRect(m_shade.rect(), splashShade());
        }
        const QRect rows = area & rect();
        for (int y = rows.top(); y <= rows.bottom(); ++y)
            p.fillRect(QRect(0, y, pictureWidth, 1), QColor::fromRgb(m_shade.pixel(0, y)));
        p.drawImage(QPoint(141, 77), m_texts);
    }

    QImage m_texts;
    QImage m_shade;
    QPixmap m_scaled;
};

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
    // The picture covers the window: its background is never seen, and not painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Background = new SplashPicture(this);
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
