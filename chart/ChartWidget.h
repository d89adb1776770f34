#pragma once

#include "core/HScrollGeometry.h"

#include <QWidget>
#include <vector>

class QVBoxLayout;

namespace korvale {

class Canvas;
class CanvasWidget;
class Chart;

// The chart page's panes on screen: the price pane, the volume pane and the indicator panes
// of a Chart, stacked top to bottom, each a CanvasWidget over the chart's canvas. A click on
// a pane makes it the chart's current pane. Panes the chart loads later are added below. By
// itself the page shares its height among the panes; a host that places them (the main
// window, between its dividers) takes that over with PlacePanes.
class ChartWidget : public QWidget
{
    Q_OBJECT
public:
    // Pixels between two panes: the 30-twip divider at 96 dpi.
    static constexpr int DividerPixels = 2;

    explicit ChartWidget(Chart &chart, QWidget *parent = nullptr);
    ~ChartWidget() override;

    Chart &chart() const { return m_chart; }
    // The widget that shows a pane of the chart; nullptr for another canvas.
    CanvasWidget *PaneWidget(const Canvas *pane) const;
    // The pane widgets in the chart's order: price, volume, indicator 1 to n.
    const std::vector<CanvasWidget *> &PaneWidgets() const { return m_panes; }
    // Places the panes, in the chart's order, at these rectangles of the page; the page no
    // longer places them itself.
    void PlacePanes(const QList<QRect> &panes);
    // Panes take the mouse and the keyboard, or (in crosshair mode) leave them to the window.
    void SetPanesEnabled(bool enabled);

protected:
    // The wheel over a pane scrolls the shown periods as over the scroll bar; with Ctrl it
    // zooms.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addPane(Canvas *pane, int stretch);
    void removePane(const Canvas *pane);
    void wheel(QWheelEvent *event);
    // A Shift-drag of the selected series from an indicator pane, with the platform's drag
    // and drop; returns when it was dropped or given up.
    void startSeriesDrag(CanvasWidget *widget, Canvas &pane);
    // A drag over a pane or a drop on it: taken only from inside the program and only where
    // the chart accepts drops.
    bool dragEvent(CanvasWidget *widget, QEvent *event);

    Chart &m_chart;
    QVBoxLayout *m_layout;
    std::vector<CanvasWidget *> m_panes;
    HScrollWheel m_wheel;
};

} // namespace korvale
