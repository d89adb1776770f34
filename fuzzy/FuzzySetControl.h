#pragma once

#include "fuzzy/FuzzySet.h"
#include "fuzzy/FuzzySetControlLayout.h"
#include "platform/Canvas.h"

#include <QObject>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

namespace korvale {

// The fuzzy-set control without its widgets: shows one fuzzy set as chains of segment lines in
// a function box (value across, grade up), with a grade strip left of it, a handle bar under
// it with the value scale and the drag handles of the selected function, and a bottom row
// with the predicate box, the colour button and a read-out. It keeps the geometry in value
// units and twips, draws on three canvases and answers the person's input in the canvases'
// terms; the widget ctlFuzzySet shows it.
//
// The segment lines of all drawn functions form one numbered group ("Vector" 1, 2, ...): a
// function's own lines, in drawing order, are listed by number in its Vectors, and its handle
// k sits on the end X2 of its line k. The control holds the shown set and the selected
// function but owns neither, and saves nothing: every edit marks the set Dirty.
class FuzzySetControl : public QObject
{
    Q_OBJECT
public:
    using Function = std::shared_ptr<FuzzyFunction>;

    // A line in the function box, in value units across and grades up.
    struct Segment
    {
        float X1 = 0;
        float Y1 = 0;
        float X2 = 0;
        float Y2 = 0;
        quint32 Color = 0;
        int Width = 1;
    };

    explicit FuzzySetControl(QObject *parent = nullptr);
    ~FuzzySetControl() override;

    // The function box, the grade strip left of it and the handle bar under it.
    Canvas pbxFunctions{QStringLiteral("pbxFunctions")};
    Canvas VScale{QStringLiteral("VScale")};
    Canvas HSliderBar{QStringLiteral("HSliderBar")};

    // ---- Properties ----
    // The ends of the value axis, kept as given. Setting one stores it and sets the scales of
    // the box and the bar (the right end keeps the left edge and changes the width); a value
    // that is no number stays stored and raises a Type mismatch Error. Nothing is redrawn.
    QVariant MinValue() const { return m_min; }
    void SetMinValue(const QVariant &value);
    QVariant MaxValue() const { return m_max; }
    void SetMaxValue(const QVariant &value);
    // Kept for the host; the control does not use it.
    QVariant SliderIndex() const { return m_sliderIndex; }
    void SetSliderIndex(const QVariant &value) { m_sliderIndex = value; }
    // The number of tick intervals of the value scale; used at its next drawing.
    qint16 Intervals() const { return m_intervals; }
    void SetIntervals(qint16 intervals) { m_intervals = intervals; }
    // The read-out in the bottom row.
    QString DisplayValue() const { return m_displayValue; }
    void SetDisplayValue(const QString &text);
    // Where the function box lies in the control, in twips.
    float FunctionBoxWidth() const { return float(m_layout.Functions.width()); }
    float FunctionBoxLeft() const { return float(m_layout.Functions.left()); }

    // The shown set, or none. Showing a set removes the drawing of the one before (which
    // keeps its functions, points and Dirty), draws each function (each selecting it, so the
    // last ends up selected) and redraws.
    const std::shared_ptr<korvale::FuzzySet> &FuzzySet() const { return m_set; }
    void SetFuzzySet(std::shared_ptr<korvale::FuzzySet> set);
    // The selected function: its lines are 2 wide and in front, it has a handle on each joint
    // and the predicate box shows its predicate in its colour. Selecting marks nothing.
    const Function &SelectedFunction() const { return m_selected; }
    void SetSelectedFunction(Function function);

    // Colours by name: "Black", "Blue", "Red", "Green", "Yellow", "White", "Cyan", "Magenta",
    // compared with their letter case. An unknown name gives 0 (black), an unknown code "".
    static qint32 ColorCode(const QString &name);
    static QString ColorName(qint32 code);

    // Creates the segment lines of a function (none for a style other than 1 to 4) in the
    // template colour and selects it.
    void LoadFunction(const Function &function);
    // Brings every drawn function's lines and the selection's handles in line with the
    // current range and points, and gives the lines their function's colour.
    void DrawFunctions();
    // The functions, the grade strip and the value scale, when the control is visible.
    void Redraw();
    // Set by the widget: a hidden control draws nothing on Redraw.
    bool Visible = false;

    // ---- Layout and painting ----
    // Lays the parts out for a control of this size in twips with a bottom row of `rowHeight`
    // twips, gives the canvases their pixel sizes at `twipsPerPixel` and redraws. A control too
    // small for a function box is left as it is after placing the row and the bar.
    void Resize(float width, float height, float rowHeight = FuzzySetControlSizes::ControlsHeight,
                float twipsPerPixel = 15);
    const FuzzySetControlLayout &Layout() const { return m_layout; }
    // A rectangle of the layout in pixels, rounded as the canvases are sized.
    QRect PixelRect(const QRectF &twips) const;
    // Whenever the control's surface is painted: the value scale is drawn again.
    void Paint() { DrawScale(); }

