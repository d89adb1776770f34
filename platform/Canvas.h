#pragma once

#include "platform/CanvasItems.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QStaticText>
#include <memory>
#include <vector>

namespace korvale {

struct ScaleMapping;
class PixelWriter;

// One shape of a batch, in the canvas' scale: a line between two points, or the outline or
// the filled box that has them as opposite corners.
struct CanvasShape
{
    enum Kind
    {
        Line,
        Box,
        FilledBox
    };
    Kind Type;
    QLineF Points;
    quint32 Color;
};

// A drawing surface in the spirit of a picture box: a retained image that drawing adds to,
// a user scale over it, pen and text state, and overlay items (labels, lines) that lie over
// the image as the controls of a control array would. Needs no widget: logic draws on it
// headless, and a CanvasWidget shows it on screen.
//
// Coordinates are in the user scale: the left edge is ScaleLeft, the right edge ScaleLeft +
// ScaleWidth, the top edge ScaleTop, the bottom edge ScaleTop + ScaleHeight; a negative
// ScaleHeight makes values grow upward. Until a scale is set the scale is the canvas' size in
// twips (1440 a logical inch: 15 a pixel at 96 dpi). A user scale survives a resize.
// Colours are 0x00BBGGRR. Geometry that cannot be placed (NaN, infinity) is not drawn.
class Canvas : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name CONSTANT)
    Q_PROPERTY(int Index READ Index CONSTANT)
    Q_PROPERTY(float ScaleLeft READ ScaleLeft WRITE SetScaleLeft)
    Q_PROPERTY(float ScaleTop READ ScaleTop WRITE SetScaleTop)
    Q_PROPERTY(float ScaleWidth READ ScaleWidth WRITE SetScaleWidth)
    Q_PROPERTY(float ScaleHeight READ ScaleHeight WRITE SetScaleHeight)
    Q_PROPERTY(float Width READ Width)
    Q_PROPERTY(float Height READ Height)
    Q_PROPERTY(float CurrentX MEMBER CurrentX)
    Q_PROPERTY(float CurrentY MEMBER CurrentY)

