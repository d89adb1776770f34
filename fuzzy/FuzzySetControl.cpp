/*
 * Turns the shown fuzzy set into line segments, drag handles and grid lines, and keeps the items
 * on three canvases in step with them. The geometry is held in value units and grades, and the
 * show functions copy it to canvas items found by name and index. Showing a set loads its
 * functions one by one; each load numbers new lines in the function's Vectors and selects it.
 * DrawFunctions later moves those lines and handles to the current points and range. Scales have
 * to be set before handles are placed, because a handle's pixel position is worked out from the
 * bar's scale.
 */
#include "fuzzy/FuzzySetControl.h"

#include "fuzzy/SliderHandle.h"
#include "fuzzy/ValueScale.h"
#include "platform/CanvasItems.h"
#include "platform/VBConvert.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>

namespace korvale {

namespace {

// The function box shows grades from -0.1 at the bottom to 1.1 at the top.
constexpr float GradeTop = 1.1f;
// Negative so that grades grow upwards: the bottom edge is 1.1 - 1.2 = -0.1.
constexpr float GradeHeight = -1.2f;
// The handle template is centred on the left end of the initial scale.
constexpr float TemplateCentre = -3;
// Lines get the system window-text colour until they are drawn in their function's colour;
// the grid has the scroll-bar colour.
constexpr quint32 WindowText = 0x000000;
constexpr quint32 ScrollBar = 0xC8C8C8;

// A canvas item is found by one of these names plus an index: the line number for Vector, the
// handle number from 1 for Slider and VHair, and 0 to 4 for HGridLine.
const QString VectorName = QStringLiteral("Vector");
const QString SliderName = QStringLiteral("Slider");
const QString HairName = QStringLiteral("VHair");
const QString GridName = QStringLiteral("HGridLine");

struct NamedColor
{
    const char *Name;
    // Blue is in the high byte and red in the low one, so "Blue" is 0xFF0000 and "Red" is
    // 0x0000FF.
    qint32 Code;
};
constexpr std::array<NamedColor, 8> Colors{{
    {"Black", 0x000000},
    {"Blue", 0xFF0000},
    {"Red", 0x0000FF},
    {"Green", 0x00FF00},
    {"Yellow", 0x00FFFF},
    {"White", 0xFFFFFF},
    {"Cyan", 0xFFFF00},
    {"Magenta", 0xFF00FF},
}};

// For values being set: text that is no number raises an error here, while min() and max() read
// the same stored value as 0.
float toSingle(const QVariant &value)
{
    const auto number = vb::ToSingle(value);
    if (!number)
        throw Error(ErrorNumber::TypeMismatch, vb::ConversionError(value));
    return *number;
}

// The grade strip's width at `twipsPerPixel` for labels in `font`: the design width, or more
// when the widest label with its margin, gap and tick doesn't fit there, so that no label is
// cut at the window's edge or runs into its tick.
float gradeStripWidth(const QFont &font, float twipsPerPixel)
{
    namespace S = FuzzySetControlSizes;
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    // At 15 twips per pixel this is 96 dots per inch, or 3780 per metre, so the label is measured
    // at the resolution that Resize gives the canvases.
    const int dotsPerMeter = qRound(1440.0 / twipsPerPixel / 0.0254);
    probe.setDotsPerMeterX(dotsPerMeter);
    probe.setDotsPerMeterY(dotsPerMeter);
    const QFontMetricsF metrics(font, &probe);
    qreal widest = 0;
    for (const GradeLabel &label : GradeLabels)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(label.Text)));
    // The widest label is rounded up to whole pixels before it becomes twips: 20.2 pixels at 15
    // twips each count as 21 * 15 = 315.
    const float needed = float(std::ceil(widest)) * twipsPerPixel + S::GradeLabelMargin +
                         S::GradeLabelGap + S::GradeTickLength;
    return std::max(S::ScaleStripWidth, needed);
}

} // namespace

