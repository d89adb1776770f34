#pragma once

#include "portfolio/formlogic/TransactionEntry.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace korvale {

class Portfolio;

// "Transaction Form": the modal window in which a transaction of a portfolio is entered or
// changed. The caller hands it a transaction (SetTransaction), may write boxes and
// Calculate, shows it (ShowModal) and reads Action: "Okay" once Okay has posted the
// transaction to its portfolio (placed, stored, its symbol's positions rebuilt and all
// positions saved, the portfolio window refreshed), "Cancel" otherwise. A transaction that
// could not be posted keeps the window open with what was typed. One window for the
// run; its set-up (the type list, the categories, the default units and fees) runs again at
// the first use after each closing.
class TransactionForm : public QDialog
{
    Q_OBJECT

public:
    static TransactionForm &Instance();
    static TransactionForm *Existing();
    ~TransactionForm() override;

    // Holds the transaction and fills the boxes from it, after taking its portfolio (by
    // PortfolioId) from the application's portfolios.
    void SetTransaction(const std::shared_ptr<korvale::Transaction> &transaction);
    std::shared_ptr<korvale::Transaction> Transaction() const { return m_transaction; }
    // Holds the portfolio; the title becomes "Portfolio: " and its name.
    void SetPortfolio(const std::shared_ptr<korvale::Portfolio> &portfolio);
    std::shared_ptr<korvale::Portfolio> Portfolio() const { return m_portfolio; }
    // A symbol put into the Symbol box; the posting takes the box's text.
    void SetSymbol(const QString &symbol);
    QString Symbol() const { return m_symbol; }
    // Recomputes the Total box; its value, or nothing when a box holds no number (the
    // person is told, and the box keeps its text).
    std::optional<float> Calculate();
    // Shows the window modally over `owner`, centred on it; returns Action.
    QString ShowModal(QWidget *owner);

    // The type code of the selected type.
    qint32 TransType = korvale::TransType::Buy;
    // "Cancel" from each showing until Okay posts.
    QString Action = QStringLiteral("Cancel");
    // Set by any edit, cleared at each showing.
    bool Dirty = false;

    // The boxes as they stand.
    TransactionBoxes Boxes() const;

    QLabel *lblDate;
    QLineEdit *tbxDate;
    QLabel *lblTransaction;
    QComboBox *cboTransactionType;
    QLabel *lblSymbol;
    QLineEdit *tbxSymbol;
    QLabel *lblUnits;
    QLineEdit *tbxUnits;
    QLabel *lblCategory;
    QComboBox *cboCategory;
    QLabel *lblPrice;
    QLineEdit *tbxPrice;
    QLabel *lblCommission;
    QLineEdit *tbxCommission;
    QLabel *lblTotal;
    QLineEdit *tbxTotal;
    QLabel *lblMemo;
    QPlainTextEdit *tbxMemo;
    QPushButton *btnOkay;
    QPushButton *btnCancel;
    QLabel *lblWait;

    void btnOkay_Click();
    void cboTransactionType_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TransactionForm(QWidget *owner);
    void setUp();
    void editMemo();

    std::shared_ptr<korvale::Portfolio> m_portfolio;
    std::shared_ptr<korvale::Transaction> m_transaction;
    QString m_symbol;
    // The set-up has run since the window was last closed.
    bool m_setUp = false;
};

} // namespace korvale
