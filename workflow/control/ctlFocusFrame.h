#pragma once

#include "core/TypedInput.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace plxr {

class DiagramCanvas;
class DiagramElement;
class Plexaran;

// The in-place editor of the selection frame: a text box over the framed label. Enter takes
// the text (Shift+Enter starts a new line), Escape drops it; so does framing another element,
// while moving the focus to another part of the diagram takes it. A menu or another window
// taking the focus for a moment leaves the edit open with its text, which a close takes
// (TakeTyped).
class FrameTextBox final : public QPlainTextEdit, public korvale::TypedInput
{
    Q_OBJECT
    Q_INTERFACES(korvale::TypedInput)
public:
    explicit FrameTextBox(QWidget *parent);

    // Takes the text into the label, as Enter does, but leaves the editor open with it: the
    // close that takes it may be refused, and the person goes on typing.
    bool TakeTyped() override;

signals:
    void Accepted();
    void Dropped();
    // The text is taken; the editor stays open.
    void Taken();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// The selection frame of the diagram (ctlFocusFrame): drawn around one element of the canvas.
// Around a caption or note label it shows eight resize handles, resizes the label as a handle
// is dragged (raising Resized when the handle is let go) and edits the label's text in place;
// around any other element, a thin border inside its edge. Escape lets go of the framed
// element; Delete clears a framed label's text and deletes the node of a framed node picture.
// Positions are twips on the canvas; the frame lies over the canvas and takes the mouse only on its
// handles and border.
class ctlFocusFrame final : public QWidget
{
    Q_OBJECT
public:
    ctlFocusFrame(Plexaran &diagram, DiagramCanvas &canvas);

    // The framed element; null when none.
    DiagramElement *SelectedControl() const { return m_selected; }
    // Frames the element (fitting the frame around it and showing it), or frames nothing and
    // hides; either way the editor closes without taking its text, unless the element is the
    // one being edited, whose frame is only fitted again.
    void SetSelectedControl(DiagramElement *control);
    // Answers 0: nothing reads or sets it.
    int HandleIdx() const { return 0; }

    // The margins between the frame's edge and the framed element (the handles' size), and
    // the framed element's size; setting one lays the frame out again.
    int InnerLeft() const { return m_innerLeft; }
    void SetInnerLeft(int innerLeft);
    int InnerTop() const { return m_innerTop; }
    void SetInnerTop(int innerTop);
    int InnerWidth() const { return m_innerWidth; }
    void SetInnerWidth(int innerWidth);
    int InnerHeight() const { return m_innerHeight; }
    void SetInnerHeight(int innerHeight);

    // The frame's place on the canvas, twips.
    QRectF Frame() const { return m_frame; }
    // Whether the handles show (a label is framed) or the inside border does (anything else).
    bool HandlesShown() const { return m_labelFramed; }
    bool InsideBorderShown() const { return m_selected && !m_labelFramed; }
    // The editor; shown while editing.
    FrameTextBox *TextBox() const { return m_textBox; }

    // Fits the frame around the framed element again (after it moved or changed its size).
    void FrameControl();
    // Opens the editor on a framed label with its text; on anything else keeps it closed.
    void Edit();

signals:
    // A handle was let go: the framed element's height and width now, twips.
    void Resized(float height, float width);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void layOut();
    void place();
    // A handle's rectangle in the widget, pixels.
    QRectF handleArea(int handle) const;
    QRectF innerArea() const;
    int handleAt(const QPointF &pixel) const;
    void acceptEdit();
    // Gives the framed label the editor's text; the editor stays open.
    void takeEdit();
    void closeEditor();

    Plexaran &m_diagram;
    DiagramCanvas &m_canvas;
    DiagramElement *m_selected = nullptr;
    bool m_labelFramed = false;
    int m_innerLeft = 90;
    int m_innerTop = 90;
    int m_innerWidth = 0;
    int m_innerHeight = 0;
    QRectF m_frame;
    // The frame's top left corner in the widget, pixels.
    QPointF m_origin;
    int m_dragged = -1;
    // Where in its handle the drag took hold, pixels: the handle's edge keeps that distance
    // from the pointer.
    QPointF m_grip;
    FrameTextBox *m_textBox;
};

} // namespace plxr
