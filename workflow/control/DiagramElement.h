#pragma once

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <map>

class QPainter;

namespace plxr {

class DiagramCanvas;
class DiagramElement;

// How the canvas shows its twips on a device: the scale origin that the scroll bars move
// (ScaleLeft, ScaleTop), 15 twips a pixel, and the device's pixel ratio, on whose grid edges
// are put so that they stay sharp at any screen scale.
struct CanvasMapping
{
    static constexpr qreal TwipsPerPixel = 15;

    float ScaleLeft = 0;
    float ScaleTop = 0;
    qreal DevicePixelRatio = 1;

    QPointF ToPixel(const QPointF &twips) const;
    QRectF ToPixel(const QRectF &twips) const;
    QPointF ToTwips(const QPointF &pixel) const;
    // The rectangle with its edges moved to the nearest device pixel.
    QRectF Snap(const QRectF &pixels) const;
    // The coordinate across a straight line of the given width (pixels) moved to where the
    // line covers whole device pixels.
    qreal SnapLine(qreal pixel, qreal width) const;
};

// One array of elements of the canvas (ctlImage, ctlLabel, ...) by index. Element 0 is the
// array's template, which lives as long as the canvas; a new element takes the index one above
// the highest in use, so indices of destroyed elements below it are not given again.
class ElementArray
{
public:
    explicit ElementArray(QString name) : m_name(std::move(name)) {}
    ElementArray(const ElementArray &) = delete;
    ElementArray &operator=(const ElementArray &) = delete;

    const QString &Name() const { return m_name; }
    int NextIndex() const { return m_elements.empty() ? 0 : m_elements.rbegin()->first + 1; }
    // The element of that index, or null.
    DiagramElement *Item(int index) const;
    const std::map<int, DiagramElement *> &Elements() const { return m_elements; }

private:
    friend class DiagramElement;

    QString m_name;
    std::map<int, DiagramElement *> m_elements;
};

// What every element of the canvas has: its array and index, its tag (the key of the model
// object it belongs to), whether it shows, and its place in the canvas' z-order. The element
// joins its array and the z-order when made and leaves both when destroyed, which takes it off
// the canvas; an element that outlives its canvas is simply no longer shown.
class DiagramElement
{
public:
    DiagramElement(const DiagramElement &) = delete;
    DiagramElement &operator=(const DiagramElement &) = delete;
    virtual ~DiagramElement();

    // The name of its array ("ctlImage") and its index there.
    QString ArrayName() const { return m_arrayName; }
    int Index() const { return m_index; }
    bool Visible() const { return m_visible; }
    QString Tag() const { return m_tag; }
    // The canvas it lies on; null once the canvas is gone.
    DiagramCanvas *Canvas() const { return m_canvas; }

    // The area the element covers, in twips on the canvas.
    virtual QRectF Bounds() const = 0;
    virtual void Paint(QPainter &painter, const CanvasMapping &mapping) const = 0;

protected:
    // Joins the array at its next index (0 for the array's template) and the top of the
    // z-order.
    DiagramElement(DiagramCanvas &canvas, ElementArray &array);

    void setVisible(bool visible);
    void setTag(const QString &tag) { m_tag = tag; }
    void raise();
    // Something that shows changed: the canvas paints again.
    void changed() const;

private:
    friend class DiagramCanvas;

    QPointer<DiagramCanvas> m_canvas;
    ElementArray *m_array;
    QString m_arrayName;
    int m_index;
    quint64 m_z = 0;
    bool m_visible = false;
    QString m_tag;
};

} // namespace plxr
