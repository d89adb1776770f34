#pragma once

#include <QObject>
#include <QPointF>
#include <memory>

namespace plxr {

class DiagramCanvas;
class Object;
class Plexaran;

// The mouse on the canvas while the control is not in design mode: presses on node pictures
// and connectors, double clicks on a place's picture or caption, right presses on the empty
// canvas, and the hand pointer over what a click would act on. They go to the control's test
// members (Plexaran::TestNodePress and the others); everything else, and every event in
// design mode, goes on to the canvas.
class PlexaranTestMouse final : public QObject
{
    Q_OBJECT
public:
    // Follows the canvas' mouse events as long as the control lives.
    PlexaranTestMouse(Plexaran &control, DiagramCanvas &canvas);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The place or transition whose picture or connector lies under the canvas point (in
    // twips), the topmost one; null over anything else.
    std::shared_ptr<Object> NodeAt(const QPointF &point) const;
    // The place or transition whose caption lies under the canvas point; null elsewhere.
    std::shared_ptr<Object> CaptionAt(const QPointF &point) const;

private:
    std::shared_ptr<Object> nodeIn(const QString &array, const QPointF &point) const;
    bool press(const QPointF &point, Qt::MouseButton button, const QPoint &globalPos);
    bool doubleClick(const QPointF &point);
    void hover(const QPointF &point);

    Plexaran &m_control;
    DiagramCanvas &m_canvas;
};

} // namespace plxr
