#pragma once

#include "webdata/ReportConfigurator.h"

#include <QDialog>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace korvale {

// "Report Configurator": picks a quote report's columns from the quote service's fields, in
// order, with a display format and an alignment for each. Shown modally; it edits the report
// in place, saves it on File > Save and asks whether to save changes when it closes. Its
// logic is ReportConfigurator.
class frmReportConfigurator : public QDialog
{
    Q_OBJECT

public:
    explicit frmReportConfigurator(QWidget *owner = nullptr);
    ~frmReportConfigurator() override;

    ReportConfigurator &Logic() { return m_logic; }
    // Reads the report's stored columns and shows them.
    void SetReport(const std::shared_ptr<Report> &report);

    QListWidget *lbxAvailable;
    QGroupBox *frmDefinition;
    QListWidget *lbxSelected;
    QPushButton *cmdAdd;
    QPushButton *cmdRemove;
    QPushButton *cmdMoveUp;
    QPushButton *cmdMoveDown;
    QGroupBox *frOptions;
    QLineEdit *tbxFormat;
    QComboBox *cboAlignment;
    QAction *mnuFileSave;
    QAction *mnuFileExit;
    QAction *mnuEditUndo;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void showColumns(int selected = -1);
    void showChosen();
    void add();

    ReportConfigurator m_logic;
    bool m_closed = false;
};

} // namespace korvale
