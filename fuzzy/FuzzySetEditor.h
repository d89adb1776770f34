#pragma once

#include "fuzzy/FuzzySet.h"
#include "platform/Canvas.h"

#include <QMetaObject>
#include <QObject>
#include <QRectF>
#include <QStringList>
#include <memory>

namespace korvale {

class DataSeries;
class FuzzySetControl;
class FuzzySetEditorHost;

// Where the editor window's parts go in its inner area of `width` by `height` twips: the
// control across the window but for a margin on the right, under the histogram, which takes
// four tenths of the height less a margin. Complete is false when the area is too small.
struct FuzzySetEditorLayout
{
    QRectF Control;
    float HistogramTop = 0;
    float HistogramHeight = 0;
    bool Complete = false;
};
FuzzySetEditorLayout LayOutFuzzySetEditor(float width, float height);
// The inner height that gives the control `controlHeight` twips in that layout.
float FuzzySetEditorHeight(float controlHeight);

// The fuzzy-set editor without its window: edits one fuzzy set of the current view in a
// FuzzySetControl over the histogram of one data series' normalised values, and carries out
// the window's menu commands. The window shows the caption, the series' name and the menus
// it offers, and closes when asked to.
class FuzzySetEditor : public QObject
{
    Q_OBJECT
public:
    explicit FuzzySetEditor(FuzzySetControl &control, QObject *parent = nullptr);
    ~FuzzySetEditor() override;

    // The histogram of the data series, above the control's function box.
    Canvas Histogram{QStringLiteral("Histogram")};
    // The main window's chart and explorer; none when the editor stands alone.
    FuzzySetEditorHost *Host = nullptr;

    // The edited set, held by the control. Setting a set shows it and names it in the
    // caption ("Fuzzy Set: " and its name).
    std::shared_ptr<korvale::FuzzySet> FuzzySet() const;
    void SetFuzzySet(const std::shared_ptr<korvale::FuzzySet> &set);
    QString Caption() const { return m_caption; }

    // The series whose histogram is shown; its name is shown with it. Its OriginChange
    // redraws.
    const std::shared_ptr<korvale::DataSeries> &DataSeries() const { return m_series; }
    void SetDataSeries(const std::shared_ptr<korvale::DataSeries> &series);
    QString DataSeriesName() const { return m_seriesName; }

    // Sets the control's range to -3 ... 3 in 60 intervals and draws the histogram of the
    // series, if there is one.
    void DrawHistogram();
    // The control, then the histogram.
    void Redraw();
    // Lays the control and the histogram out in the window's inner area (twips) and draws
    // the histogram; the control's bottom row is `rowHeight` high. Nothing when the area is
    // too small.
    void Resize(float width, float height, float rowHeight, float twipsPerPixel = 15);
    // The histogram's part of that: placed over the function box of the control as it is now
    // laid out, and drawn.
    void PlaceHistogram(const FuzzySetEditorLayout &layout, float twipsPerPixel);
    // The histogram's place in the window, in twips (above the function box).
    QRectF HistogramRect() const { return m_histogramRect; }

    // ---- Menus ----
    // File > Open: the names of the current view's sets in their order (none when it has
    // none); View: the names of the view's data series. Both are taken when the window loads.
    static QStringList OpenItems();
    static QStringList ViewItems();
    // File: "Save as ..." for a stored set only, "Save" for a changed one.
    bool SaveAsEnabled() const;
    bool SaveEnabled() const;

    // File > Open: the set at that position of the view's sets becomes the edited set; the one
    // before is neither saved nor asked about.
    void Open(int position);
    // File > Save: saves the edited set (its own messages say what went wrong); a set that
    // was not saved stays as changed as it was.
    void Save();
    // File > Save as ...: asks for a name; a new name stores a copy of the set (a fuzzifier)
    // in the view, drops the unsaved edits of the edited set and asks to close. A name that a
    // set of the view has (in any letter case) asks whether to replace that set: Yes gives it
    // copies of the edited set's functions (it keeps its own name and settings), stores it,
    // drops the unsaved edits of the edited set and asks to close. Nothing is dropped when a
    // save fails, and a set that was to be replaced keeps its functions.
    void SaveAs();
    // The name Save as proposes: the series' name when a series is shown, else the set's.
    QString SaveAsProposal() const;
    // File > Cancel: drops the unsaved edits (a set never stored keeps them) and asks to close.
    void Cancel();
    // Edit > Delete and Edit > Clear.
    void DeleteFunction();
    void Clear();
    // View: the series at that position of the view's series becomes the editor's series and
    // the chart's current series.
    void ShowSeries(int position);
    // Insert: a function of a style (1 to 4), or a full set from the template of 2, 3 or 5
    // functions in place of every function of the set.
    void InsertFunction(qint32 style);
    void InsertFullSet(int functions);

    // Before the window closes: a changed set asks "Save Changes?"; Yes saves (a failed save
    // keeps the window), No drops the edits, Cancel keeps the window. True when it may close.
    bool QueryClose();

signals:
    void CaptionChanged(const QString &caption);
    void DataSeriesNameChanged(const QString &name);
    // A command ended the editing; the window closes (asking QueryClose as any close does).
    void CloseRequested();

private:
    // Drops the edited set's unsaved edits and shows it again as stored.
    void reread();
    bool saveAsNew(const QString &name);
    bool replace(korvale::FuzzySet &target);
    void showReadOut(float value);

    FuzzySetControl &m_control;
    std::shared_ptr<korvale::DataSeries> m_series;
    QMetaObject::Connection m_originChange;
    QString m_caption = QStringLiteral("Fuzzy Set Editor");
    QString m_seriesName;
    QRectF m_histogramRect;
};

} // namespace korvale
