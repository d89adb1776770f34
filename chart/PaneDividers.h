#pragma once

#include <QRectF>
#include <vector>

namespace korvale {

// The bars between the chart's panes as the person drags them, in twips of the chart column:
// dividers[0] lies between the price and the volume pane, dividers[i] above indicator pane i;
// the scroll bar's top is the floor of the stack.

// While dragging, the divider follows the pointer to `top` but stops 60 twips short of
// the previous divider's bottom and of the next divider. The first divider has no upper and
// the last no lower limit until it is released.
float DraggedDividerTop(const std::vector<QRectF> &dividers, std::size_t index, float top);

// On release: a first divider at the container's very top goes to 15 twips; any other keeps
// 50 twips below the previous divider; the last one, once it reaches into the scroll bar,
// goes 50 twips above it; any other keeps 50 twips above the next divider. Where its neighbours
// leave too little room for both gaps, the divider goes half way between them, so that neither pane
// beside it gets a negative height.
float ReleasedDividerTop(const std::vector<QRectF> &dividers, std::size_t index, float scrollTop);

} // namespace korvale
