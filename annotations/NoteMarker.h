#pragma once

#include "annotations/TrendLineItems.h"

namespace korvale {

// The marker of a note on the price pane: a small sheet of paper carrying the note's key in
// Tag and its text as the tooltip. It takes its own presses, clicks and double clicks. The
// selected note's marker has the border.
class NoteMarker : public SquareItem
{
public:
    static constexpr float SizeTwips = 180;

    NoteMarker(Canvas *canvas, const QString &name, int index);

    bool TakesPointer() const override;

    void Paint(QPainter &painter) const override;
};

} // namespace korvale
