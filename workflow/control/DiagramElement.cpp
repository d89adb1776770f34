/*
 * Converts between canvas twips and device pixels, and keeps each element listed in its array and
 * on its canvas from constructor to destructor. Changes go to the canvas through changed(), which
 * does nothing once the canvas is gone. ToPixel comes before Snap or SnapLine, as both snaps take
 * and return pixels.
 */
#include "workflow/control/DiagramElement.h"

#include "workflow/control/DiagramCanvas.h"

#include <cmath>

namespace plxr {

QPointF CanvasMapping::ToPixel(const QPointF &twips) const
{
    return {(twips.x() - qreal(ScaleLeft)) / TwipsPerPixel,
            (twips.y() - qreal(ScaleTop)) / TwipsPerPixel};
}

QRectF CanvasMapping::ToPixel(const QRectF &twips) const
{
    return {ToPixel(twips.topLeft()), twips.size() / TwipsPerPixel};
}

QPointF CanvasMapping::ToTwips(const QPointF &pixel) const
{
    return {pixel.x() * TwipsPerPixel + qreal(ScaleLeft),
            pixel.y() * TwipsPerPixel + qreal(ScaleTop)};
}

QRectF CanvasMapping::Snap(const QRectF &pixels) const
{
    const auto snap = [this](qreal v) {
        return std::round(v * DevicePixelRatio) / DevicePixelRatio;
    };
    return QRectF(QPointF(snap(pixels.left()), snap(pixels.top())),
                  QPointF(snap(pixels.right()), snap(pixels.bottom())));
}

qreal CanvasMapping::SnapLine(qreal pixel, qreal width) const
{
    const qreal deviceWidth = std::max<qreal>(1, std::round(width * DevicePixelRatio));
    const qreal device = pixel * DevicePixelRatio;
    // An odd number of device pixels is centred on a pixel's middle, an even one on an edge.
    const bool odd = std::fmod(deviceWidth, 2) == 1;
    // At ratio 1.5 a line of width 1 takes round(1.5) = 2 device pixels, an even number, so pixel
    // 10.2 (device 15.3) goes to the edge at 15 and comes back as 10.
    const qreal snapped = odd ? std::floor(device) + 0.5 : std::round(device);
    return snapped / DevicePixelRatio;
}

DiagramElement *ElementArray::Item(int index) const
{
    const auto found = m_elements.find(index);
    return found == m_elements.end() ? nullptr : found->second;
}

DiagramElement::DiagramElement(DiagramCanvas &canvas, ElementArray &array)
    : m_canvas(&canvas), m_array(&array), m_arrayName(array.Name()), m_index(array.NextIndex())
{
    array.m_elements.emplace(m_index, this);
    canvas.enlist(*this);
}

DiagramElement::~DiagramElement()
{
    // Without a canvas m_array is left alone too: it is a plain pointer that nothing clears,
    // unlike m_canvas, which turns null by itself.
    if (!m_canvas)
        return;
    m_array->m_elements.erase(m_index);
    m_canvas->withdraw(*this);
}

void DiagramElement::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    changed();
}

void DiagramElement::raise()
{
    if (m_canvas)
        m_canvas->raise(*this);
}

void DiagramElement::changed() const
{
    if (m_canvas)
        m_canvas->ElementChanged(*this);
}

} // namespace plxr
