#include "workbench/DeferredIcon.h"
#include "workbench/DeferredIconStyle.h"
#include "workbench/ExplorerIcons.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <gtest/gtest.h>

using namespace korvale;

namespace {

const QList<QSize> Sizes = {{16, 16}, {24, 24}, {17, 17}, {40, 20}};
const QList<QIcon::Mode> Modes = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
const QList<qreal> Ratios = {1.0, 1.5, 2.0};

QImage painted(const QIcon &icon, const QSize &size, qreal ratio, QIcon::Mode mode)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(), size), Qt::AlignCenter, mode);
    return image;
}

// What a control gets of the two icons is the same: pictures, their pixel ratio, the size
// measured and the picture painted, at every size, mode and ratio.
void expectSamePictures(const QIcon &expected, const QIcon &actual)
{
    for (const QSize &size : Sizes)
        for (const QIcon::Mode mode : Modes) {
            EXPECT_EQ(actual.actualSize(size, mode), expected.actualSize(size, mode));
            for (const qreal ratio : Ratios) {
                const QPixmap want = expected.pixmap(size, ratio, mode);
                const QPixmap got = actual.pixmap(size, ratio, mode);
                EXPECT_EQ(got.toImage(), want.toImage()) << size.width() << " at " << ratio;
                EXPECT_EQ(got.devicePixelRatio(), want.devicePixelRatio());
                EXPECT_EQ(painted(actual, size, ratio, mode), painted(expected, size, ratio, mode))
                    << size.width() << " at " << ratio;
            }
        }
    EXPECT_EQ(actual.availableSizes(), expected.availableSizes());
}

} // namespace

// An explorer picture (scalable) and a style's picture (files of a few sizes), deferred: nothing
// is made while the icon is only copied or asked whether it is empty; once drawn, it shows what
// the icon it defers shows, made once for all its copies.
TEST(DeferredIcon, MakesNothingUntilDrawnThenShowsWhatItDefers)
{
    ExplorerIcon(QStringLiteral("Symbol")); // registers the explorer's pictures
    const QList<QIcon> cases = {
        QIcon(QStringLiteral(":/korvale/explorer/Symbol.svg")),
        QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)};
    for (const QIcon &icon : cases) {
        int made = 0;
        const QIcon deferred = DeferredIcon([&made, icon] {
            ++made;
            return icon;
        });
        const QIcon copy = deferred;
        EXPECT_FALSE(copy.isNull());
        EXPECT_EQ(made, 0);
        expectSamePictures(icon, copy);
        expectSamePictures(icon, deferred);
        EXPECT_EQ(made, 1);
    }
}

// The style defers the extension buttons' pictures, in either direction, and hands every other
// icon on as its base style draws it.
TEST(DeferredIconStyle, ShowsItsBaseStylesPictures)
{
    DeferredIconStyle style(QApplication::style()->name());
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DialogOkButton, QStyle::SP_TitleBarCloseButton})
        for (const QStyleOption *option : {static_cast<const QStyleOption *>(nullptr),
                                           static_cast<const QStyleOption *>(&rightToLeft)})
            expectSamePictures(style.baseStyle()->standardIcon(icon, option),
                               style.standardIcon(icon, option));
}
