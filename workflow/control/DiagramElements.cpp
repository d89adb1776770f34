/*
 * Draws the canvas' images, labels, lines and roles trees and passes a tree's input on to the
 * canvas. Setters store a value and report it through changed(); Paint later maps the twips to
 * pixels, fits them to the device grid and draws. Images and labels keep a rendered pixmap or a
 * scaled font between paints, good for one pixel ratio or resolution only. A tree is instead a
 * child widget of the canvas: a change of its box reaches the widget through moved() and Place(),
 * and its clicks, presses and drops come back as canvas signals.
 */
#include "workflow/control/DiagramElements.h"

#include "platform/Colors.h"
#include "platform/RuntimeKeys.h"
#include "workflow/control/DiagramCanvas.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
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
    // A 10 point font on a 120 dpi device becomes 10 * 96 / 120 = 8 points. A font set in pixels
    // reports a point size of -1 and is kept as it is.
    QFont shown = font;
    if (font.pointSizeF() > 0)
        shown.setPointSizeF(font.pointSizeF() * 96.0 / logicalDpi);
    return shown;
}

// The widget of a roles tree: its presses, node clicks and drops go to the canvas' signals
// with the tree's element. Drops of anything are taken; the tree's own items do not move.
class RolesTreeWidget final : public QTreeWidget
{
public:
    RolesTreeWidget(DiagramCanvas &canvas, TreeElement &element)
        : QTreeWidget(&canvas), m_element(&element)
    {
        setHeaderHidden(true);
        setRootIsDecorated(false);
        // The tree is as wide as its nodes (TreeElement::FitToNodes).
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAcceptDrops(true);
        connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) {
            // The canvas is looked up at each click, as the element may have been detached since
            // the connection was made.
            if (DiagramCanvas *canvas = this->canvas())
                emit canvas->NodeClick(m_element, node->data(0, Qt::UserRole).toString());
        });
    }

    // The element goes before its widget: the widget tells nobody from then on.
    void Detach() { m_element = nullptr; }
    // The width the nodes' pictures and captions take, pixels.
    int NodesWidth() const { return sizeHintForColumn(0); }

protected:
    // The press selects the node under the pointer first, as a press on a tree does.
    void mousePressEvent(QMouseEvent *event) override
    {
        QTreeWidget::mousePressEvent(event);
        pressed(korvale::RuntimeButtons(event->button()), korvale::RuntimeShift(event->modifiers()),
                event->position());
    }
    // The menu key (or Shift+F10) does what a right press on the selected node does.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!korvale::IsPopupMenuKey(event->key(), event->modifiers()))
            return QTreeWidget::keyPressEvent(event);
        const QTreeWidgetItem *node = currentItem();
        // Button 2 with no shift state stands for the right press. Without a current node the
        // position is the viewport's top left corner.
        pressed(2, 0, node ? QPointF(visualItemRect(node).center()) : QPointF());
    }
    // Both drag events are accepted without asking the base class, which would judge the data by
    // the tree's model; Qt delivers no drop where the drag was refused.
    void dragEnterEvent(QDragEnterEvent *event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent *event) override
    {
        event->acceptProposedAction();
        DiagramCanvas *canvas = this->canvas();
        if (!canvas)
            return;
        // The event's position is relative to the viewport, so it is first carried over to the
        // canvas. A drop is reported in canvas twips, whereas a press is reported relative to the
        // element.
        const QPointF at =
            canvas->Mapping().ToTwips(viewport()->mapTo(canvas, event->position().toPoint()));
        emit canvas->Dropped(m_element, korvale::RuntimeButtons(event->buttons()),
                             korvale::RuntimeShift(event->modifiers()), float(at.x()),
                             float(at.y()));
    }

