/*
 * Draws the frame around the selected canvas element, lets a label be resized by its handles and
 * hosts the text editor. FrameControl takes the frame and inner size in twips from the element's
 * bounds, and layOut turns them into the widget's place, the editor's place and the mask. The
 * editor only sends signals; acceptEdit, takeEdit and closeEditor answer them and pass text to the
 * diagram. A drag lives in m_dragged and m_grip from press to release.
 */
#include "workflow/control/ctlFocusFrame.h"

#include "workflow/control/DiagramCanvas.h"
#include "workflow/control/FocusFrameGeometry.h"
#include "workflow/control/Plexaran.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTextDocument>

namespace plxr {

namespace {

constexpr qreal TwipsPerPixel = CanvasMapping::TwipsPerPixel;

// Handles 0 to 3 have the diagonal cursors and 4 to 7 the straight ones, so this order has to
// agree with FocusFrameGeometry::HandlePositions. The index is not checked and must lie in 0 to 7.
Qt::CursorShape handleCursor(int handle)
{
    static constexpr Qt::CursorShape shapes[8] = {
        Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
        Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeVerCursor,   Qt::SizeHorCursor};
    return shapes[handle];
}

bool isLabel(const DiagramElement &element)
{
    return element.ArrayName() == QLatin1String("ctlLabel");
}

} // namespace

FrameTextBox::FrameTextBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
    hide();
}

void FrameTextBox::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // With Shift held, the key falls through to the base class, which breaks the line.
    if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
        emit Accepted();
        return;
    }
    // Returning here keeps Escape from travelling on to the frame, whose own handler would let go
    // of the element too.
    if (event->key() == Qt::Key_Escape) {
        emit Dropped();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool FrameTextBox::TakeTyped()
{
    // isHidden() is true only for an editor that was itself hidden, so an open edit still counts
    // while its window is not showing. The answer is true with or without an edit.
    if (!isHidden())
        emit Taken();
    return true;
}

void FrameTextBox::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A menu or another window taking the focus is no leaving: the edit stays open, and the
    // focus comes back to it with its window. A part of this window took it: the text is taken.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit Accepted();
}

ctlFocusFrame::ctlFocusFrame(Plexaran &diagram, DiagramCanvas &canvas)
    : QWidget(&canvas), m_diagram(diagram), m_canvas(canvas), m_textBox(new FrameTextBox(this))
{
    setObjectName(QStringLiteral("ctlFocusFrame"));
    // The frame needs the focus to receive Escape and Delete.
    setFocusPolicy(Qt::ClickFocus);
    // Lets the cursor change over a handle before any button is pressed.
    setMouseTracking(true);
    connect(m_textBox, &FrameTextBox::Accepted, this, &ctlFocusFrame::acceptEdit);
    connect(m_textBox, &FrameTextBox::Dropped, this, &ctlFocusFrame::closeEditor);
    connect(m_textBox, &FrameTextBox::Taken, this, &ctlFocusFrame::takeEdit);
    connect(&canvas, &DiagramCanvas::ScaleChanged, this, &ctlFocusFrame::place);
    hide();
}

void ctlFocusFrame::SetSelectedControl(DiagramElement *control)
{
    // Framing the label being edited again (the release that ends a double click on it)
    // only fits the frame: the editor stays open.
    if (control && control == m_selected && !m_textBox->isHidden()) {
        FrameControl();
        return;
    }
    // The editor closes first: an edit is not taken when the frame moves on.
    closeEditor();
    hide();
    m_selected = control;
    if (!m_selected) {
        // Without this, a frame with no element would still answer that its handles are shown.
        m_labelFramed = false;
        return;
    }
    FrameControl();
    show();
    raise();
}

void ctlFocusFrame::SetInnerLeft(int innerLeft)
{
    m_innerLeft = innerLeft;
    layOut();
}

void ctlFocusFrame::SetInnerTop(int innerTop)
{
    m_innerTop = innerTop;
    layOut();
}

void ctlFocusFrame::SetInnerWidth(int innerWidth)
{
    // Holds until the next FrameControl, which works the inner size out from the element again.
    m_innerWidth = innerWidth;
    layOut();
}

void ctlFocusFrame::SetInnerHeight(int innerHeight)
{
    m_innerHeight = innerHeight;
    layOut();
}

