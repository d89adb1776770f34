#include "workflow/control/DiagramCanvas.h"

#include "platform/Colors.h"

#include <QPaintEvent>
#include <QPainter>

namespace plxr {

namespace {

// Templates: captions in 8-point Arial, centred; the token count under a node picture as
// wide as the picture; handles 6 pixels square.
constexpr float NodeWidth = 480;
constexpr float HandleSize = 90;

} // namespace

DiagramCanvas::DiagramCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctlChartArea"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);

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

void DiagramCanvas::enlist(DiagramElement &element)
{
    element.m_z = m_nextZ++;
    m_zOrder.emplace(element.m_z, &element);
}

void DiagramCanvas::withdraw(DiagramElement &element)
{
    m_zOrder.erase(element.m_z);
    emit ElementRemoved(&element);
    ElementChanged(element);
}

void DiagramCanvas::raise(DiagramElement &element)
{
    if (m_zOrder.rbegin()->second == &element)
        return;
    m_zOrder.erase(element.m_z);
    element.m_z = m_nextZ++;
    m_zOrder.emplace(element.m_z, &element);
    ElementChanged(element);
}

void DiagramCanvas::paintEvent(QPaintEvent *event)
{
    m_repaintAsked = false;
    QPainter painter(this);
    painter.fillRect(event->rect(), korvale::OleToColor(quint32(m_backColor)));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const CanvasMapping mapping = Mapping();
    const QRectF exposed(event->rect());
    for (const auto &[z, element] : m_zOrder) {
        // A line's box has no width or height along an axis, and its pen reaches beyond it.
        if (element->Visible() &&
            mapping.ToPixel(element->Bounds()).adjusted(-4, -4, 4, 4).intersects(exposed))
            element->Paint(painter, mapping);
    }
}

} // namespace plxr
