#pragma once

#include <QRectF>
#include <QSizeF>
#include <optional>

namespace korvale {

// The panes of the administration window in twips. The divider and both frames are placed
// in the window; the user list in the left frame; the grid and the permissions frame in the
// right frame.
struct AdministratorLayout
{
    QRectF VDivider;
    QRectF RightFrame;
    QRectF PermissionsFrame;
    QRectF LeftFrame;
    QRectF lvwUsers;
    QRectF ctlProperties;
};

// Places the panes for the window's outer size, starting from where they are: the right pane
// keeps its width and the left pane takes up the change. A pane whose size would come out
// negative (a very small window) stays where it was, and the later steps go on from there.
AdministratorLayout ArrangeAdministrator(const QSizeF &window, AdministratorLayout current);

// What the divider leaves on its left and (as designed) on its right at the least, in twips.
constexpr float DividerLeftReserve = 1000;
constexpr float DividerRightReserve = 3200;

// Dragging the divider: its new left for a mouse at x (relative to the divider), or nullopt
// when that would come within 1000 twips of the window's left or `rightReserve` (3200 as
// designed, more where the right pane's content needs it) of its right.
std::optional<float> DraggedDividerLeft(float dividerLeft, float x, float windowWidth,
                                        float rightReserve = DividerRightReserve);

// The right pane's width once the divider has been dropped.
float RightFrameWidthAfterDrag(float windowWidth, const QRectF &divider);

} // namespace korvale