    // ---- The parts as drawn ----
    // The segment line with that number, or nullptr.
    const Segment *Vector(int index) const;
    // The handles of the selection, 1 to SliderCount(); 0 is the hidden template that stops
    // the first handle, centred on the left end of the initial scale.
    int SliderCount() const { return int(m_sliders.size()); }
    float SliderLeft(int index) const;
    QString SliderTag(int index) const;
    // The handles' width in value units (they are a fixed number of twips wide).
    float SliderWidth() const;
    // The hair line of a handle (shown while it is pressed).
    const Segment *VHair(int index) const;
    bool HairVisible(int index) const;
    // The grade grid line i (0 to 4).
    const Segment &HGridLine(int index) const { return m_grid.at(std::size_t(index)); }
    // The predicate box as the selection and the colour button left it.
    QString PredicateText() const { return m_predicateText; }
    quint32 PredicateColor() const { return m_predicateColor; }

    // ---- Editing ----
    // Deletes every function of the shown set, from the last to the first.
    void ClearVectors();
    // Asks for a predicate and inserts, draws and selects a function of the style; nothing
    // when no set is shown, the person gives no name, or the set refuses the predicate.
    void InsertFunction(qint32 style);
    // The first function of the shown set (in collection order) one of whose lines passes
    // within a tolerance of the point (value, grade); nullptr when none does.
    Function FunctionHit(float x, float y) const;
    // Clears the selection, removes the function's lines and takes it out of the shown set
    // (when it is there); the set is marked changed in any case.
    void DeleteFunction(Function function);
    // Deletes the selected function, if any, and leaves nothing selected.
    void DeleteSelectedFunction();

    // A handle drag, in the handle bar's scale: a press on handle `index` (any button) shows
    // its hair line, marks the set changed and reports the handle's value; each move with
    // exactly the left button down moves the handle within its neighbours and the ends of the
    // scale, moves the joint of the function's lines with it, takes the function's points from
    // the joints and reports the value; the release hides the hair line and ends the slide.
    void PressSlider(int index);
    void DragSlider(int buttons, float pointerX);
    void ReleaseSlider();
    // Escape during a drag puts the handle and the function's points back as they were at
    // the press and ends the slide; false when no drag is going on.
    bool CancelSlide();
    // The handle under a pixel of the handle bar, or 0.
    int SliderAt(const QPointF &pixel) const;
    int PressedSlider() const { return m_pressed; }

    // Mouse and keys of the function box (runtime buttons and key codes): a right-button
    // press asks for the popup menu, any button's release selects the function under the
    // pointer (or nothing), Escape ends a drag or clears the selection, Delete deletes the
    // selected function.
    void FunctionsMouseDown(int button, float x, float y);
    void FunctionsMouseUp(int button, float x, float y);
    void KeyDown(int keyCode);
    // The colour button: the selected function takes the colour chosen.
    void ChooseColor();
    // Leaving the predicate box with this text: refused with a message when it is empty
    // while a function is selected (the box shows its predicate again) or when another
    // function has that predicate exactly; otherwise the set is marked changed and the
    // selected function renamed when the text differs from its predicate. False when refused.
    bool ValidatePredicate(const QString &text);

signals:
    // A handle's value while it is pressed or dragged, and the end of the drag.
    void SliderChange(float value);
    void EndSlide();
    // The function box asks for its popup menu at the pointer.
    void PopupRequested();
    // The predicate box's text or colour changed.
    void PredicateBoxChanged();
    void DisplayValueChanged(const QString &text);

private:
    struct Slider
    {
        float Left = 0;
        QString Tag;
    };
    struct Hair
    {
        Segment Line;
        bool Visible = false;
    };
    // What a press keeps so that Escape can undo the drag.
    struct SlideStart
    {
        float Points[4] = {};
        bool Dirty = false;
    };

    // The ends as numbers and the range between them (an end that is no number counts 0).
    float min() const;
    float max() const;
    float range() const;
    void setHorizontalScales();
    // The lines of a function's shape from the left end of the axis to the right end.
    std::vector<Segment> shape(const FuzzyFunction &function) const;
    int highestVector() const;
    void destroyLines(FuzzyFunction &function);
    void markChanged();
    void setPredicateBox(const QString &text, quint32 color);
    float templateLeft() const;
    float sliderLeft(int index) const;
    void setSliderLeft(int index, float left, bool toFront);
    void slidersToFunction();
    void DrawScale();
    void DrawGradeGrid();

    // Overlay items that show the model.
    void showVector(int index, bool toFront = false);
    void showSlider(int index, bool toFront = false);
    void showHair(int index);
    void showGridLine(int index);

    QVariant m_min;
    QVariant m_max;
    QVariant m_sliderIndex;
    qint16 m_intervals = 60;
    QString m_displayValue;
    float m_twipsPerPixel = 15;
    FuzzySetControlLayout m_layout;
    std::shared_ptr<korvale::FuzzySet> m_set;
    Function m_selected;
    QString m_predicateText;
    quint32 m_predicateColor = 0;
    std::map<int, Segment> m_vectors;
    std::vector<Slider> m_sliders; // handles 1..n at 0..n-1
    std::vector<Hair> m_hairs;     // hair lines 1..n at 0..n-1
    std::array<Segment, 5> m_grid;
    int m_pressed = 0;
    bool m_slideCancelled = false;
    SlideStart m_slideStart;
};

} // namespace korvale
