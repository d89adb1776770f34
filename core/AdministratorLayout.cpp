#include "core/AdministratorLayout.h"

namespace korvale {

namespace {

// The border and caption the window's outer size includes.
constexpr float BorderWidth = 150;
constexpr float BorderHeight = 750;

// A control cannot take a negative size: the move fails and the control stays put.
void place(QRectF &control, const QRectF &target)
{
    if (target.width() >= 0 && target.height() >= 0)
        control = target;
}

} // namespace

AdministratorLayout ArrangeAdministrator(const QSizeF &window, AdministratorLayout c)
{
    const double w = window.width();
    const double h = window.height();
    place(c.VDivider, QRectF(w - c.RightFrame.width() - c.VDivider.width() - BorderWidth, 0,
                             c.VDivider.width(), h - BorderHeight));
    const double rightLeft = c.VDivider.left() + c.VDivider.width();
    place(c.RightFrame, QRectF(rightLeft, 0, w - rightLeft - BorderWidth, c.VDivider.height()));
    place(c.PermissionsFrame, QRectF(0, c.RightFrame.height() - c.PermissionsFrame.height(),
                                     c.RightFrame.width(), c.PermissionsFrame.height()));
    place(c.LeftFrame, QRectF(0, 0, c.VDivider.left(), c.VDivider.height()));
    place(c.lvwUsers, QRectF(0, 0, c.LeftFrame.width(), c.LeftFrame.height()));
    place(c.ctlProperties,
          QRectF(0, 0, c.RightFrame.width(), c.RightFrame.height() - c.PermissionsFrame.height()));
    return c;
}

std::optional<float> DraggedDividerLeft(float dividerLeft, float x, float windowWidth,
                                        float rightReserve)
{
    const float left = dividerLeft + x;
    if (left > DividerLeftReserve && left < windowWidth - rightReserve)
        return left;
    return std::nullopt;
}

float RightFrameWidthAfterDrag(float windowWidth, const QRectF &divider)
{
    return windowWidth - float(divider.left()) - float(divider.width()) - BorderWidth;
}

} // namespace korvale
