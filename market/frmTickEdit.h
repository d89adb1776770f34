#pragma once

#include "core/ChangeSaver.h"
#include "core/TypedInput.h"
#include "market/TickEditor.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvale {

// What the tick editor needs of the chart window that opens it: the chart follows the bar the
// editor shows. The main window implements it.
class TickChart
{
public:
    virtual ~TickChart() = default;
    // Makes the period the chart's current period.
    virtual void SetCurrentPeriod(int period) = 0;
    // Moves the vertical crosshair to the chart's current period.
    virtual void PositionVCrossHair() = 0;
    // The editor changed stored price rows: the chart loads its prices again, so that its bars
    // and the series computed from them show the change, and returns the price series it shows
    // now.
    virtual std::shared_ptr<PriceSeries> ReloadPrices() = 0;
};

// "Tick Editor": one bar of the chart's price series at a time, as held and as stored; steps
// through the bars, corrects, adds and deletes daily price rows and adjusts a symbol's
// earlier adjusted closes. One instance, not modal, owned by the main window. Edits stay
// marked as changed until Save or Cancel; showing another bar first asks whether to save
// them, and so do the window's own close (its close box, Close, Esc) and the program's closing
// (HeldChanges), each after taking what is still typed in a box (TakeTyped).
class frmTickEdit : public QWidget, public ChangeHolder, public TypedInput
{
    Q_OBJECT
    Q_INTERFACES(korvale::TypedInput)
public:
    explicit frmTickEdit(QWidget *owner = nullptr);
    // The loaded window, or a new one owned by `owner`.
    static frmTickEdit *Instance(QWidget *owner = nullptr);

    // Set when a save or an adjustment changed the series; cleared each time the window is
    // shown. The main window reloads the symbol when it finds it set.
    bool SeriesDirty() const { return m_editor.SeriesDirty; }
    void SetSeriesDirty(bool dirty) { m_editor.SeriesDirty = dirty; }
    const std::shared_ptr<PriceSeries> &Series() const { return m_editor.Series; }
    // Takes the series and shows its first bar, once the bar on show was left (what is typed
    // taken, a changed bar saved or given up as the person answers); false, keeping the series
    // and the bar, when it was not.
    bool SetPriceSeries(std::shared_ptr<PriceSeries> series);
    int CurrentPeriod() const { return m_editor.Period; }
    // Shows bar n (the last bar for a larger n) with the fields locked, once the bar on show
    // was left as above.
    void SetCurrentPeriod(int n);
    const Price &CurrentPrice() const { return m_editor.Bar; }
    // Shows a bar; false when the bar on show had changes that could not be saved.
    bool SetCurrentPrice(const Price &bar);
    bool EditingAllowed() const { return m_editingAllowed; }
    void SetEditingAllowed(bool allowed);
    // A changed bar: "Do you want to save the changes?", as when another bar is shown. Yes
    // stores it with the closing, No gives the changes up and shows the bar as it is (the
    // changes and their texts come back when the closing stores nothing).
    ChangeSaver HeldChanges() override;
    // The box of the bar being edited that last had the focus is left, as Tab leaves it: its
    // text is checked and a difference marks the bar changed. False when the text is not a
    // value (the message has said so).
    bool TakeTyped() override;

    // The chart that follows the editor; null when there is none.
    TickChart *Chart = nullptr;

    QFrame *Frame1;
    QPushButton *btnMoveFirst;
    QPushButton *btnMovePrevious;
    QPushButton *btnMoveNext;
    QPushButton *btnMoveLast;
    QLineEdit *txtPeriod;
    // The columns, in the order of TickBox: as held, and as stored (editable).
    std::array<QLineEdit *, 6> Adjusted; // txtAdjDate ... txtAdjVolume
    std::array<QLineEdit *, 7> Actual;   // txtActDate ... txtActVolume, txtAdjustedClose
    QLabel *lblAdjustedClose;
    QLineEdit *txtMessage;
    QCheckBox *chkExcluded;
    QPushButton *btnAdd;
    QPushButton *btnEdit;
    QPushButton *btnSave;
    QPushButton *btnCancel;
    QPushButton *btnDelete;
    QPushButton *btnAdjust;
    QPushButton *btnClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Takes what is typed and asks about a changed bar as showing another bar does; the window
    // stays open when a text or the save was refused.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void showBar();
    // Leaves the bar on show (a changed bar saved or given up) and shows bar n; what is still
    // typed is not taken first.
    void showPeriod(int n);
    // Before another bar is shown: a changed bar is saved or its changes dropped, as the
    // person answers. False when the save was refused (the bar stays on show).
    bool leaveBar();
    void LockPriceFields(bool editing);
    TickTexts actualTexts() const;
    // A navigation step, which the chart follows.
    void navigate(int period);
    // The chart loads its prices again and the editor takes the series it shows now; nothing
    // without a chart.
    void reloadChart();
    // After stored rows changed: the chart reloads, and the editor goes on with the series the
    // chart shows now (the same series without a chart), on the first bar dated `from` or later
    // (after it, when `after`), or the last bar.
    void followStoredPrices(const QDate &from, bool after = false);
    void stepPrevious();
    void stepNext();
    void applyTypedPeriod();
    void startEditing();
    void btnAdd_Click();
    void btnSave_Click();
    void btnCancel_Click();
    void btnDelete_Click();
    void btnAdjust_Click();
    // Whether a widget is a box of the bar as stored (editable).
    bool isActualBox(const QObject *widget) const;
    // Checks an edited box's text as leaving it does; false when it is not a value.
    bool leaveBox(QLineEdit *box);
    // The button whose Alt letter the key is, or nothing.
    QPushButton *ownMnemonic(const QKeyEvent &event) const;

    TickEditor m_editor;
    bool m_editingAllowed = false;
};

} // namespace korvale
