// The editing half of the fuzzy-set control: picking a function with the mouse, dragging its
// handles, inserting, deleting and clearing functions, the colour button and the predicate box.
#include "fuzzy/FuzzySetControl.h"

#include "platform/DialogService.h"

namespace korvale {

namespace {

const QString DefaultDescriptor = QStringLiteral("[Enter name here]");

// Runtime key codes and mouse buttons.
constexpr int KeyEscape = 27;
constexpr int KeyDelete = 46;
constexpr int LeftButton = 1;
constexpr int RightButton = 2;

// Compares by address, not by predicate, so a different function with the same name does not count
// as held.
bool holds(const FuzzySet &set, const FuzzyFunction *function)
{
    for (const auto &entry : set.Functions)
        if (entry.value.get() == function)
            return true;
    return false;
}

} // namespace

// ---- Hit test ----

FuzzySetControl::Function FuzzySetControl::FunctionHit(float x, float y) const
{
    if (!m_set)
        return nullptr;
    // The tolerances are a twentieth of the box's scale each way. The minus sign makes tolY
    // positive for a box whose scale height is negative, that is, whose y grows upward: a scale
    // height of -1.2 gives 0.06.
    const float tolX = 0.05f * pbxFunctions.ScaleWidth();
    const float tolY = -0.05f * pbxFunctions.ScaleHeight();
    // The first line hit decides, so where two functions overlap the one earlier in the set's
    // order is returned.
    for (const auto &entry : m_set->Functions) {
        for (const int index : entry.value->Vectors) {
            const Segment *line = Vector(index);
            if (!line)
                continue;
            bool hit = false;
            // Equal X values are taken apart first because the slope below would divide by zero.
            if (line->X1 == line->X2) {
                // A vertical line: a band across it, strictly between its ends up and down.
                hit = line->X1 - tolX < x && x < line->X1 + tolX &&
                      ((line->Y1 < y && y < line->Y2) || (line->Y2 < y && y < line->Y1));
            } else {
                // A band measured up and down from the line, its ends extended across.
                const float slope = (line->Y2 - line->Y1) / (line->X2 - line->X1);
                const float intercept = line->Y1 - line->X1 * slope;
                // For a line from (0, 0) to (1, 1) with tolX 0.3 and tolY 0.06, a click at x 0.5
                // hits when y is between 0.44 and 0.56, and x may run from -0.3 to 1.3. The ends
                // are tested as X1 left and X2 right, so this branch relies on lines running left
                // to right.
                const float onLine = slope * x + intercept;
                hit = onLine - tolY < y && y < onLine + tolY && line->X1 - tolX < x &&
                      x < line->X2 + tolX;
            }
            if (hit)
                return entry.value;
        }
    }
    return nullptr;
}

// ---- Handles ----

void FuzzySetControl::PressSlider(int index)
{
    // Handles count from 1, which leaves 0 in m_pressed to mean that none is held; the arrays
    // behind them count from 0.
    if (index < 1 || index > SliderCount())
        return;
    m_pressed = index;
    m_slideCancelled = false;
    if (m_selected) {
        // The points and the changed state are kept before markChanged runs below, so CancelSlide
        // can put back what was there before the press.
        m_slideStart = {
            {m_selected->PointA, m_selected->PointB, m_selected->PointC, m_selected->PointD},
            m_set && m_set->Dirty()};
    }
    Hair &hair = m_hairs[std::size_t(index - 1)];
    hair.Line.Y1 = pbxFunctions.ScaleTop();
    hair.Line.Y2 = pbxFunctions.ScaleHeight();
    hair.Visible = true;
    showHair(index);
    markChanged();
    emit SliderChange(sliderLeft(index) + SliderWidth() / 2);
}

// Moves the held handle to the pointer within the bar and between its neighbours, then carries the
// new place to the hair line, the lines that meet at the handle, and the selected function's
// points.
void FuzzySetControl::DragSlider(int buttons, float pointerX)
{
    const int i = m_pressed;
    // The left button must be down alone: a value that combines it with another button does not
    // equal LeftButton and moves nothing.
    if (i == 0 || m_slideCancelled || buttons != LeftButton)
        return;
    const float width = SliderWidth();
    const float half = width / 2;
    const float left = HSliderBar.ScaleLeft();
    const float scaleWidth = HSliderBar.ScaleWidth();
    const float right = left + scaleWidth;
    // The pointer's offset from the handle's left edge.
    const float d = pointerX - sliderLeft(i);
    // Each test reads the handle's place as the test before it left it.
    const auto centreAt = [&] { return float(sliderLeft(i) + half) + d; };

    if (centreAt() < left)
        setSliderLeft(i, left - half, true);
    // At the right end the centre stops a little inside the bar: with a scale from -3 to 3 it
    // lands at 2.982.
    if (right < centreAt())
        setSliderLeft(i, right - half - 0.003f * scaleWidth, false);
    const float pointerLeft = sliderLeft(i) + d;
    // A handle may meet its neighbour but not pass it, which keeps the points in rising order. For
    // the first handle this asks for the place of handle 0, so sliderLeft must answer for that
    // index too.
    if (pointerLeft < sliderLeft(i - 1)) {
        setSliderLeft(i, sliderLeft(i - 1), true);
    } else if (i == SliderCount()) {
        // The highest handle's centre follows the pointer.
        if (centreAt() < right)
            setSliderLeft(i, pointerLeft - half, false);
    } else if (pointerLeft > sliderLeft(i + 1)) {
        setSliderLeft(i, sliderLeft(i + 1), false);
    } else {
        // Here the handle's left edge goes to the pointer, unlike the highest handle, whose centre
        // does.
        setSliderLeft(i, pointerLeft, false);
    }

    const float centre = sliderLeft(i) + half;
    Hair &hair = m_hairs[std::size_t(i - 1)];
    hair.Line.X1 = hair.Line.X2 = centre;
    showHair(i);
    // The tag holds the index of the line that ends at this handle; the line with the next index
    // starts there. Moving both ends to the same centre keeps the outline joined, and an index
    // without a line is passed over.
    const int joint = m_sliders[std::size_t(i - 1)].Tag.toInt();
    for (const auto &[index, isEnd] : {std::pair{joint, true}, std::pair{joint + 1, false}}) {
        if (const auto found = m_vectors.find(index); found != m_vectors.end()) {
            (isEnd ? found->second.X2 : found->second.X1) = centre;
            showVector(index);
        }
    }
    // Must come after the lines have moved, because the points are read back from their right
    // ends.
    slidersToFunction();
    markChanged();
    emit SliderChange(centre);
}

void FuzzySetControl::ReleaseSlider()
{
    const int i = m_pressed;
    if (i == 0)
        return;
    // Cleared even after a cancelled slide, so the next press starts afresh. CancelSlide has
    // already hidden the hair line and sent EndSlide, hence the early return below.
    m_pressed = 0;
    if (m_slideCancelled || i > SliderCount())
        return;
    m_hairs[std::size_t(i - 1)].Visible = false;
    showHair(i);
    emit EndSlide();
}

// Returns true only when a slide was under way, which tells KeyDown that the key has been used up.
bool FuzzySetControl::CancelSlide()
{
    const int i = m_pressed;
    if (i == 0 || m_slideCancelled)
        return false;
    // m_pressed stays set until the button is released; this flag makes the moves in between do
    // nothing.
    m_slideCancelled = true;
    if (m_selected) {
        m_selected->PointA = m_slideStart.Points[0];
        m_selected->PointB = m_slideStart.Points[1];
        m_selected->PointC = m_slideStart.Points[2];
        m_selected->PointD = m_slideStart.Points[3];
    }
    if (m_set)
        m_set->SetDirty(m_slideStart.Dirty);
    // The lines are drawn again from the restored points, since dragging had moved them directly.
    DrawFunctions();
    if (i <= SliderCount()) {
        m_hairs[std::size_t(i - 1)].Visible = false;
        showHair(i);
    }
    emit EndSlide();
    return true;
}

// Copies the right end of each of the selected function's first lines into its points. A triangle
// whose lines end at -1, 0 and 1 gets PointA -1, PointB 0 and PointC 1, while PointD keeps its
// value. Styles not listed keep all their points.
void FuzzySetControl::slidersToFunction()
{
    if (!m_selected)
        return;
    float *points[] = {&m_selected->PointA, &m_selected->PointB, &m_selected->PointC,
                       &m_selected->PointD};
    int count = 0;
    switch (m_selected->FuncStyle) {
    case FuncStyle::Triangle:
        count = 3;
        break;
    case FuncStyle::Trapezoid:
        count = 4;
        break;
    case FuncStyle::LeftShoulder:
    case FuncStyle::RightShoulder:
        count = 2;
        break;
    default:
        return;
    }
    for (int k = 0; k < count && k < int(m_selected->Vectors.size()); ++k)
        if (const Segment *line = Vector(m_selected->Vectors[k]))
            *points[k] = line->X2;
}

// ---- Mouse and keys of the function box ----

void FuzzySetControl::FunctionsMouseDown(int button, float, float)
{
    if (button == RightButton)
        emit PopupRequested();
}

void FuzzySetControl::FunctionsMouseUp(int, float x, float y)
{
    // The release of any button selects what lies under the pointer; a release over no function
    // clears the selection.
    SetSelectedFunction(FunctionHit(x, y));
}

void FuzzySetControl::KeyDown(int keyCode)
{
    if (keyCode == KeyEscape) {
        // Escape first undoes a slide under way; only when there is none to undo does it clear the
        // selection.
        if (!CancelSlide() && m_selected)
            SetSelectedFunction(nullptr);
    } else if (keyCode == KeyDelete) {
        DeleteSelectedFunction();
    }
}

// ---- Inserting, deleting, clearing ----

void FuzzySetControl::InsertFunction(qint32 style)
{
    if (!m_set)
        return;
    const std::optional<QString> answer = Dialogs().InputBox(
        QStringLiteral("Please enter a descriptor for the new membership function"),
        QStringLiteral("Function Name"), DefaultDescriptor);
    // A dismissed box and an empty answer both end quietly; the untouched default text gets a
    // message instead.
    if (!answer || answer->isEmpty())
        return;
    if (*answer == DefaultDescriptor) {
        MsgBoxShow(QStringLiteral("An new name required (e.g. High, Low, Medium, etc.)"),
                   MsgBox::Exclamation);
        return;
    }
    const Function function = m_set->CreateFunction(style, *answer);
    // A function that the set did not take in is neither drawn nor selected.
    if (!holds(*m_set, function.get()))
        return;
    LoadFunction(function);
    SetSelectedFunction(function);
    markChanged();
}

// The parameter is taken by value on purpose: DeleteSelectedFunction passes m_selected, which the
// first line here clears, so a reference would turn null before the lines and the entry were
// removed.
void FuzzySetControl::DeleteFunction(Function function)
{
    SetSelectedFunction(nullptr);
    if (!function)
        return;
    destroyLines(*function);
    if (!m_set)
        return;
    // Positions count from 1. The loop ends at the removal, since the entries behind it move up
    // one place.
    for (int i = 1; i <= m_set->Functions.Count(); ++i) {
        if (m_set->Functions.Item(i) == function) {
            m_set->Functions.Remove(i);
            break;
        }
    }
    markChanged();
}

void FuzzySetControl::DeleteSelectedFunction()
{
    if (!m_selected)
        return;
    DeleteFunction(m_selected);
    SetSelectedFunction(nullptr);
}

void FuzzySetControl::ClearVectors()
{
    if (!m_set)
        return;
    // Runs from the last to the first so that each removal leaves the positions still to come
    // unchanged: with three functions it removes 3, 2, then 1.
    for (int i = m_set->Functions.Count(); i >= 1; --i)
        DeleteFunction(m_set->Functions.Item(i));
}

// ---- Colour and predicate ----

void FuzzySetControl::ChooseColor()
{
    if (!m_selected)
        return;
    const quint32 current = quint32(m_selected->Color);
    // Dismissing the dialog yields the current colour, so the box and lines are not repainted.
    const quint32 chosen = Dialogs().ChooseColor(current).value_or(current);
    if (chosen != current) {
        m_selected->Color = qint32(chosen);
        setPredicateBox(m_predicateText, chosen);
        // The lines carry their own copy of the colour, so each is updated along with the
        // function.
        for (const int index : m_selected->Vectors) {
            if (const auto found = m_vectors.find(index); found != m_vectors.end()) {
                found->second.Color = chosen;
                showVector(index);
            }
        }
    }
    markChanged();
}

bool FuzzySetControl::ValidatePredicate(const QString &text)
{
    if (!m_set)
        return true;
    // A function is found by its predicate (strategy guards name it): an empty one is refused
    // and the box shows the name the function keeps.
    if (text.trimmed().isEmpty() && m_selected) {
        MsgBoxShow(QStringLiteral("A predicate needs a name (e.g. High, Low, Medium, etc.)."),
                   MsgBox::Exclamation);
        setPredicateBox(m_selected->Predicate(), m_predicateColor);
        return false;
    }
    for (const auto &entry : m_set->Functions) {
        // The selected function is skipped so that it can keep its own name. The comparison is
        // exact, so names differing only in letter case count as different.
        if (entry.value != m_selected && entry.value->Predicate() == text) {
            MsgBoxShow(
                QStringLiteral("The predicate ") + text +
                    QStringLiteral(" is already being use in this set.  Pleas try a different "
                                   "descriptor."),
                MsgBox::Exclamation);
            return false;
        }
    }
    markChanged();
    if (m_selected && m_selected->Predicate() != text)
        m_selected->SetPredicate(text);
    m_predicateText = text;
    return true;
}

} // namespace korvale
