#include "workflow/control/DiagramElements.h"

#include "platform/Colors.h"
#include "workflow/control/DiagramCanvas.h"

#include <QPainter>
#include <QTreeWidget>

namespace plxr {

namespace {

QColor color(qint32 ole)
{
    return korvale::OleToColor(quint32(ole));
}

// The font as it shows at 96 dots an inch whatever the screen's logical resolution, as labels
// are sized for (LabelTextSize): text fits the label it was measured for.
QFont fontAt96Dpi(const QFont &font, int logicalDpi)
{
    QFont shown = font;
    if (font.pointSizeF() > 0)
        shown.setPointSizeF(font.pointSizeF() * 96.0 / logicalDpi);
    return shown;
}

} // namespace

ImageElement::ImageElement(DiagramCanvas &canvas, ElementArray &array)
    : BoxElement<CanvasImage>(canvas, array)
{
}

void ImageElement::SetPicture(const PictureList &list, const QString &key)
{
    m_pictureKey = key;
    const auto *pictures = dynamic_cast<const Pictures *>(&list);
    m_picture = pictures ? pictures->Item(key) : Pictures::Picture{};
    m_pixmap = QPixmap();
    if (m_picture.Size.isValid()) {
        SetWidth(float(m_picture.Size.width() * CanvasMapping::TwipsPerPixel));
        SetHeight(float(m_picture.Size.height() * CanvasMapping::TwipsPerPixel));
    }
    changed();
}

void ImageElement::SetBorderStyle(qint16 style)
{
    if (m_border == style)
        return;
    m_border = style;
    changed();
}

void ImageElement::CopyLook(const ImageElement &model)
{
    SetWidth(model.Width());
    SetHeight(model.Height());
    m_picture = model.m_picture;
    m_pictureKey = model.m_pictureKey;
    AcceptsDrops = model.AcceptsDrops;
}

void ImageElement::Paint(QPainter &painter, const CanvasMapping &mapping) const
{
    const QRectF area = mapping.Snap(mapping.ToPixel(Bounds()));
    if (!m_picture.Icon.isNull()) {
        if (m_pixmap.isNull() || m_pixmap.devicePixelRatio() != mapping.DevicePixelRatio)
            m_pixmap = Pictures::Pixmap(m_picture, mapping.DevicePixelRatio);
        painter.drawPixmap(area, m_pixmap, QRectF(QPointF(), QSizeF(m_pixmap.size())));
    } else if (ArrayName() == QLatin1String("ctlHandle")) {
        painter.fillRect(area, QColor(0x1E, 0x3C, 0x78));
    }
    if (m_border == 1) {
        const qreal line = 1 / mapping.DevicePixelRatio;
        painter.setPen(QPen(Qt::black, line));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(line / 2, line / 2, -line / 2, -line / 2));
    }
}

LabelElement::LabelElement(DiagramCanvas &canvas, ElementArray &array)
    : BoxElement<CanvasLabel>(canvas, array)
{
}

template <typename T> void LabelElement::set(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    changed();
}

void LabelElement::SetCaption(const QString &caption)
{
    set(m_caption, caption);
}

void LabelElement::SetFont(const QFont &font)
{
    m_shownFontDpi = 0;
    set(m_font, font);
}

void LabelElement::SetAlignment(qint16 alignment)
{
    set(m_alignment, alignment);
}

void LabelElement::SetAppearance(qint16 appearance)
{
    set(m_appearance, appearance);
}

void LabelElement::SetBackStyle(qint16 style)
{
    set(m_backStyle, style);
}

void LabelElement::SetBorderStyle(qint16 style)
{
    set(m_border, style);
}

void LabelElement::SetBackColor(qint32 color)
{
    set(m_backColor, color);
}

void LabelElement::SetForeColor(qint32 color)
{
    set(m_foreColor, color);
}

