#pragma once

#include "platform/CanvasItems.h"

namespace korvale {

// The marker of a note on the price pane: a small sheet of paper of fixed size, placed by its
// left and top edges in the pane's scale, carrying the note's key in Tag and its text as the
// tooltip. The selected note's marker has a single-line border.
class NoteMarker : public CanvasItem
{
public:
    static constexpr float SizeTwips = 180;

    NoteMarker(Canvas *canvas, const QString &name, int index);

    // The size in the pane's units, as magnitudes.
    float Width() const;
    float Height() const;
    void Place(float left, float top);
    QString ToolTip;
    bool Border() const { return m_border; }
    void SetBorder(bool border);
    // The area in pixels of the canvas.
    QRectF Bounds() const;

    void Paint(QPainter &painter) const override;
    bool HitTest(const QPointF &pixel) const override;

private:
    qreal pixelSize() const;

    QPointF m_topLeft;
    bool m_border = false;
};

} // namespace korvale