private:
    DiagramCanvas *canvas() const { return m_element ? m_element->Canvas() : nullptr; }
    void pressed(int button, int shift, QPointF pixel)
    {
        DiagramCanvas *canvas = this->canvas();
        if (!canvas)
            return;
        // With ScaleLeft 300 and the element's Left at 600, a press at canvas pixel 30 is 30 * 15
        // + 300 = 750 twips, hence 150 within the element.
        pixel = canvas->Mapping().ToTwips(viewport()->mapTo(canvas, pixel.toPoint())) -
                m_element->Bounds().topLeft();
        emit canvas->ElementMouse(MouseAction::Press, m_element, button, shift, float(pixel.x()),
                                  float(pixel.y()));
    }

    // Null after Detach(); canvas() then returns null as well and every handler stops before its
    // signal.
    TreeElement *m_element;
};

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
    // Dropping the pixmap makes the next Paint render the new picture.
    m_pixmap = QPixmap();
    if (m_picture.Size.isValid()) {
        SetWidth(float(m_picture.Size.width() * CanvasMapping::TwipsPerPixel));
        SetHeight(float(m_picture.Size.height() * CanvasMapping::TwipsPerPixel));
    }
    // Needed even after the size setters, which stay silent when the new picture is as large as
    // the old one.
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
        // The pixmap is rendered for the device's ratio, so a move to a screen of another ratio
        // makes it anew. Its size() counts device pixels, which is why the source rectangle below
        // is not in the units of the area.
        if (m_pixmap.isNull() || m_pixmap.devicePixelRatio() != mapping.DevicePixelRatio)
            m_pixmap = Pictures::Pixmap(m_picture, mapping.DevicePixelRatio);
        painter.drawPixmap(area, m_pixmap, QRectF(QPointF(), QSizeF(m_pixmap.size())));
    } else if (ArrayName() == QLatin1String("ctlHandle")) {
        painter.fillRect(area, QColor(0x1E, 0x3C, 0x78));
    }
    if (m_border == 1) {
        // One device pixel wide, and moved inwards by half of that so the stroke stays within the
        // area: at ratio 2 the line is 0.5 and the inset 0.25.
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
    // Zero matches no device's resolution, so the next Paint derives the shown font again from the
    // new one.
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
    // The font was assigned past SetFont, so the font kept for painting has to be given up here
    // too.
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
    // Snapping can bring a very small label down to no width or height; then neither text nor
    // border is drawn.
    if (area.isEmpty())
        return;
    if (m_backStyle == 1)
        painter.fillRect(area, color(m_backColor));
    if (!m_caption.isEmpty()) {
        const int dpi = painter.device()->logicalDpiY();
        // The scaled font is kept until the resolution changes, for instance when painting goes to
        // another device.
        if (m_shownFontDpi != dpi) {
            m_shownFont = fontAt96Dpi(m_font, dpi);
            m_shownFontDpi = dpi;
        }
        painter.setFont(m_shownFont);
        painter.setPen(color(m_foreColor));
        // Alignment 1 is right and 2 is centred; any other value falls back to left.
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
    // Normalized because an arc's segment may run leftwards or upwards, which would otherwise give
    // a negative width or height.
    return QRectF(QPointF(m_x1, m_y1), QPointF(m_x2, m_y2)).normalized();
}

void LineElement::Paint(QPainter &painter, const CanvasMapping &mapping) const
{
    QPointF from = mapping.ToPixel(QPointF(m_x1, m_y1));
    QPointF to = mapping.ToPixel(QPointF(m_x2, m_y2));
    const qreal width = std::max<qint16>(m_width, 1);
    // Exact comparison is enough: equal twips go through the same arithmetic and give equal
    // pixels. Both ends get the one snapped coordinate, so the line stays straight; a sloped line
    // is not moved.
    if (from.x() == to.x()) {
        from.rx() = to.rx() = mapping.SnapLine(from.x(), width);
    } else if (from.y() == to.y()) {
        from.ry() = to.ry() = mapping.SnapLine(from.y(), width);
    }
    painter.setPen(QPen(color(m_color), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawLine(from, to);
}

TreeElement::TreeElement(DiagramCanvas &canvas, ElementArray &array)
    : BoxElement<CanvasBox>(canvas, array), m_tree(new RolesTreeWidget(canvas, *this))
{
    // The element starts invisible, and the widget has to match it until SetVisible(true).
    m_tree->hide();
}

TreeElement::~TreeElement()
{
    // The tree may go from a handler of its own click or drop: its widget goes once that
    // event is done.
    if (m_tree) {
        // Detached first, since the widget lives on until the event loop deletes it and must not
        // reach the destroyed element meanwhile. The cast holds because the constructor puts
        // nothing but a RolesTreeWidget in m_tree.
        static_cast<RolesTreeWidget *>(m_tree.data())->Detach();
        m_tree->hide();
        m_tree->deleteLater();
    }
}

void TreeElement::SetVisible(bool visible)
{
    Element<CanvasBox>::SetVisible(visible);
    if (m_tree)
        m_tree->setVisible(visible);
}

// The result depends on the scale origin as well as the box, so this has to run again whenever the
// mapping changes, not just when the element moves. Widgets take whole pixels, hence the smallest
// whole rectangle around the box.
void TreeElement::Place(const CanvasMapping &mapping)
{
    if (m_tree)
        m_tree->setGeometry(mapping.ToPixel(Bounds()).toAlignedRect());
}

void TreeElement::FitToNodes()
{
    if (!m_tree)
        return;
    const int rows = m_tree->topLevelItemCount();
    // The first row's height stands for all rows; an empty tree uses its font's height instead.
    const int rowHeight = rows > 0 ? m_tree->sizeHintForRow(0) : m_tree->fontMetrics().height() + 4;
    const int frame = 2 * m_tree->frameWidth();
    const auto *widget = static_cast<const RolesTreeWidget *>(m_tree.data());
    int width = std::max(MinimumWidth, widget->NodesWidth() + frame + 4);
    if (rows > MaximumRows)
        width += m_tree->verticalScrollBar()->sizeHint().width();
    // With rows of 18 pixels and a frame of 2 in all, 3 nodes give 3 * 18 + 2 = 56 pixels, or 840
    // twips; 12 nodes stop at 8 * 18 + 2 = 146.
    const int height = std::clamp(rows, 1, MaximumRows) * rowHeight + frame;
    // A size that differs runs moved(), so the widget follows without a call to Place() here.
    SetWidth(float(width * CanvasMapping::TwipsPerPixel));
    SetHeight(float(height * CanvasMapping::TwipsPerPixel));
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
