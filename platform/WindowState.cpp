#include "platform/WindowState.h"

#include "platform/VB.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <optional>

namespace korvale {

void WriteWindowGeometry(const QWidget *window, PropertyBag &bag)
{
    const QRect frame = window->geometry();
    bag.WriteProperty(QStringLiteral("Left"), vb::PixelsToTwips(float(frame.x())));
    bag.WriteProperty(QStringLiteral("Width"), vb::PixelsToTwips(float(frame.width())));
    bag.WriteProperty(QStringLiteral("Top"), vb::PixelsToTwips(float(frame.y())));
    bag.WriteProperty(QStringLiteral("Height"), vb::PixelsToTwips(float(frame.height())));
}

namespace {

// Far beyond any screen, well inside what a widget can be given.
constexpr float MaxPixels = 1'000'000;

// The key's twips in pixels; nothing when the key is missing or holds no finite number of
// sensible size.
std::optional<int> pixelsOf(const PropertyBag &bag, const char *key)
{
    const QVariant v = bag.ReadProperty(QString::fromLatin1(key));
    bool ok = false;
    const float pixels = v.isValid() ? vb::TwipsToPixels(v.toFloat(&ok)) : 0;
    if (!ok || !std::isfinite(pixels) || std::fabs(pixels) > MaxPixels)
        return std::nullopt;
    return qRound(pixels);
}

} // namespace

void ReadWindowGeometry(QWidget *window, const PropertyBag &bag, bool limitLeft)
{
    QRect frame = window->geometry();
    if (const auto left = pixelsOf(bag, "Left"))
        frame.moveLeft(*left);
    if (const auto top = pixelsOf(bag, "Top"))
        frame.moveTop(*top);
    if (const auto width = pixelsOf(bag, "Width"))
        frame.setWidth(std::max(*width, 1));
    if (const auto height = pixelsOf(bag, "Height"))
        frame.setHeight(std::max(*height, 1));
    if (limitLeft) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const float screenTwips = screen ? vb::PixelsToTwips(float(screen->geometry().width())) : 0;
        if (vb::PixelsToTwips(float(frame.x())) > screenTwips - 1000)
            frame.moveLeft(0);
    }
    window->setGeometry(frame);
}

void FitWindowToScreen(QWidget *window)
{
    if (window->isMaximized() || window->isFullScreen())
        return;
    const QRect frame = window->frameGeometry();
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize border = frame.size() - window->size();
    const QSize fitted = window->size().boundedTo(screen->availableGeometry().size() - border);
    if (fitted != window->size())
        window->resize(fitted);
}

} // namespace korvale