FuzzySetControl::FuzzySetControl(QObject *parent) : QObject(parent)
{
    HSliderBar.BackColor = 0xC0C0C0;
    // The width set by this call is provisional, as the right end is still unset; SetMaxValue then
    // makes it 3 - (-3) = 6.
    SetMinValue(QVariant::fromValue<qint16>(-3));
    SetMaxValue(QVariant::fromValue<qint16>(3));
    pbxFunctions.SetScaleTop(GradeTop);
    pbxFunctions.SetScaleHeight(GradeHeight);
    VScale.SetScaleTop(GradeTop);
    VScale.SetScaleHeight(GradeHeight);
    for (std::size_t i = 0; i < m_grid.size(); ++i) {
        m_grid[i].Color = ScrollBar;
        // The grid items are created once, before any function's lines, and only moved afterwards.
        // Their ends come later: X from Resize, Y from DrawGradeGrid.
        auto *line = pbxFunctions.AddItem<CanvasLine>(GridName, int(i));
        line->SetDotted(true);
        line->SetBorderColor(ScrollBar);
    }
}

FuzzySetControl::~FuzzySetControl()
{
    // The lines go with the control: the shown set's functions no longer list them.
    if (m_set)
        for (const auto &entry : m_set->Functions)
            entry.value->Vectors.clear();
}

// ---- Properties ----

float FuzzySetControl::min() const
{
    return vb::ToSingle(m_min).value_or(0);
}

float FuzzySetControl::max() const
{
    return vb::ToSingle(m_max).value_or(0);
}

// Subtracts in double and rounds once. For ends 16777216 and 16777217 this gives 1, while max() -
// min() gives 0 because both ends round to the same float. Nothing forces the result to be
// positive.
float FuzzySetControl::range() const
{
    return float(vb::ToDouble(m_max).value_or(0) - vb::ToDouble(m_min).value_or(0));
}

void FuzzySetControl::SetMinValue(const QVariant &value)
{
    // Stored first because range() below reads m_min.
    m_min = value;
    const float left = toSingle(value);
    HSliderBar.SetScaleLeft(left);
    HSliderBar.SetScaleWidth(range());
    pbxFunctions.SetScaleLeft(left);
    pbxFunctions.SetScaleWidth(range());
}

void FuzzySetControl::SetMaxValue(const QVariant &value)
{
    m_max = value;
    // Called only for its error; the width comes from range(), which would silently count a value
    // that is no number as 0.
    toSingle(value);
    HSliderBar.SetScaleWidth(range());
    pbxFunctions.SetScaleWidth(range());
}

// Sets the box and the bar to the same value axis from the stored ends, so that a handle and its
// joint are placed by the same numbers.
void FuzzySetControl::setHorizontalScales()
{
    for (Canvas *canvas : {&HSliderBar, &pbxFunctions}) {
        canvas->SetScaleLeft(min());
        canvas->SetScaleWidth(range());
    }
}

void FuzzySetControl::SetDisplayValue(const QString &text)
{
    m_displayValue = text;
    emit DisplayValueChanged(text);
}

// The 0 for an unknown name is also the code of "Black", so the result alone does not tell them
// apart.
qint32 FuzzySetControl::ColorCode(const QString &name)
{
    for (const NamedColor &color : Colors)
        if (name == QLatin1String(color.Name))
            return color.Code;
    return 0;
}

QString FuzzySetControl::ColorName(qint32 code)
{
    for (const NamedColor &color : Colors)
        if (code == color.Code)
            return QString::fromLatin1(color.Name);
    return {};
}

// ---- Layout ----

QRect FuzzySetControl::PixelRect(const QRectF &twips) const
{
    // Position and size are rounded separately. At 15 twips per pixel, a part with left 22 and
    // width 22 gets left 1 and width 1, so it ends at 2 although 44 / 15 rounds to 3.
    const auto pixels = [this](qreal t) { return qRound(t / m_twipsPerPixel); };
    return QRect(pixels(twips.left()), pixels(twips.top()), pixels(twips.width()),
                 pixels(twips.height()));
}