void LabelElement::CopyLook(const LabelElement &model)
{
    SetWidth(model.Width());
    SetHeight(model.Height());
    m_font = model.m_font;
    m_shownFontDpi = 0;
    m_alignment = model.m_alignment;
    m_appearance = model.m_appearance;
    m_backStyle = model.m_backStyle;
    m_border = model.m_border;
    m_backColor = model.m_backColor;
    m_foreColor = model.m_foreColor;
}

void LabelElement::Paint(QPainter &painter, const CanvasMapping &mapping) const
{
    const QRectF area = mapping.Snap(mapping.ToPixel(Bounds()));
    if (area.isEmpty())
        return;
    if (m_backStyle == 1)
        painter.fillRect(area, color(m_backColor));
    if (!m_caption.isEmpty()) {
        const int dpi = painter.device()->logicalDpiY();
        if (m_shownFontDpi != dpi) {
            m_shownFont = fontAt96Dpi(m_font, dpi);
            m_shownFontDpi = dpi;
        }
        painter.setFont(m_shownFont);
        painter.setPen(color(m_foreColor));
        const int horizontal = m_alignment == 1   ? Qt::AlignRight
                               : m_alignment == 2 ? Qt::AlignHCenter
                                                  : Qt::AlignLeft;
        // The text is cut at the label's edges.
        painter.drawText(area, horizontal | Qt::AlignTop | Qt::TextWordWrap, m_caption);
    }
    if (m_border != 1)
        return;
    const qreal line = 1 / mapping.DevicePixelRatio;
    const QRectF edge = area.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    painter.setBrush(Qt::NoBrush);
    if (m_appearance == 1) {
        // Sunken: shadow above and left, light below and right.
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), line));
        painter.drawLine(edge.bottomLeft(), edge.topLeft());
        painter.drawLine(edge.topLeft(), edge.topRight());
        painter.setPen(QPen(Qt::white, line));
        painter.drawLine(edge.topRight(), edge.bottomRight());
        painter.drawLine(edge.bottomRight(), edge.bottomLeft());
    } else {
        painter.setPen(QPen(Qt::black, line));
        painter.drawRect(edge);
    }
}

LineElement::LineElement(DiagramCanvas &canvas, ElementArray &array)
    : Element<CanvasLine>(canvas, array)
{
}

QRectF LineElement::Bounds() const
{
    return QRectF(QPointF(m_x1, m_y1), QPointF(m_x2, m_y2)).normalized();
}

void LineElement::Paint(QPainter &painter, const CanvasMapping &mapping) const
{
    QPointF from = mapping.ToPixel(QPointF(m_x1, m_y1));
    QPointF to = mapping.ToPixel(QPointF(m_x2, m_y2));
    const qreal width = std::max<qint16>(m_width, 1);
    if (from.x() == to.x()) {
        from.rx() = to.rx() = mapping.SnapLine(from.x(), width);
    } else if (from.y() == to.y()) {
        from.ry() = to.ry() = mapping.SnapLine(from.y(), width);
    }
    painter.setPen(QPen(color(m_color), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawLine(from, to);
}

TreeElement::TreeElement(DiagramCanvas &canvas, ElementArray &array)
    : BoxElement<CanvasBox>(canvas, array), m_tree(new QTreeWidget(&canvas))
{
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->hide();
}

TreeElement::~TreeElement()
{
    delete m_tree;
}

void TreeElement::SetVisible(bool visible)
{
    Element<CanvasBox>::SetVisible(visible);
    if (m_tree)
        m_tree->setVisible(visible);
}

void TreeElement::Place(const CanvasMapping &mapping)
{
    if (m_tree)
        m_tree->setGeometry(mapping.ToPixel(Bounds()).toAlignedRect());
}

void TreeElement::Paint(QPainter &, const CanvasMapping &) const
{
    // The tree's widget paints itself.
}

void TreeElement::moved()
{
    if (const DiagramCanvas *canvas = Canvas())
        Place(canvas->Mapping());
}

} // namespace plxr
