#pragma once

#include "workflow/control/DiagramElement.h"
#include "workflow/control/DiagramElements.h"

#include <QWidget>
#include <memory>

namespace plxr {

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

signals:
    // The element leaves the canvas: whoever holds it must let go.
    void ElementRemoved(plxr::DiagramElement *element);
    // The scale origin moved.
    void ScaleChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class DiagramElement;
    void enlist(DiagramElement &element);
    void withdraw(DiagramElement &element);
    void raise(DiagramElement &element);
    void scaleMoved();

    // Every element by its place in the z-order, the last on top.
    std::map<quint64, DiagramElement *> m_zOrder;
    quint64 m_nextZ = 1;
    float m_scaleLeft = 0;
    float m_scaleTop = 0;
    qint32 m_backColor = 0xFFFFFF;
    bool m_repaintAsked = false;

    std::unique_ptr<ImageElement> m_imageTemplate;
    std::unique_ptr<LabelElement> m_labelTemplate;
    std::unique_ptr<LabelElement> m_countTemplate;
    std::unique_ptr<LineElement> m_lineTemplate;
    std::unique_ptr<ImageElement> m_handleTemplate;
    std::unique_ptr<ImageElement> m_rolesTemplate;
    std::unique_ptr<TreeElement> m_treeTemplate;
};

} // namespace plxr
