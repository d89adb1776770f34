#pragma once

#include <QtGlobal>
#include <optional>

namespace korvale {

// The arithmetic of the horizontal scroll bar, in twips: an arrow button at each end, the
// track between them and a thumb whose width shows the page against the range.
struct HScrollGeometry
{
    float ControlWidth = 0;
    float LeftButtonLeft = 0;
    float LeftButtonWidth = 255; // a 17-pixel button
    float RightButtonWidth = 255;

    float RightButtonLeft() const { return ControlWidth - RightButtonWidth; }
    // Where the track begins: the left button's right edge.
    float TrackStart() const { return LeftButtonLeft + LeftButtonWidth; }
    // The space between the buttons, rounded to a whole number.
    qint64 TrackLength() const;

    // The whole track when Min = Max, else page / (Max - Min + page) of it, the page being
    // LargeChange or the span the host shows. A negative or zero page (possible with a
    // LargeChange of 0 or less) never gives a width outside 0 ... track length.
    float ThumbWidth(int min, int max, int page) const;
    // The thumb's left edge for a value: the track's start when the thumb fills the track,
    // else proportional to (value - Min) / (Max - Min); nullopt when that cannot be computed
    // (the thumb then stays where it is).
    std::optional<float> ThumbLeft(float thumbWidth, int min, int max, qint64 value) const;
    // The value for a thumb whose left edge is thumbLeft (rounded to a whole number first),
    // rounded half to even. A thumb that fills the track gives Min, the only value there is.
    qint64 ValueAt(float thumbWidth, int min, int max, float thumbLeft) const;

    // Dragging: the thumb's new left for a mouse at x (thumb coordinates) when the drag
    // started at dragStart, kept between the buttons.
    float DragLeft(float thumbWidth, float thumbLeft, float x, float dragStart) const;
    // Dropping: Min left of the track, Max right of it, else the value for the thumb's place.
    qint64 DropValue(float thumbWidth, int min, int max, float thumbLeft, float x,
                     float dragStart) const;
};

// The step of a key of the scroll bar (runtime key codes: 33 Page Up, 34 Page Down, 37 to 40
// the arrows); nullopt for every other key. A page is LargeChange + 1.
std::optional<qint64> HScrollKeyStep(int keyCode, int smallChange, int largeChange);
// The step of a click on the track at x (control coordinates): a page back left of the
// thumb, a page on right of it, nothing on the thumb itself.
std::optional<qint64> HScrollTrackStep(float thumbLeft, float thumbWidth, float x, int largeChange);

// The wheel over the scroll bar, as over the platform's own: a notch (120 eighths of a
// degree) away from the person moves the value back by `lines` small changes, towards the
// person on by as many, never more than LargeChange at a time. Parts of a notch (a touchpad's)
// add up until they make a whole step.
class HScrollWheel
{
public:
    qint64 Step(int angleDelta, int smallChange, int largeChange, int lines);

private:
    double m_rest = 0;
};

} // namespace korvale
