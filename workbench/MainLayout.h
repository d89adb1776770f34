#pragma once

#include <QRectF>
#include <QSizeF>
#include <vector>

namespace korvale {

// Where the main window's controls lie, in twips of the window's client area (the area
// between the menu bar and the status bar; the toolbar is docked at its left edge). The
// layout moves them from where they are, as a resize handler moves a window's controls.
struct MainGeometry
{
    // The chart column: the panes and the bars between them, the scroll bar, the tab strip
    // and the strategy page's diagram over the panes.
    QRectF PriceChart;
    QRectF VolumeChart;
    std::vector<QRectF> IndicatorChart; // [i - 1] is IndicatorChart(i)
    std::vector<QRectF> HDivider;       // [i] is HDivider(i): HDivider(0) and one per pane
    QRectF HScroll;
    QRectF TabStrip;
    QRectF Plexaran;
    // The crosshair frames over the panes: the layout sizes them, the chart moves them.
    QRectF Hcrosshair;
    QRectF Vcrosshair;
    // The splitter between the chart column and the explorer column, and the one between
    // the explorer tree and the property grid.
    QRectF VDivider;
    QRectF HRDivider;
    QRectF TreeView;
    QRectF ctlProperties;
    // The window's outer width at the last completed layout; 0 before the first.
    float RememberedWidth = 0;
};

// The window as the layout sees it: its outer size in twips (the client area plus the
// allowances for its frame, caption and menu bar), the docked bars and the drawing switches.
struct MainLayoutInput
{
    float Width = 0;
    float Height = 0;
    float StatusBarHeight = 0;
    // The toolbar's width; 0 while it is hidden.
    float ToolbarWidth = 0;
    bool ThemeClassic = false;
    bool Minimized = false;
    bool RedrawOn = true;
    bool TimeRedraw = true;
};

// The allowances the layout subtracts from the outer size.
namespace MainFrame {
constexpr float WidthAllowance = 128;
constexpr float HeightAllowance = 690;
// Further allowances while visual styles are on (ThemeClassic false).
constexpr float ThemeHeightExtra = 128;
constexpr float ThemeWidthExtra = 32;
constexpr float BarThickness = 30;
// The outer size the layout measures for a client area and a status bar that high.
QSizeF OuterSize(const QSizeF &client, float statusBarHeight, bool themeClassic);
} // namespace MainFrame

// The window's client area as designed, and its controls placed in it with the toolbar
// `toolbarWidth` wide: where the first layout starts from when no window-state file moves
// the splitters.
QSizeF DesignClientSize();
MainGeometry DesignGeometry(float toolbarWidth);

// How far a layout went.
enum class LayoutEnd
{
    Skipped,   // drawing off or minimised: nothing was touched
    TooNarrow, // the explorer column would pass the toolbar
    TooLow,    // the panes would total less than 180 twips
    Done
};

struct LayoutOutcome
{
    // The deferred redraw is on: the panes and the explorer are hidden until it fires.
    bool DisableControls = false;
    LayoutEnd End = LayoutEnd::Skipped;
};

// The main window's resize layout. A layout that ends early leaves the controls where they
// were from that step on (and keeps the remembered width); a control that would get a
// negative width or height keeps that measure. When it is Done, the caller lets pending
// events through (drawing on), arms the deferred redraw or redraws at once (TimeRedraw),
// and refreshes the toolbar.
LayoutOutcome FormResize(MainGeometry &g, const MainLayoutInput &in);

// Places the panes between the bars where they lie now (after a bar was dragged): the price
// pane above HDivider(0), each other pane below its bar, the last down to 6 twips above the
// scroll bar.
void PlaceChartPanes(MainGeometry &g);

// Gives every indicator pane, with the bar above it, the same share of the height between
// HDivider(1) and the scroll bar; the caller lays the window out afterwards.
void DistributeDividers(MainGeometry &g);

// The splitters once released. The horizontal one sizes the tree and the grid to its new
// place (the grid down to the status bar at `clientBottom`); the vertical one moves the
// horizontal splitter into the explorer column of a window `outerWidth` wide (the caller
// then lays the window out and redraws).
void ReleaseHRDivider(MainGeometry &g, float clientBottom);
void ReleaseVDivider(MainGeometry &g, float outerWidth);

// The first activation's check on a single screen: a window more than 500 twips beyond the
// screen's right or bottom edge is pulled back (to the edge, or to 0 when it is larger than
// the screen), and one more than 500 twips before its left or top edge comes to that edge.
// With other than one monitor it stays where it is.
QRectF KeepOnScreen(const QRectF &window, const QSizeF &screen, int monitors);

} // namespace korvale
