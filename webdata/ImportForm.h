#pragma once

#include "webdata/DataManagement.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace korvale {

// "Data Management Tool": the stored symbols with their last stored day, the history
// download and the deletion of stored history (the panel right of the line, shown by "Modify
// History" and hidden by "x"). One instance, shown modally by the main window, which reads
// Dirty afterwards. Its logic is DataManagement; the window shows it and forwards.
class ImportForm : public QDialog
{
    Q_OBJECT
public:
    explicit ImportForm(QWidget *owner = nullptr);
    ~ImportForm() override;
    // The loaded window, or a new one owned by `owner`.
    static ImportForm *Instance(QWidget *owner = nullptr);

    DataManagement &Logic() { return m_logic; }
    // "Exit" (or Esc, or closing the window) asked for the window to be unloaded: its owner
    // reads what it needs, then deletes it.
    bool UnloadRequested() const { return m_unloadRequested; }

    // The window's width in twips: up to the deletion panel's right edge while the panel is
    // shown, else up to the line's end.
    static float LayoutWidth(bool deletionPanelShown);

    QLabel *Label1;
    QTreeWidget *lstSymbols;
    QLabel *Label2;
    QLineEdit *txtFromDate;
    QPushButton *btnSelectAll;
    QPushButton *btnRun;
    QCheckBox *chkAutoAdjust;
    QPushButton *btnModify;
    QPushButton *btnCancel;
    QLabel *Label3;
    QComboBox *cboDataSource;
    QGroupBox *frmProviderImages;
    QLabel *imgYahoo;
    QLabel *imgGoogle;
    QFrame *Line1;
    QWidget *DeletionPanel;
    QPushButton *cmdHide;
    QRadioButton *optAll;
    QRadioButton *optBefore;
    QRadioButton *optAfter;
    QRadioButton *Option2;
    QLineEdit *txtBefore;
    QLineEdit *txtAfter;
    QLineEdit *txtFrom;
    QLabel *Label4;
    QLineEdit *txtTo;
    QPushButton *cmdExecute;
    QLabel *MsgPanel;
    QLabel *StatusPanel;
    QProgressBar *ProgressBar;

    void btnCancel_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QWidget *buildDownloadColumn();
    QWidget *buildDeletionPanel();
    QWidget *buildStatusBar();
    void connectLogic();
    void showDeletionPanel(bool shown);
    void showItems();
    void showItem(int index);
    void listSelectionChanged();
    void showProviderImage();
    void openProviderPage(bool yahoo);
    void setRunning(bool running);

    DataManagement m_logic;
    DataManagement::Deletion m_deletion = DataManagement::Deletion::None;
    bool m_showingItems = false;
    bool m_unloadRequested = false;
};

} // namespace korvale
