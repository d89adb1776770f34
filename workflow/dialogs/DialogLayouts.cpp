#include "workflow/dialogs/DialogLayouts.h"

#include <algorithm>

namespace plxr {

namespace {

// What the caption, menu and borders take of the window's outer height.
constexpr double FrameHeight = 625;

// Header and footer across the window between its borders; the divider between them.
void arrangeStrips(const QSizeF &window, PaneLayout &p)
{
    const double w = window.width() - DialogBorderWidth;
    p.Footer = QRectF(0, window.height() - p.Footer.height() - FrameHeight, w, p.Footer.height());
    p.Header = QRectF(0, 0, w, p.Header.height());
    const double top = p.HeaderVisible ? p.Header.height() : 0;
    const double height = p.FooterVisible ? p.Footer.top() - top : window.height() - top;
    p.Divider = QRectF(p.Divider.left(), top, p.Divider.width(), height);
}

// The right pane at `margin` from the window's right, the divider left of it (not below
// `minimumLeft`) and the left pane up to the divider.
void arrangePanes(const QSizeF &window, double margin, double minimumLeft, PaneLayout &p)
{
    const double w = window.width();
    if (p.RightPaneVisible)
        p.RightPane = QRectF(w - p.RightPane.width() - margin, p.Divider.top(), p.RightPane.width(),
                             p.Divider.height());
    else
        p.RightPane.moveLeft(w - margin);
    p.Divider.moveLeft(std::max(minimumLeft, p.RightPane.left() - p.Divider.width()));
    p.LeftPane = QRectF(0, p.Divider.top(), p.Divider.left(), p.Divider.height());
}

} // namespace

OutputFormLayout ArrangeOutputForm(const QSizeF &window, OutputFormLayout c)
{
    c.Resize.reset();
    if (window.width() < 3000) {
        c.Resize = QSizeF(3000, window.height());
        return c;
    }
    if (window.height() < 2000) {
        c.Resize = QSizeF(window.width(), 2000);
        return c;
    }
    arrangeStrips(window, c.Panes);
    arrangePanes(window, OutputFormMargin, 0, c.Panes);
    const QRectF &right = c.Panes.RightPane;
    c.TagBox.setWidth(right.width() - c.TagBox.left());
    const double gridTop = c.TagBox.top() + c.TagBox.height() + 30;
    c.Grid = QRectF(0, gridTop, right.width(), right.height() - gridTop);
    return c;
}

PaneLayout ArrangeTokenSelector(const QSizeF &window, PaneLayout c)
{
    if (window.width() <= 3000)
        return c;
    arrangeStrips(window, c);
    arrangePanes(window, TokenSelectorMargin, 60, c);
    return c;
}

std::optional<float> DraggedDividerLeft(float dividerLeft, float x, float windowWidth)
{
    const float left = dividerLeft + x;
    if (left > windowWidth - 3200)
        return std::nullopt;
    return left;
}

QRectF RightPaneAfterDrag(float windowWidth, float margin, const QRectF &divider,
                          const QRectF &rightPane)
{
    const double left = divider.left() + divider.width();
    return QRectF(left, rightPane.top(), windowWidth - left - margin, rightPane.height());
}

} // namespace plxr