void FuzzySetControl::Resize(float width, float height, float rowHeight, float twipsPerPixel)
{
    // Set before the first PixelRect call below, which divides by it.
    m_twipsPerPixel = twipsPerPixel;
    m_layout = LayOutFuzzySetControl(width, height, rowHeight,
                                     gradeStripWidth(VScale.Font(), twipsPerPixel));
    if (!m_layout.Complete)
        return;
    const qreal dotsPerInch = 1440.0 / twipsPerPixel;
    pbxFunctions.Resize(PixelRect(m_layout.Functions).size(), dotsPerInch);
    VScale.Resize(PixelRect(m_layout.ScaleStrip).size(), dotsPerInch);
    HSliderBar.Resize(PixelRect(m_layout.SliderBar).size(), dotsPerInch);

    pbxFunctions.SetScaleTop(GradeTop);
    pbxFunctions.SetScaleHeight(GradeHeight);
    VScale.SetScaleTop(GradeTop);
    VScale.SetScaleHeight(GradeHeight);
    // The strip's horizontal unit is the twip, so DrawGradeGrid can use the tick and gap lengths
    // of FuzzySetControlSizes as they are.
    VScale.SetScaleLeft(0);
    VScale.SetScaleWidth(float(m_layout.ScaleStrip.width()));
    // The bar's vertical unit stays the twip.
    HSliderBar.SetScaleTop(0);
    HSliderBar.SetScaleHeight(float(m_layout.SliderBar.height()));

    // Done even while the control is hidden, when Redraw returns at once.
    for (std::size_t i = 0; i < m_grid.size(); ++i) {
        m_grid[i].X1 = pbxFunctions.ScaleLeft();
        m_grid[i].X2 = pbxFunctions.ScaleLeft() + pbxFunctions.ScaleWidth();
        showGridLine(int(i));
    }
    Redraw();
}

void FuzzySetControl::Redraw()
{
    if (!Visible)
        return;
    DrawFunctions();
    DrawGradeGrid();
    DrawScale();
}

// ---- The value scale and the grade grid ----

void FuzzySetControl::DrawScale()
{
    HSliderBar.Cls();
    HSliderBar.ForeColor = 0;
    // Repeated here because Paint calls DrawScale alone, and DrawFunctions leaves the scales
    // untouched when no set is shown.
    HSliderBar.SetScaleWidth(range());
    pbxFunctions.SetScaleWidth(range());
    const float barHeight = HSliderBar.ScaleHeight();
    const ValueScale scale = ComputeValueScale(m_min, m_max, m_intervals);
    // Tick lengths are fractions of the bar's height: 0.25 draws a quarter of the way down.
    for (const ValueScale::Tick &tick : scale.Ticks)
        HSliderBar.Line(tick.X, 0, tick.X, tick.Length * barHeight, 0);
    const float labelTop = 0.3f * barHeight;
    for (const ValueScale::Label &label : scale.Labels) {
        // The text ends at its value: a label for 2 that is 0.4 wide starts at 1.6.
        HSliderBar.CurrentX = label.Value - HSliderBar.TextWidth(label.Text);
        HSliderBar.CurrentY = labelTop;
        HSliderBar.Print(label.Text);
    }
}

void FuzzySetControl::DrawGradeGrid()
{
    VScale.SetScaleTop(GradeTop);
    VScale.SetScaleHeight(GradeHeight);
    VScale.Cls();
    VScale.ForeColor = 0;
    namespace S = FuzzySetControlSizes;
    const float width = VScale.ScaleWidth();
    const float tickLeft = width - S::GradeTickLength;
    // The label index also picks the grid line, so GradeLabels must not have more entries than the
    // five of m_grid.
    for (std::size_t i = 0; i < GradeLabels.size(); ++i) {
        const GradeLabel &label = GradeLabels[i];
        const QString text = QString::fromLatin1(label.Text);
        VScale.Line(tickLeft, label.Grade, width, label.Grade);
        // Each label ends a gap before its tick, as numbers on an axis do.
        VScale.CurrentX =
            std::max(VScale.ScaleLeft(), tickLeft - S::GradeLabelGap - VScale.TextWidth(text));
        VScale.CurrentY = label.Grade - VScale.TextHeight(QStringLiteral("A")) / 2;
        VScale.Print(text);
        m_grid[i].Y1 = m_grid[i].Y2 = label.Grade;
        showGridLine(int(i));
    }
}

