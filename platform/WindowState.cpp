#include "platform/WindowState.h"

#include "platform/VB.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace korvale {

void WriteWindowGeometry(const QWidget *window, PropertyBag &bag)
{
    const QRect frame = window->geometry();
    bag.WriteProperty(QStringLiteral("Left"), vb::PixelsToTwips(float(frame.x())));
    bag.WriteProperty(QStringLiteral("Width"), vb::PixelsToTwips(float(frame.width())));
    bag.WriteProperty(QStringLiteral("Top"), vb::PixelsToTwips(float(frame.y())));
    bag.WriteProperty(QStringLiteral("Height"), vb::PixelsToTwips(float(frame.height())));
}

void ReadWindowGeometry(QWidget *window, const PropertyBag &bag, bool limitLeft)
{
    QRect frame = window->geometry();
    auto apply = [&bag](const char *key, auto setter) {
        const QVariant v = bag.ReadProperty(QString::fromLatin1(key));
        bool ok = false;
        const float twips = v.toFloat(&ok);
        if (v.isValid() && ok)
            setter(qRound(vb::TwipsToPixels(twips)));
    };
    apply("Left", [&](int px) { frame.moveLeft(px); });
    apply("Top", [&](int px) { frame.moveTop(px); });
    apply("Width", [&](int px) { frame.setWidth(std::max(px, 1)); });
    apply("Height", [&](int px) { frame.setHeight(std::max(px, 1)); });
    if (limitLeft) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const float screenTwips = screen ? vb::PixelsToTwips(float(screen->geometry().width())) : 0;
        if (vb::PixelsToTwips(float(frame.x())) > screenTwips - 1000)
            frame.moveLeft(0);
    }
    window->setGeometry(frame);
}

} // namespace korvale
