#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QFrame;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace korvale {

class Strategy;

// The case viewer: the rows of a strategy's case log for one period (the numbers its
// evaluation wrote onto places), with buttons that step through the periods and move the
// chart along. Items are keyed "Row" + the log's row number (Row2 is the first after the
// headings). Its place, size and column widths are kept in "frmCase.bag" in the program
// folder (a width of 0 or none reads as 1200 twips). One window for the run (Instance).
class frmCase : public QWidget
{
    Q_OBJECT

public:
    explicit frmCase(QWidget *owner = nullptr);
    // The loaded viewer, or a new one owned by `owner`.
    static frmCase &Instance(QWidget *owner);
    static bool Loaded();

    // The last period the navigation buttons reach (the chart's study periods).
    qint32 MaxPeriods = 0;
    // Moves the chart to a period (its current period, then its crosshair); every button
    // calls it with the display period.
    std::function<void(qint32 period)> MoveChart;

    // Shows the case of the period: the list is built anew when the log's rows differ from
    // the rows shown (another strategy or another path through the net), else only the
    // "Value" column changes. Without a strategy, or when its net can't be cast, the list and
    // the period box stay as they were. The display period does not change.
    void ShowCase(qint32 period);
    qint32 DisplayPeriod() const { return m_displayPeriod; }
    // Stores the period, shows its case and writes it into the period box.
    void SetDisplayPeriod(qint32 period);
    const std::shared_ptr<korvale::Strategy> &Strategy() const { return m_strategy; }
    void SetStrategy(const std::shared_ptr<korvale::Strategy> &strategy) { m_strategy = strategy; }

    // The list's rows as shown, the key of each first: for tests and scripts.
    QList<QStringList> Rows() const;

    void btnMoveFirst_Click();
    void btnMovePrevious_Click();
    void btnMoveNext_Click();
    void btnMoveLast_Click();

    QTreeWidget *List;
    QFrame *frmScroll;
    QPushButton *btnMoveFirst;
    QPushButton *btnMovePrevious;
    QPushButton *btnMoveNext;
    QPushButton *btnMoveLast;
    QLineEdit *txtPeriod;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadState();
    void saveState() const;
    void fillList(const QList<QStringList> &log);
    bool sameRows(const QList<QStringList> &log) const;
    void step(qint32 period);

    std::shared_ptr<korvale::Strategy> m_strategy;
    qint32 m_displayPeriod = 0;
};

} // namespace korvale
