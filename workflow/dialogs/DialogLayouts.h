#pragma once

#include <QRectF>
#include <QSizeF>
#include <optional>

namespace plxr {

// What a dialog's left and right borders take of its outer width: the layouts below are
// given the outer size, and the strips span what lies between the borders.
constexpr float DialogBorderWidth = 120;

// The panes of the library's two-pane dialogs, in twips: a header strip, a footer strip with
// the buttons, a list on the left, a divider the person drags, and a right pane.
struct PaneLayout
{
    QRectF Header;
    QRectF Footer;
    QRectF Divider;
    QRectF LeftPane;
    QRectF RightPane;
    bool HeaderVisible = true;
    bool FooterVisible = true;
    bool RightPaneVisible = true;
};

// The output dialog: its panes, and inside the right pane the tag box and the property grid.
struct OutputFormLayout
{
    // The window's outer size it needs first; the panes are then laid out on the next resize.
    std::optional<QSizeF> Resize;
    PaneLayout Panes;
    QRectF TagBox;
    QRectF Grid;
};

// Lays the output dialog out for the window's outer size, from where its panes are. A window
// narrower than 3000 or lower than 2000 asks to be resized first.
OutputFormLayout ArrangeOutputForm(const QSizeF &window, OutputFormLayout current);

// Lays the token selector out for the window's outer size (the area under its menu bar), from
// where its panes are; the right pane is the property grid. Nothing changes at a width of
// 3000 or less.
PaneLayout ArrangeTokenSelector(const QSizeF &window, PaneLayout current);

// Dragging a divider: its new left for a pointer at x from its left edge, or nullopt when the
// left edge would lie beyond 3200 from the window's right.
std::optional<float> DraggedDividerLeft(float dividerLeft, float x, float windowWidth);

// The margins the two dialogs keep between the right pane and the window's outer right edge.
constexpr float OutputFormMargin = 180;
constexpr float TokenSelectorMargin = 425;

// Where the right pane goes when the divider is let go: from the divider's right edge to the
// window's margin, so that the next layout keeps the divider where it was dropped.
QRectF RightPaneAfterDrag(float windowWidth, float margin, const QRectF &divider,
                          const QRectF &rightPane);

} // namespace plxr
