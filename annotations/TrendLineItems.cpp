/*
 * Paints the lines and square handles placed on a canvas. Setters store a value and call
 * changed(), and Paint works from what is stored. A handle keeps its corner in pixels and its size
 * in twips, and converts through its canvas whenever scale units are asked for or given.
 */
#include "annotations/TrendLineItems.h"

#include "platform/Canvas.h"
#include "platform/Colors.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace korvale {

namespace {

Qt::PenStyle penStyle(int borderStyle)
{
    // Style 0 doesn't reach this switch, because Paint returns first.
    switch (borderStyle) {
    case 2:
        return Qt::DashLine;
    case 3:
        return Qt::DotLine;
    case 4:
        return Qt::DashDotLine;
    case 5:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

} // namespace

// ---- Styled line ----

StyledLine::StyledLine(Canvas *canvas, const QString &name, int index)
    : CanvasLine(canvas, name, index)
{
    // A new control has no place yet: it shows once the line is drawn.
    SetVisible(false);
}

QString LineControlArrayName()
{
    return QStringLiteral("LineControl");
}

StyledLine *AddLineControl(Canvas &pane)
{
    const QString name = LineControlArrayName();
    // Numbering starts at 1 and gaps are not reused: indexes 1, 2 and 5 lead to 6.
    int highest = 0;
    for (const auto &item : pane.Items())
        if (item->Name() == name)
            highest = std::max(highest, item->Index());
    return pane.AddItem<StyledLine>(name, highest + 1);
}

void StyledLine::SetBorderStyle(int style)
{
    m_style = style;
    changed();
}

void StyledLine::Paint(QPainter &painter) const
{
    if (m_style == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A weight below 1 draws the thinnest line.
    painter.setPen(QPen(OleToColor(BorderColor()), std::max(BorderWidth(), 1), penStyle(m_style)));
    // The half pixel puts the antialiased line on pixel centres, so a thin level line isn't
    // smeared over two rows.
    painter.drawLine(PixelStart() + QPointF(0.5, 0.5), PixelEnd() + QPointF(0.5, 0.5));
    painter.restore();
}

// ---- Handle ----

SquareItem::SquareItem(Canvas *canvas, const QString &name, int index, float sizeTwips)
    : CanvasItem(canvas, name, index), m_sizeTwips(sizeTwips)
{
}

qreal SquareItem::pixelSize() const
{
    // At 15 twips per pixel, 90 twips make 6 pixels, whatever the pane's scale.
    return m_sizeTwips / Container().TwipsPerPixel();
}

float SquareItem::Left() const
{
    return Container().ScaleX(m_topLeft.x());
}

float SquareItem::Top() const
{
    return Container().ScaleY(m_topLeft.y());
}

float SquareItem::Width() const
{
    const Canvas &c = Container();
    // Subtracting the position of pixel 0 leaves a pure length; the absolute value covers an axis
    // that runs the other way.
    return std::fabs(c.ScaleX(pixelSize()) - c.ScaleX(0));
}

float SquareItem::Height() const
{
    const Canvas &c = Container();
    return std::fabs(c.ScaleY(pixelSize()) - c.ScaleY(0));
}

void SquareItem::SetLeft(float left)
{
    // Only x is used, so the 0 passed for the other axis has no effect.
    m_topLeft.setX(Container().ToPixel(left, 0).x());
    changed();
}

void SquareItem::SetTop(float top)
{
    m_topLeft.setY(Container().ToPixel(0, top).y());
    changed();
}

QRectF SquareItem::Bounds() const
{
    return QRectF(m_topLeft, QSizeF(pixelSize(), pixelSize()));
}

bool SquareItem::Placed() const
{
    // A coordinate that is infinite or not a number means there is nowhere to paint.
    return std::isfinite(m_topLeft.x()) && std::isfinite(m_topLeft.y());
}

bool SquareItem::HitTest(const QPointF &pixel) const
{
    return Bounds().contains(pixel);
}

void SquareItem::SetBorder(bool border)
{
    m_border = border;
    changed();
}

void SquareItem::paintBorder(QPainter &painter) const
{
    if (!m_border)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // The frame lies 2 pixels outside the square, clear of its fill.
    painter.drawRect(Bounds().adjusted(-2, -2, 2, 2));
    painter.restore();
}

LineHandle::LineHandle(Canvas *canvas, const QString &name, int index)
    : SquareItem(canvas, name, index, SizeTwips)
{
}

void LineHandle::SetBackColor(quint32 color)
{
    m_color = color;
    changed();
}

void LineHandle::Paint(QPainter &painter) const
{
    if (Placed())
        painter.fillRect(Bounds(), OleToColor(m_color));
}

} // namespace korvale
