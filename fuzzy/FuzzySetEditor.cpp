/*
 * Joins the fuzzy-set control, a histogram of a data series and the menu commands into one editor.
 * The control holds the set being edited, and the commands fetch it from there; the series is held
 * here and feeds the histogram, the read-out and the proposed name. Saving under another name
 * writes either a copy or an existing set, after which the edited set is read again so that it
 * drops its unsaved changes. Closing is requested through a signal, and QueryClose answers whether
 * it may go ahead.
 */
#include "fuzzy/FuzzySetEditor.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "fuzzy/FuzzyHistogram.h"
#include "fuzzy/FuzzyLogic.h"
#include "fuzzy/FuzzySetControl.h"
#include "fuzzy/FuzzySetEditorHost.h"
#include "fuzzy/FuzzySets.h"
#include "fuzzy/FuzzyTemplates.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "platform/VB.h"

namespace korvale {

namespace {

// The margins the window keeps right of the control and under the histogram.
constexpr float Margin = 256;
// The histogram's part of the window height, before the margin is taken off.
constexpr float HistogramShare = 0.4f;

DSCollection *viewSeries()
{
    View *view = CurrentViewOrNull();
    return view ? view->DSCollection.get() : nullptr;
}

// The names of a collection's items in its order; none without a collection.
template <typename Collection> QStringList namesIn(const Collection *collection)
{
    QStringList names;
    if (collection)
        for (const auto &entry : *collection)
            names << entry.value->Name();
    return names;
}

// The view's set named `name` in any letter case, as the view's collection and the database
// tell names apart; nullptr when none.
FuzzySet *setNamed(const QString &name)
{
    if (FuzzySets *sets = CurrentFuzzySets())
        for (const auto &entry : *sets)
            if (entry.value->Name().compare(name, Qt::CaseInsensitive) == 0)
                return entry.value.get();
    return nullptr;
}

} // namespace

// A window of 6000 by 5000 gives a histogram 1744 high (2000 less the margin) and a control 5744
// wide and 3256 high below it. When either size would be negative, Complete is not set and Resize
// leaves everything where it was.
FuzzySetEditorLayout LayOutFuzzySetEditor(float width, float height)
{
    FuzzySetEditorLayout layout;
    layout.HistogramHeight = height * HistogramShare - Margin;
    const float controlWidth = width - Margin;
    if (layout.HistogramHeight < 0 || controlWidth < 0)
        return layout;
    layout.Control =
        QRectF(0, layout.HistogramHeight, controlWidth, height - layout.HistogramHeight);
    layout.Complete = true;
    return layout;
}

// The inverse of the layout above: the control gets 0.6 of the height plus the margin, so a
// control of 3256 needs a window of 5000.
float FuzzySetEditorHeight(float controlHeight)
{
    return (controlHeight - Margin) / (1 - HistogramShare);
}

FuzzySetEditor::FuzzySetEditor(FuzzySetControl &control, QObject *parent)
    : QObject(parent), m_control(control)
{
    Histogram.BackColor = 0xF0F0F0;
    connect(&m_control, &FuzzySetControl::SliderChange, this, &FuzzySetEditor::showReadOut);
    // The read-out shows a value only during a slide; its end empties it.
    connect(&m_control, &FuzzySetControl::EndSlide, this,
            [this] { m_control.SetDisplayValue({}); });
}

FuzzySetEditor::~FuzzySetEditor() = default;

// Inside this class the method's name hides the type of the same name, which is why the type is
// written korvale::FuzzySet in the members below.
std::shared_ptr<FuzzySet> FuzzySetEditor::FuzzySet() const
{
    return m_control.FuzzySet();
}

void FuzzySetEditor::SetFuzzySet(const std::shared_ptr<korvale::FuzzySet> &set)
{
    m_control.SetFuzzySet(set);
    // Without a set the control is emptied but the caption stays as it was.
    if (set) {
        m_caption = QStringLiteral("Fuzzy Set: ") + set->Name();
        emit CaptionChanged(m_caption);
    }
}

void FuzzySetEditor::SetDataSeries(const std::shared_ptr<korvale::DataSeries> &series)
{
    Histogram.Cls();
    // The former series must be let go first, or its origin changes would still redraw this
    // editor.
    disconnect(m_originChange);
    m_series = series;
    m_seriesName = series ? series->Name() : QString();
    emit DataSeriesNameChanged(m_seriesName);
    if (!series)
        return;
    m_originChange =
        connect(series.get(), &DataSeries::OriginChange, this, &FuzzySetEditor::Redraw);
    Redraw();
}

void FuzzySetEditor::DrawHistogram()
{
    if (!m_series)
        return;
    m_control.SetMinValue(QVariant::fromValue<qint16>(-3));
    m_control.SetMaxValue(QVariant::fromValue<qint16>(3));
    // Sixty intervals from -3 to 3 make each one 0.1 wide.
    m_control.SetIntervals(60);
    DrawHistogramBins(Histogram, CountHistogramBins(*m_series), quint32(m_series->Color()));
}

void FuzzySetEditor::Redraw()
{
    m_control.Redraw();
    DrawHistogram();
}

void FuzzySetEditor::Resize(float width, float height, float rowHeight, float twipsPerPixel)
{
    const FuzzySetEditorLayout layout = LayOutFuzzySetEditor(width, height);
    if (!layout.Complete)
        return;
    m_control.Resize(float(layout.Control.width()), float(layout.Control.height()), rowHeight,
                     twipsPerPixel);
    // Comes after the control's own resize, because the histogram is lined up with the function
    // box and asks the control where that box now lies.
    PlaceHistogram(layout, twipsPerPixel);
}

void FuzzySetEditor::PlaceHistogram(const FuzzySetEditorLayout &layout, float twipsPerPixel)
{
    m_histogramRect =
        QRectF(layout.Control.left() + m_control.FunctionBoxLeft(), layout.HistogramTop,
               m_control.FunctionBoxWidth(), layout.HistogramHeight);
    // There are 1440 twips to an inch, so the second argument is the resolution: 15 twips per
    // pixel gives 96 pixels per inch.
    Histogram.Resize(m_control.PixelRect(m_histogramRect).size(), 1440.0 / twipsPerPixel);
    DrawHistogram();
}

void FuzzySetEditor::showReadOut(float value)
{
    if (!m_series)
        return;
    // The handle's value counts standard deviations. With a deviation of 2 and a mean of 10, a
    // handle at 1.5 reads 3, or 13 when the origin is 1 and the mean is added.
    double shown = double(value) * m_series->StdDeviation;
    if (m_series->Origin() == 1)
        shown += m_series->Mean;
    m_control.SetDisplayValue(vb::CStr(shown));
}

// ---- Menus ----

QStringList FuzzySetEditor::OpenItems()
{
    return namesIn(CurrentFuzzySets());
}

QStringList FuzzySetEditor::ViewItems()
{
    return namesIn(viewSeries());
}

bool FuzzySetEditor::SaveAsEnabled() const
{
    return FuzzySet() && FuzzySet()->RecId != 0;
}

bool FuzzySetEditor::SaveEnabled() const
{
    return FuzzySet() && FuzzySet()->Dirty();
}

void FuzzySetEditor::Open(int position)
{
    if (const FuzzySets *sets = CurrentFuzzySets())
        if (auto set = sets->Item(position))
            SetFuzzySet(set);
}

void FuzzySetEditor::Save()
{
    if (const auto set = FuzzySet()) {
        // A set that could not be saved is as changed as it was (the message has said why).
        const bool wasDirty = set->Dirty();
        // The flag is raised first so that Save meets a changed set even when nothing was edited.
        set->SetDirty(true);
        if (!set->Save())
            set->SetDirty(wasDirty);
    }
}

// Stores the set's functions under the name given, in a new set or over an existing one. The
// window is asked to close only once that has worked; a dismissed box, a blank name, a refusal or
// a failed save leaves it open.
void FuzzySetEditor::SaveAs()
{
    const auto set = FuzzySet();
    if (!set)
        return;
    const std::optional<QString> answer = Dialogs().InputBox(
        QStringLiteral("Save as:"), QStringLiteral("Saving Fuzzy Set"), SaveAsProposal());
    if (!answer)
        return;
    if (answer->trimmed().isEmpty()) {
        MsgBoxShow(QStringLiteral("A name is needed."), MsgBox::Exclamation);
        return;
    }
    korvale::FuzzySet *existing = setNamed(*answer);
    if (existing) {
        if (MsgBoxShow(QStringLiteral("A fuzzy set with that name already exists.  Do you cant "
                                      "to reaplace it?"),
                       MsgBox::YesNo | MsgBox::Question,
                       QStringLiteral("Saving fuzzy set ") + set->Name()) != MsgBox::Yes)
            return;
        if (!replace(*existing))
            return;
    } else if (!saveAsNew(*answer)) {
        return;
    }
    emit CloseRequested();
}

QString FuzzySetEditor::SaveAsProposal() const
{
    // The shown series' name goes before the set's own.
    if (m_series)
        return m_series->Name();
    const auto set = FuzzySet();
    return set ? set->Name() : QString();
}

bool FuzzySetEditor::saveAsNew(const QString &name)
{
    const auto set = FuzzySet();
    const auto copy = set->Clone(name);
    copy->SetDirty(true);
    View *view = CurrentViewOrNull();
    // The copy belongs to the current view; without one it stays with the original's view.
    copy->ViewId = view ? view->RecId : set->ViewId;
    copy->Tag.clear();
    if (!copy->Save())
        return false;
    // The edits now live in the stored copy, so the original goes back to its stored state. This
    // waits for the save to succeed, as a failure must leave the edits in the control.
    reread();
    if (FuzzySets *sets = CurrentFuzzySets())
        sets->Add(copy);
    if (Host)
        Host->AddFuzzySetNode(*copy);
    return true;
}

bool FuzzySetEditor::replace(korvale::FuzzySet &target)
{
    const auto set = FuzzySet();
    // Saving a set over itself needs no copying; its changed flag, cleared or not, tells whether
    // the save worked.
    if (&target == set.get()) {
        Save();
        return !set->Dirty();
    }
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return false;
    // The target takes the functions only when it can be stored with them.
    const QString notDone = QStringLiteral("The fuzzy set %1 was not saved").arg(target.Name());
    DBConnection::Transaction replacing(*db);
    if (!replacing.Begun(notDone))
        return false;
    // Holds the target's functions from before the copy, so that a failed save or commit can put
    // them back together with the changed flag.
    const std::shared_ptr<korvale::FuzzySet> former = target.Clone(target.Name());
    const bool wasDirty = target.Dirty();
    target.CopyFunctionsFrom(*set);
    target.SetDirty(true);
    if (!target.Save() || !replacing.Committed(notDone)) {
        target.CopyFunctionsFrom(*former);
        target.SetDirty(wasDirty);
        return false;
    }
    // The edited set drops its changes, which are now stored in the target.
    reread();
    if (Host)
        Host->SelectTreeViewNode(GetObjectPath(&target));
    return true;
}

// Returns the edited set to its stored state. The control lets go of it before the read and takes
// it back afterwards, so it does not keep lines of functions that the read replaces; the local
// pointer keeps the set alive in between.
void FuzzySetEditor::reread()
{
    const auto set = FuzzySet();
    if (!set)
        return;
    m_control.SetFuzzySet(nullptr);
    set->Read();
    m_control.SetFuzzySet(set);
}

void FuzzySetEditor::Cancel()
{
    reread();
    emit CloseRequested();
}

void FuzzySetEditor::DeleteFunction()
{
    m_control.DeleteSelectedFunction();
}

void FuzzySetEditor::Clear()
{
    m_control.ClearVectors();
    // ClearVectors marks a change only through the functions it deletes, so a set that was already
    // empty is marked here.
    if (const auto set = FuzzySet())
        set->SetDirty(true);
}

void FuzzySetEditor::ShowSeries(int position)
{
    const DSCollection *all = viewSeries();
    // Positions count from 1; one outside the collection is ignored.
    if (!all || position < 1 || position > all->Count())
        return;
    const auto series = all->Item(position);
    SetDataSeries(series);
    if (series && Host)
        Host->SelectSeries(*series);
}

void FuzzySetEditor::InsertFunction(qint32 style)
{
    m_control.InsertFunction(style);
}

// Replaces all the set's functions with the rows of a template. Each function gets its colour and
// points before it is loaded into the control, so its lines are made from the final values.
void FuzzySetEditor::InsertFullSet(int functions)
{
    const auto set = FuzzySet();
    if (!set)
        return;
    m_control.ClearVectors();
    for (const FuzzyTemplateFunction &row : FuzzyTemplate(functions)) {
        const auto function = set->CreateFunction(row.Style, QString::fromLatin1(row.Predicate));
        function->Color = row.Color;
        function->PointA = row.A;
        function->PointB = row.B;
        function->PointC = row.C;
        function->PointD = row.D;
        m_control.LoadFunction(function);
    }
    m_control.Redraw();
    set->SetDirty(true);
}

// Returns true when the window may close. After Yes that depends on the save having cleared the
// changed flag, so a failed save keeps the window open; No drops the edits first, and any other
// answer keeps both the window and the edits.
bool FuzzySetEditor::QueryClose()
{
    const auto set = FuzzySet();
    if (!set || !set->Dirty())
        return true;
    switch (
        MsgBoxShow(QStringLiteral("This fuzzy set has changed.  Do you want to save the changes?"),
                   MsgBox::YesNoCancel | MsgBox::Question, QStringLiteral("Save Changes?"))) {
    case MsgBox::Yes:
        Save();
        return !set->Dirty();
    case MsgBox::No:
        reread();
        return true;
    default:
        return false;
    }
}

} // namespace korvale