void ctlFocusFrame::FrameControl()
{
    if (!m_selected)
        return;
    const QRectF control = m_selected->Bounds();
    m_frame = FocusFrameGeometry::FrameAround(control, m_innerLeft, m_innerTop);
    // A frame 1080 twips wide with margins of 90 gives 1080 - 180 = 900; a fraction of a twip is
    // cut off.
    m_innerWidth = int(m_frame.width()) - 2 * m_innerLeft;
    m_innerHeight = int(m_frame.height()) - 2 * m_innerTop;
    // Must be set before layOut, which chooses between the handles and the border by it.
    m_labelFramed = isLabel(*m_selected);
    layOut();
}

void ctlFocusFrame::Edit()
{
    if (!m_selected)
        return;
    const std::optional<QString> text =
        isLabel(*m_selected) ? m_diagram.labelText(*m_selected) : std::nullopt;
    // No text comes back for an element that is no label, and the diagram may also give none for a
    // label.
    if (!text) {
        closeEditor();
        return;
    }
    m_textBox->setPlainText(*text);
    if (const auto *label = dynamic_cast<const CanvasLabel *>(m_selected))
        m_textBox->setFont(label->Font());
    // Shown before layOut, because a hidden editor is left out of the mask and would stay
    // invisible.
    m_textBox->show();
    layOut();
    m_textBox->setFocus(Qt::OtherFocusReason);
    m_textBox->selectAll();
}

void ctlFocusFrame::acceptEdit()
{
    if (m_selected && m_textBox->isVisible()) {
        // Text and label are read before the editor closes. The diagram is told last, so an
        // Accepted arriving meanwhile finds the editor closed and does not hand the text over
        // twice.
        const QString text = m_textBox->toPlainText();
        DiagramElement &label = *m_selected;
        closeEditor();
        m_diagram.acceptLabelText(label, text);
        return;
    }
    closeEditor();
}

void ctlFocusFrame::takeEdit()
{
    if (m_selected && !m_textBox->isHidden())
        m_diagram.acceptLabelText(*m_selected, m_textBox->toPlainText());
}

void ctlFocusFrame::closeEditor()
{
    if (m_textBox->isHidden())
        return;
    // Hiding the editor moves the focus away from it: that is no taking of its text.
    const QSignalBlocker quiet(m_textBox);
    m_textBox->hide();
    // Takes the editor's rectangle out of the mask again.
    layOut();
}

void ctlFocusFrame::layOut()
{
    // Comes first: it sets m_origin, from which innerArea and handleArea are measured.
    place();
    m_textBox->setGeometry(innerArea().toAlignedRect());
    QRegion shape;
    if (m_labelFramed) {
        for (int i = 0; i < 8; ++i)
            shape += handleArea(i).toAlignedRect();
    } else if (m_selected) {
        const QRectF inner = innerArea();
        // Leaves a ring two pixels wide. What lies outside the mask is neither drawn nor hit, so
        // presses inside the ring reach the canvas.
        shape = QRegion(inner.toAlignedRect()) - QRegion(inner.adjusted(2, 2, -2, -2).toRect());
    }
    if (!m_textBox->isHidden())
        shape += m_textBox->geometry();
    // A single pixel stands in when there is nothing to show, so the mask is never empty.
    setMask(shape.isEmpty() ? QRegion(0, 0, 1, 1) : shape);
    update();
}

void ctlFocusFrame::place()
{
    const QRectF pixels = m_canvas.Mapping().ToPixel(m_frame);
    // A widget sits on whole pixels, so the area is rounded outward and m_origin keeps the
    // remainder: a left edge at 10.4 puts the widget at 10 and m_origin at 0.4.
    const QRect area = pixels.toAlignedRect().adjusted(0, 0, 1, 1);
    m_origin = pixels.topLeft() - QPointF(area.topLeft());
    setGeometry(area);
}

QRectF ctlFocusFrame::handleArea(int handle) const
{
    const auto at =
        FocusFrameGeometry::HandlePositions(m_innerLeft, m_innerTop, m_innerWidth, m_innerHeight);
    // A handle is as large as the margins, so changing a margin resizes the handles as well.
    return {m_origin + at[std::size_t(handle)] / TwipsPerPixel,
            QSizeF(m_innerLeft, m_innerTop) / TwipsPerPixel};
}

QRectF ctlFocusFrame::innerArea() const
{
    return {m_origin + QPointF(m_innerLeft, m_innerTop) / TwipsPerPixel,
            QSizeF(m_innerWidth, m_innerHeight) / TwipsPerPixel};
}

