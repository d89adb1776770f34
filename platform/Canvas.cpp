/*
 * Draws into a retained image that is made only when first needed. Drawing calls turn scale
 * coordinates into whole pixels through one mapping, then either fill pixels directly or stroke
 * with a painter that stays open from call to call. Whatever replaces the image or hands it out
 * must end that painter first. Changes are announced once and then stay quiet until Image() is
 * read. Overlay items are kept apart from the image and painted over a copy of it.
 */
#include "platform/Canvas.h"

#include "platform/CanvasRaster.h"
#include "platform/Colors.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvale {

namespace {

constexpr float TwipsPerInch = 1440;
// Prepared texts kept for reuse; the cache starts again when it grows past this.
constexpr int TextCacheLimit = 512;

QPen pen(quint32 color, Canvas::PenStyle style)
{
    // Width 0 is Qt's cosmetic pen: one pixel wide whatever the painter's transform.
    return QPen(OleToColor(color), 0, style == Canvas::PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
}

// Boxes of one colour as shapes, each rectangle's corners (which may run in any direction)
// their points.
std::vector<CanvasShape> boxShapes(const std::vector<QRectF> &boxes, CanvasShape::Kind type,
                                   quint32 color)
{
    std::vector<CanvasShape> shapes;
    shapes.reserve(boxes.size());
    for (const QRectF &box : boxes)
        shapes.push_back({type, QLineF(box.topLeft(), box.bottomRight()), color});
    return shapes;
}

// A colour as an opaque 32-bit pixel.
QRgb pixelOf(quint32 color)
{
    return OleToColor(color).rgba();
}

} // namespace

Canvas::Canvas(const QString &name, int index, QObject *parent)
    : QObject(parent), m_index(index), m_font(QStringLiteral("Arial"))
{
    setObjectName(name);
    m_font.setPointSizeF(8.25);
}

Canvas::~Canvas()
{
    finishPainting();
}

void Canvas::Resize(const QSize &pixels, qreal dotsPerInch)
{
    // An open painter still refers to the image that is replaced below, so it has to end first.
    finishPainting();
    // At 96 dots an inch this is 1440 / 96 = 15 twips a pixel, at 144 it is 10.
    m_twipsPerPixel = TwipsPerInch / float(dotsPerInch);
    m_dotsPerInch = dotsPerInch;
    // The prepared layouts belong to the old resolution.
    m_texts.clear();
    m_size = pixels.isEmpty() ? QSize(0, 0) : pixels;
    m_blankColor = BackColor;
    // With no area, or nothing drawn yet, there is no picture to carry over; surface() makes one
    // later from the size and colour noted above.
    if (pixels.isEmpty() || m_image.isNull()) {
        m_image = QImage();
        touch();
        return;
    }
    // Taking the picture out leaves m_image null, which is what makes surface() build one at the
    // new size.
    const QImage drawn = std::exchange(m_image, QImage());
    surface();
    // The picture there is copied as it stands, not blended over the fill: a copy of rows,
    // where blending would weigh every pixel.
    QPainter copy(&m_image);
    copy.setCompositionMode(QPainter::CompositionMode_Source);
    copy.drawImage(0, 0, drawn);
    touch();
}

const QImage &Canvas::surface() const
{
    if (m_image.isNull() && !m_size.isEmpty()) {
        m_image = QImage(m_size, QImage::Format_ARGB32_Premultiplied);
        // Dots per inch to dots per metre: 96 / 0.0254 rounds to 3780. Font metrics taken from the
        // image depend on this.
        const int dotsPerMeter = qRound(m_dotsPerInch / 0.0254);
        m_image.setDotsPerMeterX(dotsPerMeter);
        m_image.setDotsPerMeterY(dotsPerMeter);
        m_image.fill(OleToColor(m_blankColor));
    }
    return m_image;
}

// ---- Scale ----

Canvas::Scale Canvas::scale() const
{
    if (m_userScale)
        return m_scale;
    return {0, 0, Width(), Height()};
}

void Canvas::setUserScale(float Scale::*field, float value)
{
    // The first value set freezes the whole default scale, so the other three fields keep what
    // they were at that moment. On a canvas of 100 by 50 pixels at 96 dpi, setting only the left
    // edge also fixes the width at 1500 and the height at 750, and a later resize no longer alters
    // them.
    if (!m_userScale) {
        m_scale = scale();
        m_userScale = true;
    }
    m_scale.*field = value;
}

float Canvas::ScaleLeft() const
{
    return scale().Left;
}

float Canvas::ScaleTop() const
{
    return scale().Top;
}

float Canvas::ScaleWidth() const
{
    return scale().Width;
}

float Canvas::ScaleHeight() const
{
    return scale().Height;
}

void Canvas::SetScaleLeft(float value)
{
    setUserScale(&Scale::Left, value);
}

void Canvas::SetScaleTop(float value)
{
    setUserScale(&Scale::Top, value);
}

void Canvas::SetScaleWidth(float value)
{
    setUserScale(&Scale::Width, value);
}

void Canvas::SetScaleHeight(float value)
{
    setUserScale(&Scale::Height, value);
}

ScaleMapping Canvas::mapping() const
{
    const Scale s = scale();
    // A scale without extent gets a NaN factor instead of a division by zero; points mapped with
    // it can't be placed and are skipped by the drawing calls.
    const qreal nan = std::nan("");
    return {s.Left, s.Top, s.Width == 0 ? nan : m_size.width() / qreal(s.Width),
            s.Height == 0 ? nan : m_size.height() / qreal(s.Height)};
}

QPointF Canvas::ToPixel(float x, float y) const
{
    return mapping()(x, y);
}

float Canvas::ScaleX(qreal pixelX) const
{
    const Scale s = scale();
    // With a left edge of 10 and a scale width of 200 over 100 pixels, pixel 25 gives 10 + 25 *
    // 200 / 100 = 60. A canvas without width answers with its left edge.
    return m_size.width() == 0 ? s.Left : float(s.Left + pixelX * s.Width / m_size.width());
}

float Canvas::ScaleY(qreal pixelY) const
{
    const Scale s = scale();
    return m_size.height() == 0 ? s.Top : float(s.Top + pixelY * s.Height / m_size.height());
}

// ---- Text ----

void Canvas::SetFont(const QFont &font)
{
    m_font = font;
    // The cache is keyed by the text alone, so layouts made with the old font must go.
    m_texts.clear();
}

float Canvas::TextWidth(const QString &text) const
{
    const QFontMetricsF metrics = FontMetrics(m_font);
    const Scale s = scale();
    return float(metrics.horizontalAdvance(text) * s.Width / m_size.width());
}

float Canvas::TextHeight(const QString &text) const
{
    const QFontMetricsF metrics = FontMetrics(m_font);
    const Scale s = scale();
    // Each newline adds a line, and an empty text still counts as one line high.
    const qreal lines = qreal(text.count(QLatin1Char('\n')) + 1);
    return float(lines * metrics.height() * s.Height / m_size.height());
}

// Returns a reference into the cache, good only until the cache is next changed; use it at once,
// as Print does.
const QStaticText &Canvas::staticText(const QString &text)
{
    auto found = m_texts.constFind(text);
    if (found != m_texts.constEnd())
        return *found;
    if (m_texts.size() >= TextCacheLimit)
        m_texts.clear();
    QStaticText prepared(text);
    prepared.setTextFormat(Qt::PlainText);
    prepared.prepare(QTransform(), m_font);
    return *m_texts.insert(text, prepared);
}

void Canvas::Print(const QString &text)
{
    // A position that can't be placed skips the drawing only; the current point still advances, so
    // later lines keep their places.
    const auto at = mapping().Pixel(CurrentX, CurrentY);
    if (QPainter *p = painter(); p && at) {
        p->setFont(m_font);
        p->setPen(OleToColor(ForeColor));
        p->drawStaticText(*at, staticText(text));
        touch();
    }
    CurrentX = ScaleLeft();
    CurrentY += TextHeight(text);
}

// ---- Drawing ----

QPainter *Canvas::painter()
{
    // surface() comes first because the painter needs an existing image to open on. Pen, brush,
    // hints and composition mode outlive a call on the shared painter, so each drawing method sets
    // the ones it relies on.
    if (surface().isNull())
        return nullptr;
    if (!m_painter)
        m_painter = std::make_unique<QPainter>(&m_image);
    return m_painter.get();
}

void Canvas::finishPainting()
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

void Canvas::touch()
{
    if (!m_changeSignalled) {
        // Set before the signal goes out, so a listener that draws doesn't raise it again. Image()
        // lowers it.
        m_changeSignalled = true;
        emit Changed();
    }
}

void Canvas::Cls()
{
    // A picture not made yet is made in the colour of this clearing.
    if (m_image.isNull()) {
        m_blankColor = BackColor;
        if (!m_size.isEmpty())
            touch();
    } else if (QPainter *p = painter()) {
        // Source mode overwrites the pixels instead of blending with them. The normal mode is put
        // back because the painter stays open for later calls.
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->fillRect(m_image.rect(), OleToColor(BackColor));
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        touch();
    }
    CurrentX = 0;
    CurrentY = 0;
}

void Canvas::Line(float x1, float y1, float x2, float y2)
{
    Line(x1, y1, x2, y2, ForeColor);
}

void Canvas::Line(float x1, float y1, float x2, float y2, quint32 color)
{
    // Single shapes go through the batch methods; the current point moves even if nothing could be
    // drawn.
    Lines({QLineF(x1, y1, x2, y2)}, color);
    CurrentX = x2;
    CurrentY = y2;
}

void Canvas::Box(float x1, float y1, float x2, float y2)
{
    Box(x1, y1, x2, y2, ForeColor);
}

void Canvas::Box(float x1, float y1, float x2, float y2, quint32 color)
{
    Boxes({QRectF(QPointF(x1, y1), QPointF(x2, y2))}, color);
    CurrentX = x2;
    CurrentY = y2;
}

void Canvas::FilledBox(float x1, float y1, float x2, float y2, quint32 color)
{
    FilledBoxes({QRectF(QPointF(x1, y1), QPointF(x2, y2))}, color);
    CurrentX = x2;
    CurrentY = y2;
}

void Canvas::Circle(float x, float y, float radius, quint32 color)
{
    Circles({QPointF(x, y)}, radius, color);
    CurrentX = x;
    CurrentY = y;
}

// Solid whole-pixel shapes (bars, wicks, grid lines, the steep stretches of dense lines) are
// written straight into the image, far cheaper than through the painter; the painter
// strokes what is sloped, dotted or round.

void Canvas::drawShape(QPainter &p, const ScaleMapping &map, PixelWriter &pixels,
                       const CanvasShape &shape)
{
    const auto a = map.Pixel(shape.Points.x1(), shape.Points.y1());
    const auto b = map.Pixel(shape.Points.x2(), shape.Points.y2());
    if (!a || !b)
        return;
    // A QRect made from two points includes both, so the corners are sorted first: (5, 9) and (2,
    // 4) give columns 2 to 5 and rows 4 to 9.
    const QRect box(QPoint(std::min(a->x(), b->x()), std::min(a->y(), b->y())),
                    QPoint(std::max(a->x(), b->x()), std::max(a->y(), b->y())));
    const bool solid = DrawStyle == PenStyle::Solid;
    const QRgb value = pixelOf(shape.Color);
    switch (shape.Type) {
    case CanvasShape::Line:
        // The test is on rounded pixels: a slightly sloped line whose ends fall in one row or
        // column counts as straight and is filled crisply.
        if (a->x() != b->x() && a->y() != b->y()) {
            p.setPen(pen(shape.Color, DrawStyle));
            p.setRenderHint(QPainter::Antialiasing, true);
            p.drawLine(PixelCentre(*a), PixelCentre(*b));
        } else if (solid) {
            pixels.Fill(box, value);
        } else {
            p.setPen(pen(shape.Color, DrawStyle));
            p.setRenderHint(QPainter::Antialiasing, false);
            p.drawLine(*a, *b);
        }
        break;
    case CanvasShape::Box:
        if (solid) {
            pixels.Fill(box.left(), box.top(), box.right(), box.top(), value);
            pixels.Fill(box.left(), box.bottom(), box.right(), box.bottom(), value);
            pixels.Fill(box.left(), box.top(), box.left(), box.bottom(), value);
            pixels.Fill(box.right(), box.top(), box.right(), box.bottom(), value);
        } else {
            p.setPen(pen(shape.Color, DrawStyle));
            p.setBrush(Qt::NoBrush);
            p.setRenderHint(QPainter::Antialiasing, false);
            // A stroked rectangle covers one pixel more than its size each way. A box 4 wide is
            // passed as 3, so the dotted outline lands on the same pixels as the solid one.
            p.drawRect(box.adjusted(0, 0, -1, -1));
        }
        break;
    case CanvasShape::FilledBox:
        // Filled boxes ignore DrawStyle.
        pixels.Fill(box, value);
        break;
    }
}

void Canvas::Shapes(const std::vector<CanvasShape> &shapes)
{
    // Must come before the PixelWriter, since it makes the image that both of them write to.
    QPainter *p = painter();
    if (!p)
        return;
    const ScaleMapping map = mapping();
    PixelWriter pixels(m_image);
    for (const CanvasShape &shape : shapes)
        drawShape(*p, map, pixels, shape);
    touch();
}

void Canvas::Lines(const std::vector<QLineF> &segments, quint32 color)
{
    std::vector<CanvasShape> shapes;
    shapes.reserve(segments.size());
    for (const QLineF &segment : segments)
        shapes.push_back({CanvasShape::Line, segment, color});
    Shapes(shapes);
}

void Canvas::Boxes(const std::vector<QRectF> &boxes, quint32 color)
{
    Shapes(boxShapes(boxes, CanvasShape::Box, color));
}

void Canvas::FilledBoxes(const std::vector<QRectF> &boxes, quint32 color)
{
    Shapes(boxShapes(boxes, CanvasShape::FilledBox, color));
}

// A dense solid line moves at most one pixel across between most of its points: such steps
// are filled as the columns an aliased line covers, and only the longer stretches are
// stroked antialiased. A point that can't be placed breaks the line.
void Canvas::Polyline(const std::vector<QPointF> &points, quint32 color)
{
    QPainter *p = painter();
    if (!p || points.size() < 2)
        return;
    p->setPen(pen(color, DrawStyle));
    p->setRenderHint(QPainter::Antialiasing, true);
    const ScaleMapping map = mapping();
    PixelWriter pixels(m_image);
    const bool solid = DrawStyle == PenStyle::Solid;
    const QRgb value = pixelOf(color);
    auto stroke = [&] {
        // A lone point makes no line and is dropped.
        if (m_pointBuffer.size() >= 2)
            p->drawPolyline(m_pointBuffer.data(), int(m_pointBuffer.size()));
        m_pointBuffer.clear();
    };
    auto column = [&](int x, int y1, int y2) {
        pixels.Fill(x, std::min(y1, y2), x, std::max(y1, y2), value);
    };
    m_pointBuffer.clear();
    bool joined = false; // the previous point was placed
    QPoint previous;
    for (const QPointF &point : points) {
        const auto at = map.Pixel(point.x(), point.y());
        if (!at) {
            stroke();
            joined = false;
            continue;
        }
        // Dotted lines never take this way, as filled columns would lose the dots.
        if (solid && joined && std::abs(at->x() - previous.x()) <= 1) {
            // Strokes the stretch gathered so far, which ends at the previous point, before the
            // columns carry on from there.
            stroke();
            // The step is split halfway between the two columns: from (10, 20) to (11, 30) column
            // 10 is filled over rows 20 to 25 and column 11 over rows 25 to 30, leaving no gap.
            const int middle = (previous.y() + at->y()) / 2;
            column(previous.x(), previous.y(), middle);
            column(at->x(), middle, at->y());
        } else {
            // After a filled step the buffer is empty, so the previous point is put in again to
            // join the new stretch to it.
            if (m_pointBuffer.empty() && joined)
                m_pointBuffer.push_back(PixelCentre(previous));
            m_pointBuffer.push_back(PixelCentre(*at));
        }
        previous = *at;
        joined = true;
    }
    stroke();
    touch();
}

void Canvas::Circles(const std::vector<QPointF> &centres, float radius, quint32 color)
{
    QPainter *p = painter();
    if (!p)
        return;
    const ScaleMapping map = mapping();
    // The factor is negative when the scale runs right to left, hence the absolute value. A scale
    // of zero width gives NaN, caught below.
    const qreal r = std::abs(radius * map.XFactor);
    if (!std::isfinite(r))
        return;
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setPen(pen(color, DrawStyle));
    p->setBrush(FillSolid ? QBrush(OleToColor(FillColor)) : QBrush(Qt::NoBrush));
    for (const QPointF &centre : centres)
        if (const auto at = map.Pixel(centre.x(), centre.y()))
            p->drawEllipse(PixelCentre(*at), r, r);
    // The painter is shared, so the fill must not linger for later shapes.
    p->setBrush(Qt::NoBrush);
    touch();
}

// ---- Image ----

const QImage &Canvas::Image()
{
    // Ends the painter so that the caller gets an image nobody is painting on; the next drawing
    // call opens a new one.
    finishPainting();
    m_changeSignalled = false;
    return surface();
}

QImage Canvas::Render()
{
    // A deep copy, so the items painted on it never get into the retained image.
    QImage composed = Image().copy();
    if (!composed.isNull()) {
        QPainter p(&composed);
        PaintItems(p);
    }
    return composed;
}

// ---- Items ----

void Canvas::addItem(std::unique_ptr<CanvasItem> item)
{
    // The old item is destroyed here, so pointers to it become invalid. Its replacement goes to
    // the end and thus on top, not into the old place.
    RemoveItem(item->Name(), item->Index());
    m_items.push_back(std::move(item));
    touch();
}

CanvasItem *Canvas::Item(const QString &name, int index) const
{
    for (const auto &item : m_items)
        if (item->Index() == index && item->Name() == name)
            return item.get();
    return nullptr;
}

void Canvas::RemoveItem(const QString &name, int index)
{
    const auto gone = std::remove_if(m_items.begin(), m_items.end(), [&](const auto &item) {
        return item->Index() == index && item->Name() == name;
    });
    if (gone != m_items.end()) {
        m_items.erase(gone, m_items.end());
        touch();
    }
}

CanvasItem *Canvas::ItemAt(const QPointF &pixel) const
{
    return ItemAt(pixel, [](const CanvasItem &) { return true; });
}

CanvasItem *Canvas::ItemAt(const QPointF &pixel, bool (*wanted)(const CanvasItem &)) const
{
    // Walks backwards because the last item is painted on top. Hidden and unwanted items are
    // passed over before their hit test, so they don't cover what lies beneath.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if ((*it)->Visible() && wanted(**it) && (*it)->HitTest(pixel))
            return it->get();
    return nullptr;
}

void Canvas::PaintItems(QPainter &painter) const
{
    for (const auto &item : m_items)
        if (item->Visible())
            item->Paint(painter);
}

} // namespace korvale
