#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace korvale {

class Canvas;

// An item that lies over a canvas' drawing the way a control lies in its container: a label,
// a line. Items are owned by their canvas, named and numbered as the controls of a control
// array ("IndicatorLabel", 2), keep their place in pixels when the canvas' scale changes, and
// answer their own hit test. Positions are set in the canvas' scale and kept in pixels.
class CanvasItem
{
public:
    CanvasItem(Canvas *canvas, const QString &name, int index);
    virtual ~CanvasItem() = default;
    CanvasItem(const CanvasItem &) = delete;
    CanvasItem &operator=(const CanvasItem &) = delete;

    QString Name() const { return m_name; }
    int Index() const { return m_index; }
    Canvas &Container() const { return *m_canvas; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    QString Tag;
    // Shown while the pointer rests on the item; none when empty.
    QString ToolTip;

    virtual void Paint(QPainter &painter) const = 0;
    // True when the pixel lies on the item.
    virtual bool HitTest(const QPointF &pixel) const = 0;
    // True for an item that is a control of its own: presses, clicks and double clicks on it
    // are its events, not the canvas' under it.
    virtual bool TakesPointer() const { return false; }

protected:
    void changed();

private:
    Canvas *m_canvas;
    QString m_name;
    int m_index;
    bool m_visible = true;
};

// A text in one line, transparent behind, its top-left corner at a point.
class CanvasLabel : public CanvasItem
{
public:
    CanvasLabel(Canvas *canvas, const QString &name, int index);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    quint32 ForeColor() const { return m_foreColor; }
    void SetForeColor(quint32 color);
    QFont Font() const { return m_font; }
    void SetFont(const QFont &font);
    // The top-left corner in pixels of the canvas.
    QPointF Position() const { return m_position; }
    void SetPosition(const QPointF &pixel);
    // The area the caption takes, in pixels.
    QRectF Bounds() const;

    void Paint(QPainter &painter) const override;
    bool HitTest(const QPointF &pixel) const override;

private:
    QString m_caption;
    quint32 m_foreColor = 0;
    QFont m_font;
    QPointF m_position;
};

// A straight line between two ends.
class CanvasLine : public CanvasItem
{
public:
    // How far from the line, in pixels, a point still hits it.
    static constexpr qreal HitTolerance = 3;

    CanvasLine(Canvas *canvas, const QString &name, int index);

    // The ends in the canvas' scale (read back in its current scale) and in pixels.
    float X1() const;
    float Y1() const;
    float X2() const;
    float Y2() const;
    void SetEnds(float x1, float y1, float x2, float y2);
    QPointF PixelStart() const { return m_start; }
    QPointF PixelEnd() const { return m_end; }
    void SetPixelEnds(const QPointF &start, const QPointF &end);
    quint32 BorderColor() const { return m_color; }
    void SetBorderColor(quint32 color);
    int BorderWidth() const { return m_width; }
    void SetBorderWidth(int width);
    bool Dotted() const { return m_dotted; }
    void SetDotted(bool dotted);

    void Paint(QPainter &painter) const override;
    bool HitTest(const QPointF &pixel) const override;

private:
    QPointF m_start;
    QPointF m_end;
    quint32 m_color = 0;
    int m_width = 1;
    bool m_dotted = false;
};

} // namespace korvale
