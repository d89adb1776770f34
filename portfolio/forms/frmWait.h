#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;

namespace korvale {

class Portfolio;
class Transaction;

// The wait window of a full recalculation: modal, it reloads the transactions of Portfolio and
// rebuilds every position as soon as it is shown, showing each transaction replayed (the
// portfolio is then changed: its positions are stored with it), and then closes itself. The person
// can neither close it nor reach another window meanwhile, so no portfolio is switched or deleted
// under the recalculation.
class frmWait : public QDialog
{
    Q_OBJECT

public:
    explicit frmWait(QWidget *owner = nullptr);

    // The portfolio to recalculate; nothing happens without one.
    std::shared_ptr<korvale::Portfolio> Portfolio;
    // The number of transactions replayed in this recalculation.
    qint32 mCounter = 0;

    void Message(const QString &text);
    void RecalcPositions();

    QLabel *lblMessage;
    QLabel *lblPleaseWait;
    QProgressBar *ProgressBar;
    QLabel *lblStatus;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Portfolio_TransactionProcessed(const Transaction &transaction);

    bool m_started = false;
    bool m_working = false;
};

} // namespace korvale