// ---- Functions and their lines ----

std::vector<FuzzySetControl::Segment> FuzzySetControl::shape(const FuzzyFunction &f) const
{
    const float left = min();
    const float right = max();
    const float a = f.PointA, b = f.PointB, c = f.PointC, d = f.PointD;
    const auto line = [](float x1, float y1, float x2, float y2) {
        return Segment{x1, y1, x2, y2};
    };
    switch (f.FuncStyle) {
    case FuncStyle::Triangle:
        return {line(left, 0, a, 0), line(a, 0, b, 1), line(b, 1, c, 0), line(c, 0, right, 0)};
    case FuncStyle::Trapezoid:
        return {line(left, 0, a, 0), line(a, 0, b, 1), line(b, 1, c, 1), line(c, 1, d, 0),
                line(d, 0, right, 0)};
    case FuncStyle::LeftShoulder:
        return {line(left, 1, a, 1), line(a, 1, b, 0), line(b, 0, right, 0)};
    case FuncStyle::RightShoulder:
        return {line(left, 0, a, 0), line(a, 0, b, 1), line(b, 1, right, 1)};
    default:
        return {};
    }
}

int FuzzySetControl::highestVector() const
{
    return m_vectors.empty() ? 0 : m_vectors.rbegin()->first;
}

// The pointer leads into m_vectors and stays valid until that line is destroyed.
const FuzzySetControl::Segment *FuzzySetControl::Vector(int index) const
{
    const auto found = m_vectors.find(index);
    return found == m_vectors.end() ? nullptr : &found->second;
}

// Removes a function's lines from the model, the canvas and its Vectors together. Handles are left
// alone: they go when the selection changes.
void FuzzySetControl::destroyLines(FuzzyFunction &function)
{
    for (const int index : function.Vectors) {
        m_vectors.erase(index);
        pbxFunctions.RemoveItem(VectorName, index);
    }
    function.Vectors.clear();
}

void FuzzySetControl::LoadFunction(const Function &function)
{
    if (!function)
        return;
    // Lines of an earlier load go first, so that none is left drawn without its function.
    destroyLines(*function);
    for (Segment segment : shape(*function)) {
        const int index = highestVector() + 1;
        segment.Color = WindowText;
        m_vectors[index] = segment;
        showVector(index, true);
        function->Vectors.append(index);
    }
    // Comes after the lines are numbered, because the handles are built from the function's
    // Vectors.
    SetSelectedFunction(function);
}

void FuzzySetControl::DrawFunctions()
{
    if (!m_set)
        return;
    setHorizontalScales();
    for (const auto &entry : m_set->Functions) {
        const FuzzyFunction &function = *entry.value;
        const std::vector<Segment> lines = shape(function);
        // A function that was never loaded has no Vectors, and one whose style changed since its
        // load may have another number of them. Only lines present in both are moved; LoadFunction
        // creates new ones.
        const int count = std::min(int(lines.size()), int(function.Vectors.size()));
        for (int k = 0; k < count; ++k) {
            const auto found = m_vectors.find(function.Vectors[k]);
            if (found == m_vectors.end())
                continue;
            Segment &segment = found->second;
            segment.X1 = lines[std::size_t(k)].X1;
            segment.Y1 = lines[std::size_t(k)].Y1;
            segment.X2 = lines[std::size_t(k)].X2;
            segment.Y2 = lines[std::size_t(k)].Y2;
            segment.Color = quint32(function.Color);
            showVector(found->first);
        }
    }
    if (!m_selected)
        return;
    for (int k = 1; k <= SliderCount(); ++k) {
        // Past the end of Vectors, value() gives 0. Lines are numbered from 1, so Vector(0) is
        // null and the handle is skipped.
        const Segment *line = Vector(m_selected->Vectors.value(k - 1));
        if (!line)
            continue;
        // Left is the handle's left edge, so half a width is taken off to centre it on the joint.
        // The width in value units changes with the range and the layout, so handles are placed
        // again at each drawing.
        setSliderLeft(k, line->X2 - SliderWidth() / 2, false);
        Hair &hair = m_hairs[std::size_t(k - 1)];
        hair.Line.X1 = hair.Line.X2 = line->X2;
        showHair(k);
    }
}

