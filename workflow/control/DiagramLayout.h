#pragma once

#include <QRect>
#include <QSizeF>
#include <optional>

// Where the diagram control puts its canvas and scroll bars for its size, in twips: the canvas
// at the top left, the vertical bar at its right and the horizontal bar under it, with 50 twips
// left free to the right of the vertical bar and below the horizontal one. A width or height
// that would come out negative is not set: that control keeps its previous one.
namespace plxr {

struct Placement
{
    std::optional<float> Left;
    std::optional<float> Top;
    std::optional<float> Width;
    std::optional<float> Height;

    // The rectangle in pixels, taking from the present one what is not set.
    QRect Applied(const QRect &present) const;
};

struct DiagramLayout
{
    Placement Canvas;
    Placement VScroll;
    Placement HScroll;
};

DiagramLayout LayOutDiagram(const QSizeF &control, float vscrollWidth, float hscrollHeight);

} // namespace plxr
