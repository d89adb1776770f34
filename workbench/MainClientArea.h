#pragma once

#include "workbench/LazyPlexaran.h"
#include "workbench/MainLayout.h"

#include <QWidget>
#include <vector>

class QFrame;
class QTabBar;
class QTreeWidget;

namespace korvale {

class Chart;
class ChartWidget;
class CommandActions;
class MainToolbar;
class PropertyGrid;
class SplitterBar;
class ctlHScroll;

// The main window's client area and its controls, each at the place Geometry gives it in
// twips; the toolbar docked along the left edge. It places nothing by itself: the window's
// layout moves Geometry and Apply puts the controls there.
class MainClientArea : public QWidget
{
    Q_OBJECT
public:
    MainClientArea(Chart &chart, CommandActions &actions, QWidget *parent = nullptr);

    MainToolbar *ToolbarMain;
    // The chart page: the panes, placed between the dividers.
    ChartWidget *ChartPage;
    // The strategy page's diagram, over the panes and the scroll bar, made on first use.
    LazyPlexaran Plexaran;
    ctlHScroll *HScroll;
    QTabBar *TabStrip;
    SplitterBar *VDivider;
    SplitterBar *HRDivider;
    QTreeWidget *TreeView;
    PropertyGrid *ctlProperties;
    QFrame *Hcrosshair;
    QFrame *Vcrosshair;

    MainGeometry Geometry;

    // The bar above indicator pane i (0: between the price and the volume pane).
    SplitterBar *HDivider(int index) const;
    int HDividerCount() const { return int(m_hDividers.size()); }
    // The panes' widgets in order: price, volume, indicator 1 to n.
    std::vector<QWidget *> Panes() const;

    // The docked toolbar's width in twips, 0 while it is hidden.
    float ToolbarWidth() const;
    // The client area's size in twips.
    QSizeF ClientSize() const;
    // Puts every control where Geometry has it, loading or unloading dividers to match.
    void Apply();

signals:
    // The client area has a new size: the window lays it out.
    void Resized();
    // A divider was loaded for a new pane.
    void DividerLoaded(korvale::SplitterBar *divider);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void matchDividers();

    Chart &m_chart;
    std::vector<SplitterBar *> m_hDividers;
};

} // namespace korvale
