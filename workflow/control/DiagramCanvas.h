#pragma once

#include "workflow/control/DiagramElement.h"
#include "workflow/control/DiagramElements.h"

#include <QWidget>
#include <memory>

namespace plxr {

enum class MouseAction
{
    Press,
    Move,
    Release,
    DoubleClick
};

// The canvas of the diagram control (its ChartArea, ctlChartArea): the element arrays that the
// net's objects are shown with, painted in their z-order over the background colour. Elements
// stand in twips on the canvas; the scale origin (ScaleLeft, ScaleTop), which the scroll bars
// move, is the canvas point at the top left corner. Painting is one pass over the elements with
// QPainter, antialiased, with edges on the device's pixel grid.
class DiagramCanvas final : public QWidget
{
    Q_OBJECT
public:
    explicit DiagramCanvas(QWidget *parent = nullptr);
    ~DiagramCanvas() override;

    // The arrays: node pictures and connectors, captions and notes, token counts, arc
    // segments, bend-point handles, roles expanders and roles trees. Element 0 of each is its
    // template.
    ElementArray ctlImage{QStringLiteral("ctlImage")};
    ElementArray ctlLabel{QStringLiteral("ctlLabel")};
    ElementArray lblCount{QStringLiteral("lblCount")};
    ElementArray ctlLine{QStringLiteral("ctlLine")};
    ElementArray ctlHandle{QStringLiteral("ctlHandle")};
    ElementArray imgRoles{QStringLiteral("imgRoles")};
    ElementArray tvwContents{QStringLiteral("tvwContents")};

    // The templates that set the look of new node pictures and labels.
    ImageElement &ImageTemplate() const { return *m_imageTemplate; }
    LabelElement &LabelTemplate() const { return *m_labelTemplate; }

    // New elements, each at the index one above the highest of its array, with its template's
    // look, hidden; a handle is shown.
    std::unique_ptr<ImageElement> NewImageControl();
    std::unique_ptr<LabelElement> NewLabelControl();
    std::unique_ptr<LabelElement> NewCountControl();
    std::unique_ptr<LineElement> NewLineControl();
    std::unique_ptr<ImageElement> NewHandleControl();
    std::unique_ptr<ImageElement> NewRolesImage();
    std::unique_ptr<TreeElement> NewTreeControl();

    float ScaleLeft() const { return m_scaleLeft; }
    void SetScaleLeft(float scaleLeft);
    float ScaleTop() const { return m_scaleTop; }
    void SetScaleTop(float scaleTop);
    // The background, 0x00BBGGRR.
    qint32 BackColor() const { return m_backColor; }
    void SetBackColor(qint32 color);
    CanvasMapping Mapping() const;

    // Called by an element whose look changed: the canvas paints again.
    void ElementChanged(const DiagramElement &element);

    // The rubber band (MultiSelect): a dotted rectangle over every element while shown.
    QRectF MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(const QRectF &band);
    bool MultiSelectVisible() const { return m_multiSelectVisible; }
    void SetMultiSelectVisible(bool visible);

    // The element that takes the mouse at a canvas point: the topmost shown node picture,
    // connector, label, bend-point handle or roles expander; null over the empty canvas (and
    // over arc segments, which the diagram hit-tests itself).
    DiagramElement *ElementAt(const QPointF &twips) const;

signals:
    // The element leaves the canvas: whoever holds it must let go.
    void ElementRemoved(plxr::DiagramElement *element);
    // The scale origin moved.
    void ScaleChanged();

    // The mouse on the empty canvas (X, Y canvas twips) or on an element (X, Y twips from the
    // element's top left corner). Button of a press or release is the button concerned (1
    // left, 2 right, 4 middle), of a move the sum of those held; Shift the sum of 1 Shift, 2
    // Ctrl, 4 Alt. An element pressed keeps the mouse until every button is let go. A roles
    // tree reports its presses only (the menu key on it as a right press).
    void CanvasMouse(plxr::MouseAction action, int Button, int Shift, float X, float Y);
    void ElementMouse(plxr::MouseAction action, plxr::DiagramElement *element, int Button,
                      int Shift, float X, float Y);
    // A key pressed on the canvas: the key code of the platform (46 Delete, 27 Esc, 37 to 40
    // the arrows) and the shift keys.
    void KeyDown(int KeyCode, int Shift);
    // The menu key or Shift+F10 on the canvas: the keyboard's way to the popup.
    void MenuKey();
    // The canvas lost the keyboard focus.
    void FocusLost();
    // Something was dropped on the element (null: the empty canvas) at the canvas point.
    void Dropped(plxr::DiagramElement *element, int Button, int Shift, float X, float Y);
    // A node of a roles tree was clicked with the left button; its key.
    void NodeClick(plxr::DiagramElement *tree, const QString &NodeKey);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class DiagramElement;
    void enlist(DiagramElement &element);
    void withdraw(DiagramElement &element);
    void raise(DiagramElement &element);
    void scaleMoved();
    void mouse(MouseAction action, QMouseEvent *event);

    // Every element by its place in the z-order, the last on top.
    std::map<quint64, DiagramElement *> m_zOrder;
    quint64 m_nextZ = 1;
    float m_scaleLeft = 0;
    float m_scaleTop = 0;
    qint32 m_backColor = 0xFFFFFF;
    bool m_repaintAsked = false;
    QRectF m_multiSelect;
    bool m_multiSelectVisible = false;
    // The element that holds the mouse while a button is down.
    DiagramElement *m_captured = nullptr;

    std::unique_ptr<ImageElement> m_imageTemplate;
    std::unique_ptr<LabelElement> m_labelTemplate;
    std::unique_ptr<LabelElement> m_countTemplate;
    std::unique_ptr<LineElement> m_lineTemplate;
    std::unique_ptr<ImageElement> m_handleTemplate;
    std::unique_ptr<ImageElement> m_rolesTemplate;
    std::unique_ptr<TreeElement> m_treeTemplate;
};

} // namespace plxr
