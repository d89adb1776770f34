#pragma once

#include <QWidget>
#include <memory>

class QCloseEvent;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvale {

class PropertyGrid;
class Scheduler;

// "Scheduler": the macro schedules in a list (a check box on each row takes the schedule into
// timed runs), the selected one in the property grid, and the timer that runs the due macros
// while it is started. One instance, modeless, owned by the main window; hiding it keeps the
// timer running, closing it stops the timer. The schedules stay with the globals.
class frmScheduler : public QWidget
{
    Q_OBJECT
public:
    explicit frmScheduler(QWidget *owner = nullptr);
    ~frmScheduler() override;

    // The loaded window, or a new one owned by `owner`.
    static frmScheduler *Instance(QWidget *owner);

    Scheduler &Logic() const { return *m_logic; }
    // Shows the row of the schedule with that key anew.
    void UpdateRow(const QString &key);

    QTreeWidget *ScheduleList;
    PropertyGrid *ctlProperties;
    QPushButton *cmdNew;
    QPushButton *cmdDelete;
    QPushButton *cmdSave;
    QPushButton *cmdTimer;
    QPushButton *cmdNextRun;
    QPushButton *cmdRunNow;
    QPushButton *cmdHide;
    QPushButton *cmdClose;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FillScheduleList();
    void showSelected();
    void rowChecked(QTreeWidgetItem *row, int column);
    QTreeWidgetItem *rowOf(const QString &key) const;

    std::unique_ptr<Scheduler> m_logic;
    bool m_filling = false;
};

} // namespace korvale
