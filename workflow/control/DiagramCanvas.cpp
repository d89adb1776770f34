/*
 * Paints the elements of a diagram and turns the widget's mouse, key and drag events into signals
 * in canvas twips. Elements enter, leave and rise through enlist, withdraw and raise, which keep
 * one map ordered by z number; painting walks it from the bottom and hit-testing from the top, so
 * what is seen on top is what gets the mouse. Both use the same Mapping, built from the scale
 * origin and the device's pixel ratio. A pressed element is held in m_captured until the last
 * button is up. Changes to elements are gathered into one repaint by ElementChanged, whose flag
 * paintEvent clears.
 */
#include "workflow/control/DiagramCanvas.h"

#include "platform/Colors.h"
#include "platform/RuntimeKeys.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace plxr {

namespace {

// Templates: captions in 8-point Arial, centred; the token count under a node picture as
// wide as the picture; handles 6 pixels square.
constexpr float NodeWidth = 480;
// In twips: at 15 twips to a pixel (96 dpi), 90 is the 6 pixels named above, and a NodeWidth of
// 480 is 32 pixels.
constexpr float HandleSize = 90;

// Index 0 is an array's template and never takes the mouse. Token counts, lines and trees aren't
// listed, so a point on one of them falls through to the element below.
bool takesMouse(const DiagramElement &element)
{
    static const QStringList arrays{QStringLiteral("ctlImage"), QStringLiteral("ctlLabel"),
                                    QStringLiteral("ctlHandle"), QStringLiteral("imgRoles")};
    return element.Visible() && element.Index() > 0 && arrays.contains(element.ArrayName());
}

} // namespace

DiagramCanvas::DiagramCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctlChartArea"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before painting, so paintEvent must fill the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive with no button down too; mouse() uses such a move to drop a capture whose
    // release never came.
    setMouseTracking(true);
    setAcceptDrops(true);

    // Each template is the first element made in its array and so becomes element 0; no other
    // element may be made before these.
    m_imageTemplate = std::make_unique<ImageElement>(*this, ctlImage);
    m_labelTemplate = std::make_unique<LabelElement>(*this, ctlLabel);
    m_labelTemplate->SetFont(QFont(QStringLiteral("Arial"), 8));
    m_countTemplate = std::make_unique<LabelElement>(*this, lblCount);
    m_countTemplate->SetFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
    m_countTemplate->SetAlignment(2);
    m_countTemplate->SetWidth(NodeWidth);
    m_countTemplate->SetHeight(210);
    m_lineTemplate = std::make_unique<LineElement>(*this, ctlLine);
    m_handleTemplate = std::make_unique<ImageElement>(*this, ctlHandle);
    m_handleTemplate->SetWidth(HandleSize);
    m_handleTemplate->SetHeight(HandleSize);
    m_rolesTemplate = std::make_unique<ImageElement>(*this, imgRoles);
    m_treeTemplate = std::make_unique<TreeElement>(*this, tvwContents);
}

// The resets stand in the body because members are destroyed only after it: the arrays and the
// z-order are still whole while the templates go.
DiagramCanvas::~DiagramCanvas()
{
    // The templates go with the canvas; elements that objects still hold stay, unshown.
    m_imageTemplate.reset();
    m_labelTemplate.reset();
    m_countTemplate.reset();
    m_lineTemplate.reset();
    m_handleTemplate.reset();
    m_rolesTemplate.reset();
    m_treeTemplate.reset();
}

// The caller owns the new picture. Its look is copied from the template at this moment, so the
// template has to be set up before the call.
std::unique_ptr<ImageElement> DiagramCanvas::NewImageControl()
{
    auto image = std::make_unique<ImageElement>(*this, ctlImage);
    image->CopyLook(*m_imageTemplate);
    return image;
}

std::unique_ptr<LabelElement> DiagramCanvas::NewLabelControl()
{
    auto label = std::make_unique<LabelElement>(*this, ctlLabel);
    label->CopyLook(*m_labelTemplate);
    return label;
}

std::unique_ptr<LabelElement> DiagramCanvas::NewCountControl()
{
    auto count = std::make_unique<LabelElement>(*this, lblCount);
    count->CopyLook(*m_countTemplate);
    return count;
}

std::unique_ptr<LineElement> DiagramCanvas::NewLineControl()
{
    return std::make_unique<LineElement>(*this, ctlLine);
}

std::unique_ptr<ImageElement> DiagramCanvas::NewHandleControl()
{
    auto handle = std::make_unique<ImageElement>(*this, ctlHandle);
    handle->CopyLook(*m_handleTemplate);
    handle->SetVisible(true);
    return handle;
}