public:
    enum class PenStyle
    {
        Solid,
        Dot
    };

    // `name` and `index` name the canvas as a control: its name and its place in a control
    // array (0 when it is in none).
    explicit Canvas(const QString &name, int index = 0, QObject *parent = nullptr);
    ~Canvas() override;

    QString Name() const { return objectName(); }
    int Index() const { return m_index; }

    // ---- Size ----
    // Gives the canvas a size in pixels at a resolution; what was drawn stays at the top
    // left, the rest is BackColor. The picture of a canvas nothing was drawn on yet is made
    // when it is first drawn or shown, so that a window laid out several times before it
    // appears sizes its canvases for nothing.
    void Resize(const QSize &pixels, qreal dotsPerInch = 96);
    QSize PixelSize() const { return m_size; }
    float TwipsPerPixel() const { return m_twipsPerPixel; }
    // The size in twips.
    float Width() const { return float(m_size.width()) * m_twipsPerPixel; }
    float Height() const { return float(m_size.height()) * m_twipsPerPixel; }

    // ---- User scale ----
    float ScaleLeft() const;
    float ScaleTop() const;
    float ScaleWidth() const;
    float ScaleHeight() const;
    void SetScaleLeft(float value);
    void SetScaleTop(float value);
    void SetScaleWidth(float value);
    void SetScaleHeight(float value);
    // A point of the scale in pixels (fractional), and back.
    QPointF ToPixel(float x, float y) const;
    float ScaleX(qreal pixelX) const;
    float ScaleY(qreal pixelY) const;

    // ---- Pen, fill and text state ----
    quint32 BackColor = 0xFFFFFF;
    quint32 ForeColor = 0;
    // Circles are filled with FillColor while FillSolid is on.
    bool FillSolid = false;
    quint32 FillColor = 0;
    PenStyle DrawStyle = PenStyle::Solid;
    // Where Print puts the top-left corner of the next text.
    float CurrentX = 0;
    float CurrentY = 0;
    QFont Font() const { return m_font; }
    void SetFont(const QFont &font);

    // ---- Drawing ----
    // Clears to BackColor; CurrentX and CurrentY become 0.
    void Cls();
    // A segment in a colour (ForeColor when left out); CurrentX, CurrentY move to its end.
    // Sloped lines are antialiased, horizontal and vertical ones sit on whole pixels.
    void Line(float x1, float y1, float x2, float y2);
    void Line(float x1, float y1, float x2, float y2, quint32 color);
    // The outline of the box with opposite corners (x1, y1) and (x2, y2); both corners'
    // pixels belong to it.
    void Box(float x1, float y1, float x2, float y2);
    void Box(float x1, float y1, float x2, float y2, quint32 color);
    // The same box filled, border and fill in one colour.
    void FilledBox(float x1, float y1, float x2, float y2, quint32 color);
    // A circle around (x, y); the radius is measured along the x axis.
    void Circle(float x, float y, float radius, quint32 color);
    // Writes the text with its top-left corner at (CurrentX, CurrentY) in ForeColor; then
    // CurrentX is ScaleLeft again and CurrentY is one text height further.
    void Print(const QString &text);
    // The text's size in scale units, with the sign of the scale: on a canvas whose y axis
    // points up TextHeight is negative.
    float TextWidth(const QString &text) const;
    float TextHeight(const QString &text) const;
    // Metrics of a font at the canvas' resolution.
    QFontMetricsF FontMetrics(const QFont &font) const { return QFontMetricsF(font, &surface()); }

    // ---- Batches: many shapes in one call, drawn in their order ----
    void Shapes(const std::vector<CanvasShape> &shapes);
    void Lines(const std::vector<QLineF> &segments, quint32 color);
    void Boxes(const std::vector<QRectF> &boxes, quint32 color);
    void FilledBoxes(const std::vector<QRectF> &boxes, quint32 color);
    // A line through the points.
    void Polyline(const std::vector<QPointF> &points, quint32 color);
    void Circles(const std::vector<QPointF> &centres, float radius, quint32 color);

    // ---- The retained image ----
    // What has been drawn, without the overlay items.
    const QImage &Image();
    // The drawing with the visible overlay items painted over it.
    QImage Render();

    // ---- Overlay items, in z-order (the last on top) ----
    // Adds an item of type T (CanvasLabel, CanvasLine) named `name` with `index`; an item of
    // the same name and index is replaced.
    template <typename T> T *AddItem(const QString &name, int index = 0)
    {
        auto item = std::make_unique<T>(this, name, index);
        T *added = item.get();
        addItem(std::move(item));
        return added;
    }
    CanvasItem *Item(const QString &name, int index = 0) const;
    void RemoveItem(const QString &name, int index = 0);
    const std::vector<std::unique_ptr<CanvasItem>> &Items() const { return m_items; }
    // The topmost visible item whose own hit test takes the pixel; nullptr when none does.
    // `wanted` passes over the items it refuses.
    CanvasItem *ItemAt(const QPointF &pixel) const;
    CanvasItem *ItemAt(const QPointF &pixel, bool (*wanted)(const CanvasItem &)) const;
    void PaintItems(QPainter &painter) const;

    // Asks the view that shows the canvas for the keyboard focus.
    void SetFocus() { emit FocusRequested(); }

    // Called by the items when they change.
    void ItemChanged() { touch(); }

signals:
    // The image or an item changed; raised once until the image is next read.
    void Changed();
    void FocusRequested();

private:
    struct Scale
    {
        float Left = 0;
        float Top = 0;
        float Width = 0;
        float Height = 0;
    };
    Scale scale() const;
    void setUserScale(float Scale::*field, float value);
    // The retained image, made at the canvas' size when first needed, in the BackColor of the
    // last resize or clearing before.
    const QImage &surface() const;
    QPainter *painter();
    void finishPainting();
    void touch();
    void addItem(std::unique_ptr<CanvasItem> item);
    ScaleMapping mapping() const;
    void drawShape(QPainter &painter, const ScaleMapping &map, PixelWriter &pixels,
                   const CanvasShape &shape);
    const QStaticText &staticText(const QString &text);

    int m_index = 0;
    mutable QImage m_image;
    QSize m_size{0, 0};
    qreal m_dotsPerInch = 96;
    quint32 m_blankColor = 0xFFFFFF;
    float m_twipsPerPixel = 15;
    bool m_userScale = false;
    Scale m_scale;
    QFont m_font;
    std::unique_ptr<QPainter> m_painter;
    bool m_changeSignalled = false;
    QHash<QString, QStaticText> m_texts; // prepared texts of the current font
    std::vector<QPointF> m_pointBuffer;
    std::vector<std::unique_ptr<CanvasItem>> m_items;
};

} // namespace korvale