int ctlFocusFrame::handleAt(const QPointF &pixel) const
{
    if (!m_labelFramed)
        return -1;
    // Each handle is half a pixel larger on every side for the pointer than as drawn; where two
    // overlap, the lower number wins.
    for (int i = 0; i < 8; ++i)
        if (handleArea(i).adjusted(-0.5, -0.5, 0.5, 0.5).contains(pixel))
            return i;
    return -1;
}

void ctlFocusFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    // One device pixel: at a ratio of 2 the line is 0.5 wide.
    const qreal line = 1 / ratio;
    const CanvasMapping grid{0, 0, ratio};
    if (m_labelFramed) {
        for (int i = 0; i < 8; ++i) {
            const QRectF handle = grid.Snap(handleArea(i));
            painter.fillRect(handle, QColor(0x1E, 0x3C, 0x78));
            // The lighter fill is one line smaller on each side, which leaves the dark one as an
            // outline.
            painter.fillRect(handle.adjusted(line, line, -line, -line), QColor(0x5A, 0x8C, 0xDC));
        }
    } else if (m_selected) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x1E, 0x3C, 0x78), line, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        const QRectF inner = grid.Snap(innerArea());
        // A pen is centred on its path, so moving in by half a line keeps the whole stroke inside
        // the rectangle.
        painter.drawRect(inner.adjusted(line / 2, line / 2, -line / 2, -line / 2));
    }
}

void ctlFocusFrame::mousePressEvent(QMouseEvent *event)
{
    // Any button but the left gives -1, so a right press on a handle goes to the canvas too.
    m_dragged = event->button() == Qt::LeftButton ? handleAt(event->position()) : -1;
    if (m_dragged >= 0)
        m_grip = event->position() - handleArea(m_dragged).topLeft();
    else
        // The canvas under the border takes the press: the framed element is pressed.
        QWidget::mousePressEvent(event);
}

void ctlFocusFrame::mouseMoveEvent(QMouseEvent *event)
{
    // During a drag the cursor stays that of the dragged handle, even if the pointer runs ahead of
    // it.
    const int over = m_dragged >= 0 ? m_dragged : handleAt(event->position());
    setCursor(over >= 0 ? handleCursor(over) : Qt::ArrowCursor);
    if (m_dragged < 0 || !(event->buttons() & Qt::LeftButton) || !m_selected)
        return;
    auto *box = dynamic_cast<CanvasBox *>(m_selected);
    if (!box)
        return;
    // Measured from where the handle is now, not from where the drag began. Held 2 pixels in, with
    // the pointer now 5 pixels from the handle's corner, it has 3 pixels to go, turned into twips.
    const QPointF offset =
        (event->position() - handleArea(m_dragged).topLeft() - m_grip) * TwipsPerPixel;
    const auto step = FocusFrameGeometry::DragStep(m_dragged, m_selected->Bounds(),
                                                   float(offset.x()), float(offset.y()));
    // A step that is not granted changes nothing; the next move measures the whole remaining
    // distance again.
    if (!step)
        return;
    box->SetLeft(float(step->left()));
    box->SetTop(float(step->top()));
    box->SetWidth(float(step->width()));
    box->SetHeight(float(step->height()));
    // Moves the handles along with the label, which the next move's offset depends on.
    FrameControl();
}

void ctlFocusFrame::mouseReleaseEvent(QMouseEvent *event)
{
    const bool dragged = m_dragged >= 0;
    // Cleared before Resized is sent, so the drag is over for whoever listens. A handle pressed
    // and let go without moving sends Resized too.
    m_dragged = -1;
    if (dragged && m_selected) {
        const QRectF control = m_selected->Bounds();
        emit Resized(float(control.height()), float(control.width()));
    }
    QWidget::mouseReleaseEvent(event);
}

void ctlFocusFrame::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        SetSelectedControl(nullptr);
    } else if (event->key() == Qt::Key_Delete && m_selected) {
        m_diagram.deleteFramed(*m_selected);
    } else {
        QWidget::keyPressEvent(event);
    }
}

void ctlFocusFrame::focusOutEvent(QFocusEvent *event)
{
    // Edit moves the focus from the frame to the editor; closing then would end the edit as it
    // opens.
    if (QApplication::focusWidget() != m_textBox)
        closeEditor();
    QWidget::focusOutEvent(event);
}

} // namespace plxr
