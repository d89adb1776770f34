/*
 * Computes the places of the canvas and scroll bars in twips, then turns them into pixels over a
 * control's present rectangle. Unset values pass through as nullopt until Applied() fills them in.
 */
#include "workflow/control/DiagramLayout.h"

#include "platform/VB.h"

#include <cmath>

namespace plxr {

namespace {

constexpr float Margin = 50;

std::optional<float> size(float value)
{
    return value < 0 ? std::nullopt : std::optional<float>(value);
}

int pixels(float twips)
{
    return int(std::lround(korvale::vb::TwipsToPixels(twips)));
}

} // namespace

QRect Placement::Applied(const QRect &present) const
{
    return {Left ? pixels(*Left) : present.x(), Top ? pixels(*Top) : present.y(),
            Width ? pixels(*Width) : present.width(), Height ? pixels(*Height) : present.height()};
}

DiagramLayout LayOutDiagram(const QSizeF &control, float vscrollWidth, float hscrollHeight)
{
    const float width = float(control.width());
    const float height = float(control.height());
    // A control 6000 wide with a bar of 255 gives 6000 - 255 - 50 = 5695, both the canvas' width
    // and the bar's left. Zero still counts as a size.
    const float across = width - vscrollWidth - Margin;
    const float down = height - hscrollHeight - Margin;
    DiagramLayout layout;
    layout.Canvas = {0.0f, 0.0f, size(across), size(down)};
    layout.VScroll = {width - vscrollWidth - Margin, 0.0f, std::nullopt, size(down)};
    layout.HScroll = {0.0f, height - hscrollHeight - Margin, size(across), std::nullopt};
    return layout;
}

} // namespace plxr
