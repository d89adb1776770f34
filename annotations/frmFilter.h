#pragma once

#include "annotations/FilterScreen.h"

#include <QWidget>

class QCheckBox;
class QKeyEvent;
class QComboBox;
class QPushButton;
class QShowEvent;
class QTabWidget;

namespace korvale {

class PropertyGrid;

// "Follow List Filter": the tool window where the person sets up the follow-list filter
// (the global Filter): on the page "General" a technical condition ("<All>", "Breakouts",
// "Gaps") and three further conditions, on "Custom Properties" the values wanted for the
// user-defined follow-item properties. Apply screens the follow list (FilterScreen), Reset
// switches the filter off, Close (or Esc) unloads the window. Not modal; it keeps no state file.
// The main window opens it (Tools > "Filter...") and calls ApplyFilter after re-reading the follow
// list while the filter is on, and Update after a follow-list property changed.
class frmFilter : public QWidget
{
    Q_OBJECT
public:
    explicit frmFilter(QWidget *owner = nullptr);

    // Runs the screen with the conditions shown; false when the person stopped it (Esc).
    Q_INVOKABLE bool ApplyFilter();
    // Shows the filter's property values again and the open-positions condition.
    Q_INVOKABLE void Update();

    QTabWidget *TabStrip;
    QComboBox *cboAlgorithm;
    QCheckBox *chkFlagged;
    QCheckBox *chkOpenPositions;
    QCheckBox *chkResetCustom;
    PropertyGrid *ctlProperties;
    QPushButton *cmdApply;
    QPushButton *cmdReset;
    QPushButton *cmdClose;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void cmdReset_Click();
    QWidget *generalPage();
};

} // namespace korvale
