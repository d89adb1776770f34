#include "platform/Canvas.h"

#include "platform/Colors.h"

#include <cmath>

namespace korvale {

namespace {

constexpr float TwipsPerInch = 1440;
// Pixel positions are kept within this bound, so that a far-off point of a scale still
// gives a line in the right direction and never overflows integer geometry.
constexpr qreal PixelLimit = 1e6;
// Prepared texts kept for reuse; the cache starts again when it grows past this.
constexpr int TextCacheLimit = 512;

bool placeable(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

QPointF bounded(const QPointF &p)
{
    return {qBound(-PixelLimit, p.x(), PixelLimit), qBound(-PixelLimit, p.y(), PixelLimit)};
}

QPoint wholePixel(const QPointF &p)
{
    return {qRound(p.x()), qRound(p.y())};
}

// The centre of the pixel a point falls on, where antialiased strokes are placed.
QPointF pixelCentre(const QPointF &p)
{
    return p + QPointF(0.5, 0.5);
}

QPen pen(quint32 color, Canvas::PenStyle style)
{
    return QPen(OleToColor(color), 0,
                style == Canvas::PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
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
    finishPainting();
    m_twipsPerPixel = TwipsPerInch / float(dotsPerInch);
    m_texts.clear();
    if (pixels.isEmpty()) {
        m_image = QImage();
        touch();
        return;
    }
    QImage resized(pixels, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    resized.setDotsPerMeterX(dotsPerMeter);
    resized.setDotsPerMeterY(dotsPerMeter);
    resized.fill(OleToColor(BackColor));
    if (!m_image.isNull()) {
        QPainter copy(&resized);
        copy.drawImage(0, 0, m_image);
    }
    m_image = resized;
    touch();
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

QPointF Canvas::ToPixel(float x, float y) const
{
    const Scale s = scale();
    const qreal nan = std::nan("");
    const qreal px = s.Width == 0 ? nan : (qreal(x) - s.Left) * m_image.width() / s.Width;
    const qreal py = s.Height == 0 ? nan : (qreal(y) - s.Top) * m_image.height() / s.Height;
    return {px, py};
}

float Canvas::ScaleX(qreal pixelX) const
{
    const Scale s = scale();
    return m_image.width() == 0 ? s.Left : float(s.Left + pixelX * s.Width / m_image.width());
}

float Canvas::ScaleY(qreal pixelY) const
{
    const Scale s = scale();
    return m_image.height() == 0 ? s.Top : float(s.Top + pixelY * s.Height / m_image.height());
}

// ---- Text ----

void Canvas::SetFont(const QFont &font)
{
    m_font = font;
    m_texts.clear();
}

float Canvas::TextWidth(const QString &text) const
{
    const QFontMetricsF metrics = FontMetrics(m_font);
    const Scale s = scale();
    return float(metrics.horizontalAdvance(text) * s.Width / m_image.width());
}

float Canvas::TextHeight(const QString &text) const
{
    const QFontMetricsF metrics = FontMetrics(m_font);
    const Scale s = scale();
    const qreal lines = qreal(text.count(QLatin1Char('\n')) + 1);
    return float(lines * metrics.height() * s.Height / m_image.height());
}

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
    const QPointF at = ToPixel(CurrentX, CurrentY);
    if (QPainter *p = painter(); p && placeable(at)) {
        p->setFont(m_font);
        p->setPen(OleToColor(ForeColor));
        p->drawStaticText(wholePixel(bounded(at)), staticText(text));
        touch();
    }
    CurrentX = ScaleLeft();
    CurrentY += TextHeight(text);
}

// ---- Drawing ----

QPainter *Canvas::painter()
{
    if (m_image.isNull())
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
        m_changeSignalled = true;
        emit Changed();
    }
}

void Canvas::Cls()
{
    if (QPainter *p = painter()) {
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->fillRect(m_image.rect(), OleToColor(BackColor));
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        touch();
    }
    CurrentX = 0;
    CurrentY = 0;
}

void Canvas::strokeLine(QPointF a, QPointF b, quint32 color)
{
    QPainter *p = painter();
    if (!p || !placeable(a) || !placeable(b))
        return;
    a = bounded(a);
    b = bounded(b);
    p->setPen(pen(color, DrawStyle));
    const QPoint wa = wholePixel(a);
    const QPoint wb = wholePixel(b);
    if (wa.x() == wb.x() || wa.y() == wb.y()) {
        p->setRenderHint(QPainter::Antialiasing, false);
        p->drawLine(wa, wb);
    } else {
        p->setRenderHint(QPainter::Antialiasing, true);
        p->drawLine(pixelCentre(a), pixelCentre(b));
    }
    touch();
}

void Canvas::Line(float x1, float y1, float x2, float y2)
{
    Line(x1, y1, x2, y2, ForeColor);
}

void Canvas::Line(float x1, float y1, float x2, float y2, quint32 color)
{
    strokeLine(ToPixel(x1, y1), ToPixel(x2, y2), color);
    CurrentX = x2;
    CurrentY = y2;
}

QRect Canvas::pixelBox(float x1, float y1, float x2, float y2) const
{
    const QPointF a = ToPixel(x1, y1);
    const QPointF b = ToPixel(x2, y2);
    if (!placeable(a) || !placeable(b))
        return {};
    const QPoint wa = wholePixel(bounded(a));
    const QPoint wb = wholePixel(bounded(b));
    return QRect(QPoint(std::min(wa.x(), wb.x()), std::min(wa.y(), wb.y())),
                 QPoint(std::max(wa.x(), wb.x()), std::max(wa.y(), wb.y())));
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

void Canvas::Lines(const std::vector<QLineF> &segments, quint32 color)
{
    for (const QLineF &s : segments)
        strokeLine(ToPixel(float(s.x1()), float(s.y1())), ToPixel(float(s.x2()), float(s.y2())),
                   color);
}

void Canvas::Polyline(const std::vector<QPointF> &points, quint32 color)
{
    QPainter *p = painter();
    if (!p || points.size() < 2)
        return;
    p->setPen(pen(color, DrawStyle));
    p->setRenderHint(QPainter::Antialiasing, true);
    // A point that can't be placed breaks the line in two.
    auto flush = [&] {
        if (m_pointBuffer.size() >= 2)
            p->drawPolyline(m_pointBuffer.data(), int(m_pointBuffer.size()));
        m_pointBuffer.clear();
    };
    m_pointBuffer.clear();
    for (const QPointF &point : points) {
        const QPointF px = ToPixel(float(point.x()), float(point.y()));
        if (placeable(px))
            m_pointBuffer.push_back(pixelCentre(bounded(px)));
        else
            flush();
    }
    flush();
    touch();
}

void Canvas::Boxes(const std::vector<QRectF> &boxes, quint32 color)
{
    QPainter *p = painter();
    if (!p)
        return;
    m_rectBuffer.clear();
    for (const QRectF &box : boxes) {
        const QRect r = pixelBox(float(box.left()), float(box.top()), float(box.right()),
                                 float(box.bottom()));
        if (!r.isNull())
            m_rectBuffer.push_back(r.adjusted(0, 0, -1, -1));
    }
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(pen(color, DrawStyle));
    p->setBrush(Qt::NoBrush);
    p->drawRects(m_rectBuffer.data(), int(m_rectBuffer.size()));
    touch();
}

void Canvas::FilledBoxes(const std::vector<QRectF> &boxes, quint32 color)
{
    QPainter *p = painter();
    if (!p)
        return;
    const QColor fill = OleToColor(color);
    for (const QRectF &box : boxes) {
        const QRect r = pixelBox(float(box.left()), float(box.top()), float(box.right()),
                                 float(box.bottom()));
        if (!r.isNull())
            p->fillRect(r, fill);
    }
    touch();
}

void Canvas::Circles(const std::vector<QPointF> &centres, float radius, quint32 color)
{
    QPainter *p = painter();
    const Scale s = scale();
    if (!p || s.Width == 0)
        return;
    const qreal r = std::abs(qreal(radius) * m_image.width() / s.Width);
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setPen(pen(color, DrawStyle));
    p->setBrush(FillSolid ? QBrush(OleToColor(FillColor)) : QBrush(Qt::NoBrush));
    for (const QPointF &centre : centres) {
        const QPointF at = ToPixel(float(centre.x()), float(centre.y()));
        if (placeable(at))
            p->drawEllipse(pixelCentre(bounded(at)), r, r);
    }
    p->setBrush(Qt::NoBrush);
    touch();
}

// ---- Image ----

const QImage &Canvas::Image()
{
    finishPainting();
    m_changeSignalled = false;
    return m_image;
}

QImage Canvas::Render()
{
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
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if ((*it)->Visible() && (*it)->HitTest(pixel))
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