// ---- Selection and the shown set ----

void FuzzySetControl::SetSelectedFunction(Function function)
{
    if (m_selected) {
        for (const int index : m_selected->Vectors) {
            if (const auto found = m_vectors.find(index); found != m_vectors.end()) {
                found->second.Width = 1;
                showVector(index);
            }
        }
    }
    // The canvas items go before the vectors are cleared, as SliderCount() is the size of
    // m_sliders.
    for (int k = SliderCount(); k >= 1; --k) {
        HSliderBar.RemoveItem(SliderName, k);
        pbxFunctions.RemoveItem(HairName, k);
    }
    m_sliders.clear();
    m_hairs.clear();
    // A drag ends with the handles it moved.
    m_pressed = 0;

    if (function) {
        const int n = int(function->Vectors.size());
        for (int k = 1; k <= n; ++k) {
            const int index = function->Vectors[k - 1];
            const auto found = m_vectors.find(index);
            if (found == m_vectors.end())
                continue;
            found->second.Width = 2;
            showVector(index, true);
            // The last line ends at the end of the axis, not at a joint, so it gets no handle:
            // four lines of a triangle give three handles.
            if (k == n)
                continue;
            // The entry must exist before setSliderLeft writes to it. The tag names the line whose
            // end the handle sits on.
            m_sliders.push_back({0, QString::number(index)});
            setSliderLeft(k, found->second.X2 - SliderWidth() / 2, false);
            const float centre = sliderLeft(k) + SliderWidth() / 2;
            // The hair line starts hidden and without height; only its position is known here.
            m_hairs.push_back({Segment{centre, 0, centre, 0, 0, 1}, false});
            showHair(k);
        }
        setPredicateBox(function->Predicate(), quint32(function->Color));
    } else {
        setPredicateBox({}, 0);
    }
    // Assigned last, so a slot called directly by PredicateBoxChanged above still gets the former
    // function from SelectedFunction().
    m_selected = std::move(function);
}

void FuzzySetControl::SetFuzzySet(std::shared_ptr<korvale::FuzzySet> set)
{
    if (m_set) {
        // The selection is cleared first, while its lines still exist. The old functions then lose
        // their line numbers, which mean nothing outside this control.
        SetSelectedFunction(nullptr);
        for (const auto &entry : m_set->Functions)
            destroyLines(*entry.value);
    }
    m_set = std::move(set);
    if (m_set) {
        const int count = m_set->Functions.Count();
        for (int i = 1; i <= count; ++i)
            LoadFunction(m_set->Functions.Item(i));
    }
    // Needed after loading, since new lines have the template colour until DrawFunctions runs.
    // Without a set it still draws the grid and the value scale.
    Redraw();
}

void FuzzySetControl::setPredicateBox(const QString &text, quint32 color)
{
    m_predicateText = text;
    m_predicateColor = color;
    emit PredicateBoxChanged();
}

void FuzzySetControl::markChanged()
{
    if (m_set)
        m_set->SetDirty(true);
}

// ---- Handles ----

float FuzzySetControl::SliderWidth() const
{
    const qreal barWidth = m_layout.SliderBar.width();
    // Converts twips to value units: a handle of 100 twips on a bar of 6000 twips with a range of
    // 6 is 0.1 wide. Before the first layout the bar has no width and the result is 0.
    return barWidth > 0 ? float(FuzzySetControlSizes::HandleWidth * range() / barWidth) : 0.0f;
}

float FuzzySetControl::templateLeft() const
{
    return TemplateCentre - SliderWidth() / 2;
}

