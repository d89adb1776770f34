/*
 * Keeps a node's position, caption and connector sides in fields and copies them onto the canvas
 * elements when the node is drawn. The position and side setters store the value and call the
 * virtual Draw, which the kinds of node build from the shared steps here. Among those steps
 * drawPicturePosition has to come before drawConnectors, because connectors are placed against the
 * picture's current place. The property sheet reaches the fields by two paths: edits go through
 * setters, while a row's Load writes its field straight. The constructor takes the record that
 * NodeRefs share with the node, and the destructor lets it go.
 */
#include "workflow/model/Node.h"

#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Conversions.h"
#include "workflow/model/Diagram.h"
#include "workflow/model/Enumerations.h"
#include "workflow/model/NetShape.h"
#include "workflow/model/PLXRGlobal.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Workflow.h"

#include <cmath>

namespace plxr {

namespace {

// A range test, so the four sides must stay consecutive numbers from plxTop to plxLeft.
bool isSide(qint16 side)
{
    return side >= plxTop && side <= plxLeft;
}

QString connectorKey(bool input, qint16 side)
{
    // The side must have passed isSide, since it indexes the array unchecked: side 2 reads
    // keys[1], "InputRight". Reordering the sides means reordering these keys. Output pictures
    // differ only by axis, so two keys serve four sides.
    if (input) {
        static const char *const keys[] = {"InputTop", "InputRight", "InputBottom", "InputLeft"};
        return QString::fromLatin1(keys[side - 1]);
    }
    return side == plxTop || side == plxBottom ? QStringLiteral("OutputVertical")
                                               : QStringLiteral("OutputHorizontal");
}

// Puts the connector C against the side of the node picture I, from outside: centred on the
// side, 1 twip down on a vertical side and 1 twip left on a horizontal one.
void placeConnector(CanvasImage &c, const CanvasImage &i, qint16 side, bool overlapLeft)
{
    const double left = i.Left(), top = i.Top(), width = i.Width(), height = i.Height();
    // Worked example: a picture at left 1000, 480 wide, with a connector 105 wide gives 1000 + 240
    // - 52.5 = 1187.5, floored to 1187, less 1 is 1186. The vertical case adds 1 instead: top 2000
    // with the same sizes gives 2188.
    const double centreLeft = std::floor(left + width / 2 - double(c.Width()) / 2) - 1;
    const double middleTop = std::floor(top + height / 2 - double(c.Height()) / 2) + 1;
    switch (side) {
    case plxTop:
        c.SetTop(float(top - double(c.Height())));
        c.SetLeft(float(centreLeft));
        break;
    case plxRight:
        c.SetTop(float(middleTop));
        c.SetLeft(float(left + width));
        break;
    case plxBottom:
        c.SetTop(float(top + height));
        c.SetLeft(float(centreLeft));
        break;
    default:
        c.SetTop(float(middleTop));
        // With the picture at 1000 and a connector 105 wide, the plain place is 895 and the right
        // edge just touches the picture; with overlapLeft it is 896, so the edge reaches 1001.
        c.SetLeft(float(overlapLeft ? std::floor(left - double(c.Width())) + 1
                                    : left - double(c.Width())));
        break;
    }
}

} // namespace

// The context must not be null. Members are initialised in the order the header declares them, so
// m_context has to stay declared before the two sides that read it; the parameter itself is
// already moved from by then.
Node::Node(std::shared_ptr<Context> context, const QString &enabledImageKey,
           const QString &disabledImageKey)
    : EnabledImageKey(enabledImageKey), DisabledImageKey(disabledImageKey),
      m_context(std::move(context)), m_inputPosition(m_context->DefaultInputPosition),
      m_outputPosition(m_context->DefaultOutputPosition), m_anchor(NodeAnchor::Make(this))
{
    // The fields are written directly because SetTop and SetLeft call Draw, which is pure virtual
    // and must not be called while the base is being constructed. Without a current diagram the
    // node has no workflow and stands at 0, 0.
    if (const Diagram *diagram = m_context->CurrentDiagram) {
        Workflow = diagram->Workflow().get();
        m_top = diagram->CurrentY();
        m_left = diagram->CurrentX();
    }
}

std::atomic<quint64> NetShape::s_changes{0};

// The arcs that end at a node going end nowhere from now on.
Node::~Node()
{
    NetShape::Changed();
    // Clear first, let go second: once the last hold is gone the record can be handed to another
    // node, and clearing it then would wipe that node's pointer. With two references left, holders
    // goes from 3 to 2 and both read null from now on.
    m_anchor->node = nullptr;
    m_anchor->Let();
}

void Node::SetCaption(const QString &caption)
{
    m_caption = caption;
    if (CaptionLabel) {
        CaptionLabel->SetCaption(caption);
        AutoSizeLabel(*CaptionLabel, *m_context);
        // The fitted size is read back because drawCaption puts the remembered size on the label;
        // with an old size kept here, the next Draw would undo the fit.
        CaptionHeight = CaptionLabel->Height();
        CaptionWidth = CaptionLabel->Width();
    }
    m_dirty = true;
}

void Node::SetCaptionOffsetTop(float offset)
{
    m_captionOffsetTop = offset;
    m_dirty = true;
}

void Node::SetCaptionOffsetLeft(float offset)
{
    m_captionOffsetLeft = offset;
    m_dirty = true;
}

void Node::SetSelected(bool selected)
{
    if (Image)
        Image->SetBorderStyle(selected ? 1 : 0);
    m_selected = selected;
}

// Moving a node in both directions through the setters draws it twice, the first time at the new
// top and the old left.
void Node::SetTop(float top)
{
    m_top = top;
    m_dirty = true;
    Draw();
}

void Node::SetLeft(float left)
{
    m_left = left;
    m_dirty = true;
    Draw();
}

// The side is not range-checked here: drawConnectors leaves a connector alone when its side is
// none of the four. The new default reaches nodes made later with this context, not existing ones.
void Node::SetInputPosition(qint16 position)
{
    m_inputPosition = position;
    m_context->DefaultInputPosition = position;
    Draw();
    m_dirty = true;
}

void Node::SetOutputPosition(qint16 position)
{
    m_outputPosition = position;
    m_context->DefaultOutputPosition = position;
    Draw();
    m_dirty = true;
}

void Node::showPicture(CanvasImage *image, const PictureList *list, const QString &key)
{
    if (!image)
        return;
    // Only korvale::Error is caught, so that a picture that cannot be shown does not stop the
    // drawing steps after it; any other exception goes on to the caller.
    try {
        ShowPicture(*image, list, key);
    } catch (const korvale::Error &) {
        // The picture stays as it was.
    }
}

void Node::drawPicturePosition()
{
    if (!Image)
        return;
    Image->SetTop(m_top);
    Image->SetLeft(m_left);
}

void Node::drawCaption()
{
    if (!CaptionLabel)
        return;
    CanvasLabel &label = *CaptionLabel;
    // The label follows the node's fields, not the picture, so this step also works without an
    // Image. With the initial offset of -200, a node at top 1000 has its caption at 800.
    label.SetTop(m_top + m_captionOffsetTop);
    label.SetLeft(m_left + m_captionOffsetLeft);
    label.SetWidth(CaptionWidth);
    label.SetHeight(CaptionHeight);
    // A label loaded without its size would be invisible: it takes the size of its text.
    if (label.Width() < 30)
        AutoSizeLabel(label, *m_context);
}

void Node::drawConnectors(bool overlapLeftOutput)
{
    const auto draw = [this](CanvasImage *c, bool input, qint16 side, bool overlap) {
        if (!c || !isSide(side))
            return;
        // The picture goes on before the placing, which reads the connector's width and height.
        showPicture(c, m_context->CurrentImageList, connectorKey(input, side));
        if (Image)
            placeConnector(*c, *Image, side, overlap);
    };
    draw(InConnector.get(), true, m_inputPosition, false);
    draw(OutConnector.get(), false, m_outputPosition, overlapLeftOutput);
}

void Node::drawArcs()
{
    // Visibility follows the arcs alone, not m_visible: a connector whose last arc has gone
    // disappears the next time this step runs.
    if (InConnector)
        InConnector->SetVisible(!InArcs.IsEmpty());
    for (const auto &entry : InArcs)
        entry.value->Draw();
    if (OutConnector)
        OutConnector->SetVisible(!OutArcs.IsEmpty());
    for (const auto &entry : OutArcs)
        entry.value->Draw();
}

void Node::showElements(bool visible)
{
    // Unlike the drawing steps, this one throws when an element is missing. The label is tested
    // after the picture has been switched, so the picture keeps its new state when the label is
    // the one missing.
    if (!Image)
        throw ObjectNotSetError();
    Image->SetVisible(visible);
    if (!CaptionLabel)
        throw ObjectNotSetError();
    CaptionLabel->SetVisible(visible);
    // Showing leaves hidden connectors hidden: the next Draw shows those that have arcs.
    for (CanvasImage *connector : {InConnector.get(), OutConnector.get()})
        if (connector && connector->Visible())
            connector->SetVisible(visible);
}

korvale::PropertyTable<Node>
Node::nodeSheet(std::vector<SheetRow> rows,
                std::function<void(Node &, const QString &, const QVariant &)> other)
{
    return {.Rows = std::move(rows),
            .Other = std::move(other),
            .Changed =
                [](Node &node) {
                    // Workflow is a QPointer and so reads null after the workflow is destroyed,
                    // too. The row's setter has already run by now, so the new value stays in the
                    // node even when this throws.
                    if (!node.Workflow)
                        throw ObjectNotSetError();
                    node.Workflow->SetDirty(true);
                },
            .ShowErrors = korvale::MsgBox::OKOnly,
            .ErrorTitle = LibraryTitle(),
            .RaiseItemErrors = true,
            .StopAtError = true};
}

std::vector<Node::SheetRow> Node::leadingRows(const QString &nameHelp,
                                              const QString &descriptionHelp)
{
    // The functions capture nothing and get the node as an argument, so the rows are not tied to
    // one node. Description has no Load: handing back a whole sheet edits it through Set, while
    // Name and Caption go straight into their fields.
    return {{.Name = QStringLiteral("Name"),
             .Help = nameHelp,
             .Get = [](Node &node) -> QVariant { return node.m_name; },
             .Set = [](Node &node, const QVariant &value) { node.SetName(ToText(value)); },
             .Load = [](Node &node, const QVariant &value) { node.m_name = ToText(value); }},
            {.Name = QStringLiteral("Caption"),
             .Help = QStringLiteral("Label used for charts and reports."),
             .Get = [](Node &node) -> QVariant { return node.m_caption; },
             .Set = [](Node &node, const QVariant &value) { node.SetCaption(ToText(value)); },
             .Load = [](Node &node, const QVariant &value) { node.m_caption = ToText(value); }},
            {.Name = QStringLiteral("Description"),
             .Type = korvale::PropertyType::LongText,
             .Help = descriptionHelp,
             .Get = [](Node &node) -> QVariant { return node.Description; },
             .Set = [](Node &node, const QVariant &value) { node.Description = ToText(value); }}};
}

std::vector<Node::SheetRow> Node::trailingRows()
{
    // A connector's side: set through the setter (which draws), loaded into the field.
    const auto side = [](const QString &name, const QString &help, qint16 Node::*field,
                         void (Node::*set)(qint16)) -> SheetRow {
        // The member pointers are captured by copy because the functions outlive this call.
        // Calling through a pointer to the virtual SetInputPosition still reaches a derived
        // class's override.
        return {
            .Name = name,
            .Type = korvale::PropertyType::Number,
            .Help = help,
            .Get = [field](Node &node) { return QVariant::fromValue(node.*field); },
            .Set = [set](Node &node, const QVariant &value) { (node.*set)(ToInteger(value)); },
            .Options = {{QStringLiteral("Left"), qint32(plxLeft)},
                        {QStringLiteral("Top"), qint32(plxTop)},
                        {QStringLiteral("Right"), qint32(plxRight)},
                        {QStringLiteral("Bottom"), qint32(plxBottom)}},
            .Load = [field](Node &node, const QVariant &value) { node.*field = ToInteger(value); }};
    };
    return {side(QStringLiteral("InputPosition"), QStringLiteral("Flowcharting input location."),
                 &Node::m_inputPosition, &Node::SetInputPosition),
            side(QStringLiteral("OutputPosition"), QStringLiteral("Flowcharting output location."),
                 &Node::m_outputPosition, &Node::SetOutputPosition),
            {.Name = QStringLiteral("Tag"),
             .Get = [](Node &node) -> QVariant { return node.Tag; },
             .Set = [](Node &node, const QVariant &value) { node.Tag = ToText(value); }}};
}

} // namespace plxr
