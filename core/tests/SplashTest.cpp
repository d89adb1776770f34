#include "core/frmSplash.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>

using namespace korvale;

// Under its labels the splash shows the start-up picture: the band filled with its shade at
// once, the texts of frmSplash.png on it. The plain pixels the program reads must be that PNG's
// (after a change to it: convert core/frmSplash.png -depth 8 rgb:core/frmSplash.rgb), and the
// band painted row by row what the whole fill gives.
TEST(Splash, ShowsTheStartupPicture)
{
    frmSplash splash;
    for (QLabel *label : {splash.lblVersion, splash.lblCopyright, splash.lblMessage})
        label->hide();
    ASSERT_EQ(splash.size(), QSize(480, 270));

    QImage picture(480, 270, QImage::Format_RGB32);
    QPainter p(&picture);
    QLinearGradient shade(0, 0, 0, 270);
    shade.setColorAt(0, QColor(0x1B, 0x2A, 0x41));
    shade.setColorAt(1, QColor(0x32, 0x4A, 0x5F));
    p.fillRect(picture.rect(), shade);
    const QImage texts(QStringLiteral(":/tests/frmSplash.png"));
    ASSERT_EQ(texts.size(), QSize(197, 65));
    p.drawImage(QPoint(141, 77), texts);
    p.end();

    EXPECT_EQ(splash.grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
}
