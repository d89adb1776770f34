#pragma once

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>

namespace korvale {

// An icon engine that answers every request from the pictures its pixmap() gives: a scaled
// picture, a size and a painting all come from the picture of the size asked, in device pixels.
class PixmapIconEngine : public QIconEngine
{
public:
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice *device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
};

} // namespace korvale
