#include "portfolio/forms/frmWait.h"

#include "core/FormSupport.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "portfolio/formlogic/PortfolioFormState.h"
#include "portfolio/model/Portfolio.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace korvale {

namespace {

// Redraws the window without letting the person's input through.
void redraw()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

frmWait::frmWait(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint), lblMessage(new QLabel),
      lblPleaseWait(
          new QLabel(QStringLiteral("Please wait while portfolio positions are recalculated."))),
      ProgressBar(new QProgressBar), lblStatus(new QLabel)
{
    setObjectName(QStringLiteral("frmWait"));
    setModal(true);
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    lblPleaseWait->setFont(bold);
    lblPleaseWait->setWordWrap(true);
    lblPleaseWait->setAlignment(Qt::AlignCenter);
    ProgressBar->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    for (QWidget *control :
         {static_cast<QWidget *>(lblMessage), static_cast<QWidget *>(lblPleaseWait),
          static_cast<QWidget *>(ProgressBar), static_cast<QWidget *>(lblStatus)})
        layout->addWidget(control);
    FixDesignedOrContentSize(*this, QSizeF(4470, 2565));
}

void frmWait::Message(const QString &text)
{
    lblMessage->setText(text);
}

void frmWait::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    QTimer::singleShot(0, this, [this] {
        redraw();
        RecalcPositions();
        accept();
    });
}

void frmWait::RecalcPositions()
{
    if (!Portfolio)
        return;
    m_working = true;
    ProgressBar->setMaximum(std::max(1, Portfolio->Transactions.Count()));
    mCounter = 0;
    const auto connection = connect(Portfolio.get(), &Portfolio::TransactionProcessed, this,
                                    &frmWait::Portfolio_TransactionProcessed);
    try {
        const WaitCursor wait;
        Portfolio->TransactionsLoaded = false;
        Portfolio->ReadTransactions();
        Portfolio->RecalcPositions();
        // The positions rebuilt are stored with the portfolio.
        Portfolio->SetDirty(true);
    } catch (const Error &error) {
        MsgBoxShow(error.Description);
    }
    disconnect(connection);
    ProgressBar->setValue(0);
    m_working = false;
}

void frmWait::Portfolio_TransactionProcessed(const Transaction &transaction)
{
    ++mCounter;
    if (mCounter <= ProgressBar->maximum())
        ProgressBar->setValue(mCounter);
    lblStatus->setText(ProcessingText(transaction));
    redraw();
}

void frmWait::closeEvent(QCloseEvent *event)
{
    if (m_working)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmWait::keyPressEvent(QKeyEvent *event)
{
    // Esc would close the window in the middle of the work.
    if (!m_working)
        QDialog::keyPressEvent(event);
}

} // namespace korvale
