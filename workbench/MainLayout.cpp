#include "workbench/MainLayout.h"

#include "platform/Check.h"

namespace korvale {

namespace {

using namespace MainFrame;

// Panes whose total height would be lower than this are not laid out.
constexpr float MinimumPaneStack = 180;
// Left between the last indicator pane and the scroll bar.
constexpr float GapAboveScroll = 6;
// The horizontal splitter may lie no lower than this share of the window's height.
constexpr float SplitterLimit = 0.75f;
// The right and bottom edges may pass the screen by this much before the window is moved.
constexpr float OffScreenAllowance = 500;

// The design: a client area of 1200 x 720 pixels, the explorer column 260 pixels wide.
constexpr float DesignWidth = 18000;
constexpr float DesignHeight = 10800;
constexpr float DesignExplorerWidth = 3900;
constexpr float DesignSplitterWidth = 60;
constexpr float DesignTreeHeight = 5400;
constexpr float DesignTabStripHeight = 375;
constexpr float DesignScrollHeight = 271;
constexpr float DesignPriceHeight = 5700;
constexpr float DesignVolumeHeight = 1920;
constexpr float CrosshairThickness = 15;

// A control takes each measure it is given, except a negative width or height, which the
// control refuses: it keeps that one and the rest of the layout goes on.
void place(QRectF &control, float left, float top, float width, float height)
{
    control.moveLeft(left);
    control.moveTop(top);
    if (width >= 0)
        control.setWidth(width);
    if (height >= 0)
        control.setHeight(height);
}

float right(const QRectF &control)
{
    return float(control.left() + control.width());
}

float bottom(const QRectF &control)
{
    return float(control.top() + control.height());
}

// Scales the pane bars to the new height of the pane area: the first bar's top and each gap
// between two bars (less the bar) by `ratio`; the bars keep their thickness.
void scaleDividers(MainGeometry &g, float ratio, float left, float width)
{
    float previousOldTop = 0;
    float previousNewTop = 0;
    for (std::size_t i = 0; i < g.HDivider.size(); ++i) {
        QRectF &bar = g.HDivider[i];
        const float oldTop = float(bar.top());
        const float newTop = i == 0 ? oldTop * ratio
                                    : previousNewTop + BarThickness +
                                          (oldTop - previousOldTop - BarThickness) * ratio;
        place(bar, left, newTop, width, BarThickness);
        previousOldTop = oldTop;
        previousNewTop = newTop;
    }
}

void placePanes(MainGeometry &g, float tb, float cw)
{
    place(g.PriceChart, tb, 0, cw, float(g.HDivider[0].top()));
    const float volumeTop = bottom(g.HDivider[0]);
    place(g.VolumeChart, tb, volumeTop, cw, float(g.HDivider[1].top()) - volumeTop);
    place(g.Plexaran, tb, 0, cw, bottom(g.HScroll));
    const std::size_t panes = g.IndicatorChart.size();
    for (std::size_t i = 1; i <= panes; ++i) {
        const QRectF &above = g.HDivider[i];
        const float top = bottom(above);
        const float height =
            i < panes ? float(g.HDivider[i + 1].top()) - top
                      : float(g.HScroll.top() - above.top()) - BarThickness - GapAboveScroll;
        place(g.IndicatorChart[i - 1], tb, top, cw, height);
    }
    place(g.Hcrosshair, float(g.PriceChart.left()), float(g.Hcrosshair.top()),
          float(g.PriceChart.width()), float(g.Hcrosshair.height()));
    place(g.Vcrosshair, float(g.Vcrosshair.left()), float(g.PriceChart.top()),
          float(g.Vcrosshair.width()), float(g.HScroll.top() - g.PriceChart.top()));
}

} // namespace

QSizeF MainFrame::OuterSize(const QSizeF &client, float statusBarHeight, bool themeClassic)
{
    const float widthExtra = themeClassic ? 0 : ThemeWidthExtra;
    const float heightExtra = themeClassic ? 0 : ThemeHeightExtra;
    return QSizeF(client.width() + WidthAllowance + widthExtra,
                  client.height() + statusBarHeight + HeightAllowance + heightExtra);
}

QSizeF DesignClientSize()
{
    return QSizeF(DesignWidth, DesignHeight);
}

MainGeometry DesignGeometry(float toolbarWidth)
{
    MainGeometry g;
    const float splitterLeft = DesignWidth - DesignExplorerWidth - DesignSplitterWidth;
    const float columnWidth = splitterLeft - toolbarWidth;
    const float explorerLeft = splitterLeft + DesignSplitterWidth;
    g.VDivider = QRectF(splitterLeft, 0, DesignSplitterWidth, DesignHeight);
    g.TreeView = QRectF(explorerLeft, 0, DesignExplorerWidth, DesignTreeHeight);
    // The splitter reaches under the window's border, as the layout makes it.
    g.HRDivider =
        QRectF(explorerLeft, DesignTreeHeight, DesignExplorerWidth + ThemeWidthExtra, BarThickness);
    const float gridTop = DesignTreeHeight + BarThickness;
    g.ctlProperties = QRectF(explorerLeft, gridTop, DesignExplorerWidth, DesignHeight - gridTop);

    const float tabTop = DesignHeight - DesignTabStripHeight;
    const float scrollTop = tabTop - DesignScrollHeight;
    g.TabStrip = QRectF(toolbarWidth, tabTop, columnWidth, DesignTabStripHeight);
    g.HScroll = QRectF(toolbarWidth, scrollTop, columnWidth, DesignScrollHeight);
    g.HDivider = {QRectF(toolbarWidth, DesignPriceHeight, columnWidth, BarThickness),
                  QRectF(toolbarWidth, DesignPriceHeight + BarThickness + DesignVolumeHeight,
                         columnWidth, BarThickness)};
    g.IndicatorChart.resize(1);
    g.Hcrosshair = QRectF(toolbarWidth, 0, columnWidth, CrosshairThickness);
    g.Vcrosshair = QRectF(toolbarWidth, 0, CrosshairThickness, scrollTop);
    placePanes(g, toolbarWidth, columnWidth);
    return g;
}

LayoutOutcome FormResize(MainGeometry &g, const MainLayoutInput &in)
{
    LayoutOutcome outcome;
    if (!in.RedrawOn || in.Minimized)
        return outcome;
    outcome.DisableControls = in.TimeRedraw;
    const float W = in.Width;
    const float H = in.Height;
    if (g.HRDivider.top() > SplitterLimit * H)
        g.HRDivider.moveTop(SplitterLimit * H);

    const float e = in.ThemeClassic ? 0 : ThemeHeightExtra;
    const float p = in.ThemeClassic ? 0 : ThemeWidthExtra;
    const float tb = in.ToolbarWidth;
    if (g.RememberedWidth == 0)
        g.RememberedWidth = W;

    // The splitter keeps its distance from the right edge.
    const float splitterLeft = float(g.VDivider.left()) - (g.RememberedWidth - W);
    if (tb + WidthAllowance > splitterLeft) {
        outcome.End = LayoutEnd::TooNarrow;
        return outcome;
    }
    g.VDivider.moveLeft(splitterLeft);
    const float cw = splitterLeft - tb;
    const float explorerLeft = right(g.VDivider);
    place(g.HRDivider, explorerLeft, float(g.HRDivider.top()), W - explorerLeft - WidthAllowance,
          BarThickness);

    // A bar above each indicator pane, and the two above the volume pane and below it.
    if (!KORVALE_CHECK(g.HDivider.size() >= 2 && g.HDivider.size() >= g.IndicatorChart.size() + 1))
        return outcome;
    const float SB = in.StatusBarHeight;
    const float TS = float(g.TabStrip.height());
    const float HS = float(g.HScroll.height());
    const float bars = BarThickness * float(g.HDivider.size());
    if (H - SB - HS - HeightAllowance - e - bars < MinimumPaneStack) {
        outcome.End = LayoutEnd::TooLow;
        return outcome;
    }
    // The scroll bar's top is still where the last layout put it. A pane area of no height
    // gives no ratio: the bars stay where they are.
    const float oldArea = float(g.HScroll.top()) - bars;
    if (oldArea > 0)
        scaleDividers(g, (H - SB - TS - HS - HeightAllowance - e - bars) / oldArea, tb, cw);

    const float clientBottom = H - SB - HeightAllowance - e;
    place(g.VDivider, splitterLeft, 0, float(g.VDivider.width()), clientBottom);
    place(g.TabStrip, tb, clientBottom - TS, cw, TS);
    place(g.HScroll, tb, clientBottom - TS - HS, cw, HS);
    placePanes(g, tb, cw);

    const float explorerWidth = W - explorerLeft - WidthAllowance - p;
    place(g.TreeView, explorerLeft, 0, explorerWidth, float(g.HRDivider.top()));
    const float gridTop = bottom(g.HRDivider);
    place(g.ctlProperties, explorerLeft, gridTop, explorerWidth, clientBottom - gridTop);
    g.RememberedWidth = W;
    outcome.End = LayoutEnd::Done;
    return outcome;
}

void PlaceChartPanes(MainGeometry &g)
{
    placePanes(g, float(g.PriceChart.left()), float(g.PriceChart.width()));
}

void DistributeDividers(MainGeometry &g)
{
    const std::size_t upper = g.HDivider.size() - 1;
    if (!KORVALE_CHECK(upper >= 1))
        return;
    float top = float(g.HDivider[1].top());
    const float step = (float(g.HScroll.top()) - top) / float(upper);
    for (std::size_t i = 2; i <= upper; ++i) {
        top += step;
        g.HDivider[i].moveTop(top);
    }
}

void ReleaseHRDivider(MainGeometry &g, float clientBottom)
{
    g.TreeView.setHeight(g.HRDivider.top() - g.TreeView.top());
    const float gridTop = bottom(g.HRDivider);
    place(g.ctlProperties, float(g.ctlProperties.left()), gridTop, float(g.ctlProperties.width()),
          clientBottom - gridTop);
}

void ReleaseVDivider(MainGeometry &g, float outerWidth)
{
    const float left = right(g.VDivider);
    place(g.HRDivider, left, float(g.HRDivider.top()), outerWidth - left - WidthAllowance,
          float(g.HRDivider.height()));
}

QRectF KeepOnScreen(const QRectF &window, const QSizeF &screen, int monitors)
{
    QRectF moved = window;
    if (monitors != 1)
        return moved;
    if (right(window) > screen.width() + OffScreenAllowance)
        moved.moveLeft(screen.width() - window.width() > 0 ? screen.width() - window.width() : 0);
    if (bottom(window) > screen.height() + OffScreenAllowance)
        moved.moveTop(screen.height() - window.height() > 0 ? screen.height() - window.height()
                                                            : 0);
    // A window that starts before the left or top edge (a place saved with a screen that is
    // gone, or a damaged file) would hide its title bar: it comes to that edge.
    if (window.left() < -OffScreenAllowance)
        moved.moveLeft(0);
    if (window.top() < -OffScreenAllowance)
        moved.moveTop(0);
    return moved;
}

} // namespace korvale
