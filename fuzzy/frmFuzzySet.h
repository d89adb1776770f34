#pragma once

#include "fuzzy/FuzzySetEditor.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;

namespace korvale {

class CanvasWidget;
class ctlFuzzySet;

// "Fuzzy Set Editor": the tool window in which the person shapes the membership functions
// of one fuzzy set of the current view over the histogram of a data series. One instance;
// the main window opens it with a set and, when the chart's current series suits, a series,
// and hands it the series the person selects on an indicator pane while it is open. Closing
// it with unsaved changes asks whether to save them. Its logic is FuzzySetEditor.
class frmFuzzySet : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmFuzzySet(QWidget *owner = nullptr);
    // The loaded window, or a new one owned by `owner`.
    static frmFuzzySet *Instance(QWidget *owner = nullptr);

    FuzzySetEditor &Editor() { return m_editor; }
    std::shared_ptr<korvale::FuzzySet> FuzzySet() const { return m_editor.FuzzySet(); }
    void SetFuzzySet(const std::shared_ptr<korvale::FuzzySet> &set) { m_editor.SetFuzzySet(set); }
    const std::shared_ptr<korvale::DataSeries> &DataSeries() const { return m_editor.DataSeries(); }
    void SetDataSeries(const std::shared_ptr<korvale::DataSeries> &series)
    {
        m_editor.SetDataSeries(series);
    }
    void Redraw() { m_editor.Redraw(); }

    // The editing control (named "ctlFuzzySet"), the histogram over it and the series' name.
    ctlFuzzySet *FuzzyControl;
    CanvasWidget *Histogram;
    QLabel *lblDataSeriesName;

    QMenu *mnuFile;
    QMenu *mnuFileOpen;
    QAction *mnuFileSave;
    QAction *mnuFileSaveAs;
    QAction *mnuFileCancel;
    QAction *mnuFileExit;
    QMenu *mnuEdit;
    QAction *mnuEditDelete;
    QAction *mnuEditClear;
    QMenu *mnuView;
    QMenu *mnuInsert;
    QAction *mnuInsertLeftSholder;
    QAction *mnuInsertRightShoulder;
    QAction *mnuInsertTrapezoid;
    QAction *mnuInsertTriangle;
    QMenu *mnuInsertFullSet;
    QAction *mnuHelp;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void fillOpenAndView();
    void layOut();
    // The smallest size keeps the plot usable: it grows with the font, as the row of controls
    // under the plot does.
    void fitSmallestSize();

    FuzzySetEditor m_editor;
};

} // namespace korvale