std::unique_ptr<ImageElement> DiagramCanvas::NewRolesImage()
{
    auto expander = std::make_unique<ImageElement>(*this, imgRoles);
    expander->CopyLook(*m_rolesTemplate);
    return expander;
}

std::unique_ptr<TreeElement> DiagramCanvas::NewTreeControl()
{
    return std::make_unique<TreeElement>(*this, tvwContents);
}

// Doesn't compare with the old value: ScaleChanged is emitted even when nothing moved, and setting
// left and top emits it twice. A slot that sets the scale in answer must guard against calling
// itself.
void DiagramCanvas::SetScaleLeft(float scaleLeft)
{
    m_scaleLeft = scaleLeft;
    scaleMoved();
}

void DiagramCanvas::SetScaleTop(float scaleTop)
{
    m_scaleTop = scaleTop;
    scaleMoved();
}

// Trees are placed here, while other elements get their position from the mapping when they are
// painted. The trees move before the signal, so its receivers find them in their new place. The
// cast holds because only TreeElements are made in tvwContents.
void DiagramCanvas::scaleMoved()
{
    const CanvasMapping mapping = Mapping();
    for (const auto &[index, element] : tvwContents.Elements())
        static_cast<TreeElement *>(element)->Place(mapping);
    emit ScaleChanged();
    update();
}

void DiagramCanvas::SetBackColor(qint32 color)
{
    m_backColor = color;
    update();
}

// Built anew on each call, so a changed scale origin or a move to a screen with another pixel
// ratio counts at once. Don't keep the result across such changes.
CanvasMapping DiagramCanvas::Mapping() const
{
    return CanvasMapping{m_scaleLeft, m_scaleTop, devicePixelRatioF()};
}

void DiagramCanvas::ElementChanged(const DiagramElement &)
{
    // Many elements change in one step; one paint follows them all.
    if (m_repaintAsked)
        return;
    m_repaintAsked = true;
    update();
}

// Numbers are handed out upwards and not reused, so a new element lies above all the others.
void DiagramCanvas::enlist(DiagramElement &element)
{
    element.m_z = m_nextZ++;
    m_zOrder.emplace(element.m_z, &element);
}

// Capture and z-order let go of the element before the signal goes out, so a slot that calls
// ElementAt can't be given the element that is leaving.
void DiagramCanvas::withdraw(DiagramElement &element)
{
    if (m_captured == &element)
        m_captured = nullptr;
    m_zOrder.erase(element.m_z);
    emit ElementRemoved(&element);
    ElementChanged(element);
}

// The element must be enlisted, as the map may not be empty here. It gets a fresh number: of 1, 2,
// 3, raising 1 gives 2, 3, 4. Gaps do no harm, since only the order counts. An element already on
// top causes no repaint.
void DiagramCanvas::raise(DiagramElement &element)
{
    if (m_zOrder.rbegin()->second == &element)
        return;
    m_zOrder.erase(element.m_z);
    element.m_z = m_nextZ++;
    m_zOrder.emplace(element.m_z, &element);
    ElementChanged(element);
}

void DiagramCanvas::SetMultiSelect(const QRectF &band)
{
    m_multiSelect = band;
    if (m_multiSelectVisible)
        update();
}

void DiagramCanvas::SetMultiSelectVisible(bool visible)
{
    m_multiSelectVisible = visible;
    update();
}

// The first hit from the top wins. Shown elements that don't take the mouse are passed over, so a
// token count lying on a picture doesn't hide it.
DiagramElement *DiagramCanvas::ElementAt(const QPointF &twips) const
{
    for (auto it = m_zOrder.rbegin(); it != m_zOrder.rend(); ++it)
        if (takesMouse(*it->second) && it->second->Bounds().contains(twips))
            return it->second;
    return nullptr;
}

void DiagramCanvas::mouse(MouseAction action, QMouseEvent *event)
{
    const QPointF at = Mapping().ToTwips(event->position());
    const int shift = korvale::RuntimeShift(event->modifiers());
    // A move has no button of its own, so it reports those held down; press and release report the
    // one that changed.
    const int button = action == MouseAction::Move ? korvale::RuntimeButtons(event->buttons())
                                                   : korvale::RuntimeButtons(event->button());
    // A release that went elsewhere (to a popup menu) leaves no element holding the mouse.
    if (event->buttons() == Qt::NoButton && action == MouseAction::Move)
        m_captured = nullptr;
    DiagramElement *element = m_captured;
    // The release of the last button with nothing captured belongs to a press on the empty canvas,
    // and is reported there even if an element now lies under the pointer.
    if (!element && (action != MouseAction::Release || event->buttons() != Qt::NoButton))
        element = ElementAt(at);
    // A second button pressed during a capture goes to the same element and doesn't change the
    // capture.
    if (action == MouseAction::Press && !m_captured)
        m_captured = element;
    // The capture ends before the signal is emitted, so a slot that opens a menu or removes the
    // element finds nothing held.
    if (action == MouseAction::Release && event->buttons() == Qt::NoButton)
        m_captured = nullptr;
    if (!element) {
        emit CanvasMouse(action, button, shift, float(at.x()), float(at.y()));
        return;
    }
    // Positions are relative to the element: x 500 on an element whose left edge is at 480 gives
    // 20. While the element is captured they can be negative or beyond its size.
    const QRectF box = element->Bounds();
    emit ElementMouse(action, element, button, shift, float(at.x() - box.left()),
                      float(at.y() - box.top()));
}

void DiagramCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    mouse(MouseAction::Press, event);
}

void DiagramCanvas::mouseMoveEvent(QMouseEvent *event)
{
    mouse(MouseAction::Move, event);
}

void DiagramCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    mouse(MouseAction::Release, event);
}

void DiagramCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPointF at = Mapping().ToTwips(event->position());
    DiagramElement *element = ElementAt(at);
    // Qt sends the double click in place of the second press, so the capture is taken here for the
    // release that follows. On the empty canvas the event is passed on as an ordinary press.
    m_captured = element;
    if (element) {
        const QRectF box = element->Bounds();
        emit ElementMouse(MouseAction::DoubleClick, element,
                          korvale::RuntimeButtons(event->button()),
                          korvale::RuntimeShift(event->modifiers()), float(at.x() - box.left()),
                          float(at.y() - box.top()));
    } else {
        mouse(MouseAction::Press, event);
    }
}

// The menu key is tested first and sends no KeyDown. Keys with code 0 send nothing. The base class
// isn't called, so keys don't travel on to the parent widget.
void DiagramCanvas::keyPressEvent(QKeyEvent *event)
{
    if (korvale::IsPopupMenuKey(event->key(), event->modifiers())) {
        emit MenuKey();
        return;
    }
    if (const int code = korvale::RuntimeKeyCode(event->key()))
        emit KeyDown(code, korvale::RuntimeShift(event->modifiers()));
}

void DiagramCanvas::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    emit FocusLost();
}

// Accepted everywhere, because Qt sends no moves or drop to a widget that refused the entry; the
// place is judged in dragMoveEvent and dropEvent.
void DiagramCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void DiagramCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    // Node pictures made while drops were refused refuse them.
    const DiagramElement *element = ElementAt(Mapping().ToTwips(event->position()));
    const auto *picture = dynamic_cast<const ImageElement *>(element);
    if (picture && element->ArrayName() == QLatin1String("ctlImage") && !picture->AcceptsDrops)
        event->ignore();
    else
        event->acceptProposedAction();
}

// A drop is taken on the empty canvas or on a ctlImage picture that accepts drops. Any other
// element under the pointer refuses it, so it doesn't fall through to what lies below.
void DiagramCanvas::dropEvent(QDropEvent *event)
{
    const QPointF at = Mapping().ToTwips(event->position());
    DiagramElement *element = ElementAt(at);
    const auto *picture = dynamic_cast<const ImageElement *>(element);
    if (element &&
        (element->ArrayName() != QLatin1String("ctlImage") || !picture || !picture->AcceptsDrops)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit Dropped(element, korvale::RuntimeButtons(event->buttons()),
                 korvale::RuntimeShift(event->modifiers()), float(at.x()), float(at.y()));
}

void DiagramCanvas::paintEvent(QPaintEvent *event)
{
    // Cleared before painting, so that a change made while elements paint asks for another paint.
    // If it stayed set, ElementChanged would never ask again.
    m_repaintAsked = false;
    QPainter painter(this);
    painter.fillRect(event->rect(), korvale::OleToColor(quint32(m_backColor)));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const CanvasMapping mapping = Mapping();
    const QRectF exposed(event->rect());
    // The map runs from the lowest z number to the highest, so later elements cover earlier ones.
    for (const auto &[z, element] : m_zOrder) {
        // A line's box has no width or height along an axis, and its pen reaches beyond it.
        if (element->Visible() &&
            mapping.ToPixel(element->Bounds()).adjusted(-4, -4, 4, 4).intersects(exposed))
            element->Paint(painter, mapping);
    }
    // Drawn last to lie over every element, and without antialiasing to keep the one-pixel dots
    // sharp.
    if (m_multiSelectVisible) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(mapping.ToPixel(m_multiSelect));
    }
}

} // namespace plxr
