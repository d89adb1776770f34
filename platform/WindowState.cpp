#include "platform/WindowState.h"

#include "platform/VB.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

namespace korvale {

void WriteWindowGeometry(const QWidget *window, PropertyBag &bag)
{
    // A window's place is that of its frame, its size that of its contents.
    bag.WriteProperty(QStringLiteral("Left"), vb::PixelsToTwips(float(window->x())));
    bag.WriteProperty(QStringLiteral("Width"), vb::PixelsToTwips(float(window->width())));
    bag.WriteProperty(QStringLiteral("Top"), vb::PixelsToTwips(float(window->y())));
    bag.WriteProperty(QStringLiteral("Height"), vb::PixelsToTwips(float(window->height())));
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

void SaveWindowGeometry(QWidget *window, const QString &windowName)
{
    if (window->isMinimized() || window->isMaximized())
        window->showNormal();
    PropertyBag bag;
    WriteWindowGeometry(window, bag);
    bag.WriteToProgramFolder(windowName);
}

void ReadWindowGeometry(QWidget *window, const PropertyBag &bag, bool limitLeft)
{
    QPoint place = window->pos();
    const auto left = pixelsOf(bag, "Left");
    const auto top = pixelsOf(bag, "Top");
    if (left)
        place.setX(*left);
    if (top)
        place.setY(*top);
    // A size of no pixels or less is no size a window was closed with: the window keeps its
    // own rather than shrink to a sliver.
    QSize size = window->size();
    if (const auto width = pixelsOf(bag, "Width"); width && *width > 0)
        size.setWidth(*width);
    if (const auto height = pixelsOf(bag, "Height"); height && *height > 0)
        size.setHeight(*height);
    if (limitLeft) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const float screenTwips = screen ? vb::PixelsToTwips(float(screen->geometry().width())) : 0;
        if (vb::PixelsToTwips(float(place.x())) > screenTwips - 1000)
            place.setX(0);
    }
    window->resize(size);
    // The stored place is the frame's, so that a window at the top of the screen keeps its
    // title bar on it; a window without one is placed by the window manager.
    if (left || top || place != window->pos())
        window->move(place);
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
    const QRect available = screen->availableGeometry();
    const QSize border = frame.size() - window->size();
    const QSize fitted = window->size().boundedTo(available.size() - border);
    if (fitted != window->size())
        window->resize(fitted);
    // Moved no further than it takes for the whole frame to lie on the free area.
    const QRect placed(frame.topLeft(), fitted + border);
    const QPoint inside(
        std::clamp(placed.left(), available.left(),
                   std::max(available.left(), available.right() - placed.width() + 1)),
        std::clamp(placed.top(), available.top(),
                   std::max(available.top(), available.bottom() - placed.height() + 1)));
    if (inside != placed.topLeft())
        window->move(inside);
}

} // namespace korvale
