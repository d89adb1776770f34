#pragma once

#include "platform/CanvasItems.h"

namespace korvale {

// A line control as trend lines use it: a canvas line with the border styles of a line
// control. Style 0 is transparent (the line is there but shows nothing), 1 solid, 2 dash,
// 3 dot, 4 dash-dot, 5 dash-dot-dot; other codes draw solid. A new one is hidden.
class StyledLine : public CanvasLine
{
public:
    StyledLine(Canvas *canvas, const QString &name, int index);

    int BorderStyle() const { return m_style; }
    void SetBorderStyle(int style);

    void Paint(QPainter &painter) const override;

private:
    int m_style = 1;
};

// The control array of a pane that holds the trend lines' line controls.
QString LineControlArrayName();
// Loads the next element of that array on a pane: one above the highest index loaded.
StyledLine *AddLineControl(Canvas &pane);

// A square of a fixed size in twips over a canvas. Its place is given in the canvas' scale
// by its left and top edges, and Width and Height are its size in scale units as magnitudes
// (so on a canvas whose values grow upwards the bottom edge is Top - Height). A marker of a
// selected object shows Border: a single black line just outside the square.
class SquareItem : public CanvasItem
{
public:
    SquareItem(Canvas *canvas, const QString &name, int index, float sizeTwips);

    float Left() const;
    float Top() const;
    float Width() const;
    float Height() const;
    void SetLeft(float left);
    void SetTop(float top);
    // The area in pixels of the canvas.
    QRectF Bounds() const;
    // False until both its left and top were set to finite values: nothing to draw yet.
    bool Placed() const;

    bool HitTest(const QPointF &pixel) const override;

    bool Border() const { return m_border; }
    void SetBorder(bool border);

protected:
    // Draws the border line when Border is set; a marker's Paint calls it last.
    void paintBorder(QPainter &painter) const;

private:
    qreal pixelSize() const;

    float m_sizeTwips;
    QPointF m_topLeft;
    bool m_border = false;
};

// A small filled square on one end of the selected trend line, which the person drags to
// move that end.
class LineHandle : public SquareItem
{
public:
    static constexpr float SizeTwips = 75;

    LineHandle(Canvas *canvas, const QString &name, int index);

    quint32 BackColor() const { return m_color; }
    void SetBackColor(quint32 color);

    void Paint(QPainter &painter) const override;

private:
    quint32 m_color = 0;
};

} // namespace korvale
