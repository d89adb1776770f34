/*
 * Labels and lines that lie over a canvas and are painted after its image. Their positions are
 * stored in pixels, so changing the user scale doesn't move them. Each setter stores its value and
 * reports to the canvas, which signals its view. The canvas pointer is used without a check, so an
 * item must not outlive its canvas.
 */
#include "platform/CanvasItems.h"

#include "platform/Canvas.h"
#include "platform/Colors.h"

#include <QPainter>
#include <QtMath>

namespace korvale {

CanvasItem::CanvasItem(Canvas *canvas, const QString &name, int index)
    : m_canvas(canvas), m_name(name), m_index(index)
{
}

void CanvasItem::SetVisible(bool visible)
{
    m_visible = visible;
    changed();
}

void CanvasItem::changed()
{
    m_canvas->ItemChanged();
}

// ---- Label ----

CanvasLabel::CanvasLabel(Canvas *canvas, const QString &name, int index)
    : CanvasItem(canvas, name, index), m_font(canvas->Font())
{
}

void CanvasLabel::SetCaption(const QString &caption)
{
    m_caption = caption;
    changed();
}

void CanvasLabel::SetForeColor(quint32 color)
{
    m_foreColor = color;
    changed();
}

void CanvasLabel::SetFont(const QFont &font)
{
    m_font = font;
    changed();
}

void CanvasLabel::SetPosition(const QPointF &pixel)
{
    m_position = pixel;
    changed();
}

QRectF CanvasLabel::Bounds() const
{
    // Measured at the canvas' resolution, so a hit test needs no painter.
    const QFontMetricsF metrics = Container().FontMetrics(m_font);
    return QRectF(m_position, QSizeF(metrics.horizontalAdvance(m_caption), metrics.height()));
}

void CanvasLabel::Paint(QPainter &painter) const
{
    if (m_caption.isEmpty())
        return;
    painter.save();
    painter.setFont(m_font);
    painter.setPen(OleToColor(m_foreColor));
    // Taken from the device painted on, whose resolution may differ from the canvas'.
    const QFontMetricsF metrics(m_font, painter.device());
    // drawText places the baseline, so the ascent is added to make m_position the top-left corner.
    painter.drawText(m_position + QPointF(0, metrics.ascent()), m_caption);
    painter.restore();
}

bool CanvasLabel::HitTest(const QPointF &pixel) const
{
    return !m_caption.isEmpty() && Bounds().contains(pixel);
}

// ---- Line ----

CanvasLine::CanvasLine(Canvas *canvas, const QString &name, int index)
    : CanvasItem(canvas, name, index)
{
}

float CanvasLine::X1() const
{
    // Worked out from the stored pixel on each call, so the answer follows the current scale.
    return Container().ScaleX(m_start.x());
}

float CanvasLine::Y1() const
{
    return Container().ScaleY(m_start.y());
}

float CanvasLine::X2() const
{
    return Container().ScaleX(m_end.x());
}

float CanvasLine::Y2() const
{
    return Container().ScaleY(m_end.y());
}

void CanvasLine::SetEnds(float x1, float y1, float x2, float y2)
{
    // Converted once, with the scale of this moment; call again after a scale change if the line
    // should follow it.
    SetPixelEnds(Container().ToPixel(x1, y1), Container().ToPixel(x2, y2));
}

void CanvasLine::SetPixelEnds(const QPointF &start, const QPointF &end)
{
    m_start = start;
    m_end = end;
    changed();
}

void CanvasLine::SetBorderColor(quint32 color)
{
    m_color = color;
    changed();
}

void CanvasLine::SetBorderWidth(int width)
{
    m_width = width;
    changed();
}

void CanvasLine::SetDotted(bool dotted)
{
    m_dotted = dotted;
    changed();
}

void CanvasLine::Paint(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(OleToColor(m_color), m_width, m_dotted ? Qt::DotLine : Qt::SolidLine));
    // Half a pixel moves the ends from pixel corners to pixel centres.
    painter.drawLine(m_start + QPointF(0.5, 0.5), m_end + QPointF(0.5, 0.5));
    painter.restore();
}

bool CanvasLine::HitTest(const QPointF &pixel) const
{
    const QPointF d = m_end - m_start;
    // Zero when both ends coincide; the projection is then skipped and the distance is measured
    // from the start point.
    const qreal lengthSquared = QPointF::dotProduct(d, d);
    // The nearest point of the segment: its projection, kept between the ends.
    const qreal t = lengthSquared == 0
                        ? 0
                        : qBound(0.0, QPointF::dotProduct(pixel - m_start, d) / lengthSquared, 1.0);
    // For a line from (0, 0) to (10, 0) and the pixel (14, 3), the projection 1.4 is cut to 1. The
    // nearest point is (10, 0) and the distance is 5.
    const QPointF nearest = m_start + t * d;
    const QPointF away = pixel - nearest;
    // Half the width is added so that the tolerance counts from the line's edge, not its middle.
    const qreal reach = HitTolerance + m_width / 2.0;
    return QPointF::dotProduct(away, away) <= reach * reach;
}

} // namespace korvale