// Unchecked, unlike SliderLeft: apart from 0 for the template, the index must be 1 to
// SliderCount().
float FuzzySetControl::sliderLeft(int index) const
{
    return index == 0 ? templateLeft() : m_sliders[std::size_t(index - 1)].Left;
}

float FuzzySetControl::SliderLeft(int index) const
{
    return index >= 0 && index <= SliderCount() ? sliderLeft(index) : 0.0f;
}

QString FuzzySetControl::SliderTag(int index) const
{
    return index >= 1 && index <= SliderCount() ? m_sliders[std::size_t(index - 1)].Tag : QString();
}

void FuzzySetControl::setSliderLeft(int index, float left, bool toFront)
{
    m_sliders[std::size_t(index - 1)].Left = left;
    showSlider(index, toFront);
}

// The pointer leads into m_hairs, which the next SetSelectedFunction rebuilds, so it must not be
// kept across a selection.
const FuzzySetControl::Segment *FuzzySetControl::VHair(int index) const
{
    return index >= 1 && index <= int(m_hairs.size()) ? &m_hairs[std::size_t(index - 1)].Line
                                                      : nullptr;
}

bool FuzzySetControl::HairVisible(int index) const
{
    return index >= 1 && index <= int(m_hairs.size()) && m_hairs[std::size_t(index - 1)].Visible;
}

int FuzzySetControl::SliderAt(const QPointF &pixel) const
{
    const CanvasItem *item = HSliderBar.ItemAt(pixel);
    // 0 is unambiguous, because the template has no canvas item and real handles count from 1.
    return item && item->Name() == SliderName ? item->Index() : 0;
}

// ---- Overlay items ----

void FuzzySetControl::showVector(int index, bool toFront)
{
    // The line must be in m_vectors: at() throws for an unknown number.
    const Segment &segment = m_vectors.at(index);
    auto *line = static_cast<CanvasLine *>(pbxFunctions.Item(VectorName, index));
    // Adding the item again under the same name and index is also how it comes to the front, so
    // ends, colour and width are set again below.
    if (!line || toFront)
        line = pbxFunctions.AddItem<CanvasLine>(VectorName, index);
    line->SetEnds(segment.X1, segment.Y1, segment.X2, segment.Y2);
    line->SetBorderColor(segment.Color);
    line->SetBorderWidth(segment.Width);
}

void FuzzySetControl::showSlider(int index, bool toFront)
{
    auto *handle = static_cast<SliderHandle *>(HSliderBar.Item(SliderName, index));
    if (!handle || toFront)
        handle = HSliderBar.AddItem<SliderHandle>(SliderName, index);
    namespace S = FuzzySetControlSizes;
    // Uses the bar's current scale, so a change of range or size reaches the handles only when
    // they are shown again. The size comes from twips and does not stretch with the range.
    const QPointF topLeft = HSliderBar.ToPixel(sliderLeft(index), S::HandleTop);
    const float pixel = HSliderBar.TwipsPerPixel();
    handle->SetPixelRect(QRectF(topLeft, QSizeF(S::HandleWidth / pixel, S::HandleHeight / pixel)));
    handle->Tag = SliderTag(index);
}

void FuzzySetControl::showHair(int index)
{
    const Hair &hair = m_hairs[std::size_t(index - 1)];
    auto *line = static_cast<CanvasLine *>(pbxFunctions.Item(HairName, index));
    if (!line) {
        line = pbxFunctions.AddItem<CanvasLine>(HairName, index);
        // Set once at creation; the ends and visibility are copied at each call.
        line->SetDotted(true);
    }
    line->SetEnds(hair.Line.X1, hair.Line.Y1, hair.Line.X2, hair.Line.Y2);
    line->SetVisible(hair.Visible);
}

void FuzzySetControl::showGridLine(int index)
{
    const Segment &segment = m_grid[std::size_t(index)];
    // Only moves the line: the constructor has already created the item.
    if (auto *line = static_cast<CanvasLine *>(pbxFunctions.Item(GridName, index)))
        line->SetEnds(segment.X1, segment.Y1, segment.X2, segment.Y2);
}

} // namespace korvale
