/*
 * Edits one transaction in a modal dialog that is kept and reused between calls. A caller hands
 * over the transaction, which fills the boxes, then calls ShowModal and compares the returned text
 * to learn whether it was posted. Okay recomputes the total, writes the boxes into the caller's
 * own object and posts it to the portfolio; only success closes the dialog. Lists and categories
 * are loaded once per opening, governed by m_setUp, which each closing clears. Leaving a number
 * box recomputes the total through the event filter.
 */
#include "portfolio/forms/TransactionForm.h"

#include "core/FormSupport.h"
#include "core/Globals.h"
#include "core/MemoForm.h"
#include "platform/DialogService.h"
#include "platform/FormRegistry.h"
#include "platform/VB.h"
#include "platform/VBConvert.h"
#include "portfolio/forms/PortfolioForm.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/model/Portfolios.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace korvale {

namespace {

const QString WindowName = QStringLiteral("TransactionForm");
// Not an owning pointer: the constructor sets it and the destructor clears it, so it never
// outlives the dialog.
TransactionForm *instance = nullptr;

QLabel *label(const QString &caption)
{
    auto *l = new QLabel(caption);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit *numberBox()
{
    auto *box = new QLineEdit;
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

TransactionForm &TransactionForm::Instance()
{
    // Created without an owner; ShowModal attaches the dialog to the window that calls it.
    if (!instance)
        instance = new TransactionForm(nullptr);
    return *instance;
}

TransactionForm *TransactionForm::Existing()
{
    return instance;
}

// The window goes with the window that owned it last.
TransactionForm::~TransactionForm()
{
    // Only the registered dialog clears the pointer, so destroying another instance can't
    // unregister the current one.
    if (instance == this)
        instance = nullptr;
}

TransactionForm::TransactionForm(QWidget *owner)
    : QDialog(owner), lblDate(label(QStringLiteral("Date"))), tbxDate(new QLineEdit),
      lblTransaction(label(QStringLiteral("Transaction"))), cboTransactionType(new QComboBox),
      lblSymbol(label(QStringLiteral("Symbol"))), tbxSymbol(new QLineEdit),
      lblUnits(label(QStringLiteral("Units"))), tbxUnits(numberBox()),
      lblCategory(label(QStringLiteral("Category"))), cboCategory(new QComboBox),
      lblPrice(label(QStringLiteral("Price"))), tbxPrice(numberBox()),
      lblCommission(label(QStringLiteral("Fees/Other"))), tbxCommission(numberBox()),
      lblTotal(label(QStringLiteral("Total"))), tbxTotal(numberBox()),
      lblMemo(label(QStringLiteral("Memo"))), tbxMemo(new QPlainTextEdit),
      btnOkay(new QPushButton(QStringLiteral("&Okay"))),
      btnCancel(new QPushButton(QStringLiteral("&Cancel"))),
      lblWait(new QLabel(QStringLiteral("Please wait while positions are recalculated.")))
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("Transaction Form"));
    setModal(true);
    instance = this;
    // The total is derived from the other boxes and is rewritten by Calculate and btnOkay_Click.
    tbxTotal->setReadOnly(true);
    cboCategory->setEditable(true);
    tbxMemo->setTabChangesFocus(true);
    lblMemo->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont bold = lblWait->font();
    bold.setBold(true);
    lblWait->setFont(bold);
    lblWait->setStyleSheet(QStringLiteral("color: red"));
    lblWait->setWordWrap(true);
    lblWait->setVisible(false);
    btnOkay->setDefault(true);

    // Two columns of label and box; the category takes the place of the units, which
    // dividends and expenses don't have.
    auto *grid = new QGridLayout(this);
    grid->addWidget(lblDate, 0, 0);
    grid->addWidget(tbxDate, 0, 1);
    grid->addWidget(lblTransaction, 1, 0);
    grid->addWidget(cboTransactionType, 1, 1);
    grid->addWidget(lblSymbol, 2, 0);
    grid->addWidget(tbxSymbol, 2, 1);
    grid->addWidget(lblWait, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnOkay);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 4, 0, 1, 2, Qt::AlignBottom);
    grid->addWidget(lblUnits, 0, 3);
    grid->addWidget(tbxUnits, 0, 4);
    grid->addWidget(lblCategory, 0, 3);
    grid->addWidget(cboCategory, 0, 4);
    grid->addWidget(lblPrice, 1, 3);
    grid->addWidget(tbxPrice, 1, 4);
    grid->addWidget(lblCommission, 2, 3);
    grid->addWidget(tbxCommission, 2, 4);
    grid->addWidget(lblTotal, 3, 3);
    grid->addWidget(tbxTotal, 3, 4);
    grid->addWidget(lblMemo, 4, 3);
    grid->addWidget(tbxMemo, 4, 4);
    grid->setColumnMinimumWidth(2, 12);
    grid->setRowStretch(4, 1);
    tbxMemo->setMinimumHeight(qRound(vb::TwipsToPixels(705)));
    for (QWidget *box : {static_cast<QWidget *>(tbxDate), static_cast<QWidget *>(tbxSymbol),
                         static_cast<QWidget *>(tbxUnits), static_cast<QWidget *>(tbxPrice),
                         static_cast<QWidget *>(tbxCommission), static_cast<QWidget *>(tbxTotal),
                         static_cast<QWidget *>(cboTransactionType),
                         static_cast<QWidget *>(cboCategory), static_cast<QWidget *>(tbxMemo)})
        box->setMinimumWidth(qRound(vb::TwipsToPixels(1905)));
    lblCategory->setVisible(false);
    cboCategory->setVisible(false);

    // The category and the memo follow the buttons in the tab order.
    QWidget *order[] = {tbxDate,   cboTransactionType, tbxSymbol, tbxUnits,
                        tbxPrice,  tbxCommission,      tbxTotal,  btnOkay,
                        btnCancel, cboCategory,        tbxMemo};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(btnOkay, &QPushButton::clicked, this, &TransactionForm::btnOkay_Click);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex. That is
    // why SetTransaction calls the handler itself.
    connect(cboTransactionType, &QComboBox::activated, this,
            &TransactionForm::cboTransactionType_Click);
    // A finished dialog has to be set up again, so the next use reads the categories anew.
    connect(this, &QDialog::finished, this, [this] { m_setUp = false; });
    // textEdited reports typing only, while the memo and category signals below also fire when the
    // program fills the boxes. showEvent therefore clears Dirty after the filling.
    for (QLineEdit *box : {tbxDate, tbxSymbol, tbxUnits, tbxPrice, tbxCommission, tbxTotal})
        connect(box, &QLineEdit::textEdited, this, [this] { Dirty = true; });
    connect(tbxMemo, &QPlainTextEdit::textChanged, this, [this] { Dirty = true; });
    connect(cboCategory, &QComboBox::editTextChanged, this, [this] { Dirty = true; });
    // Mouse events of a QPlainTextEdit reach its viewport, not the widget itself, so the filter
    // for the memo's double click has to sit there.
    for (QWidget *box : {static_cast<QWidget *>(tbxSymbol), static_cast<QWidget *>(tbxUnits),
                         static_cast<QWidget *>(tbxPrice), static_cast<QWidget *>(tbxCommission),
                         static_cast<QWidget *>(tbxMemo->viewport())})
        box->installEventFilter(this);
    RegisterForm(this);
    FixDesignedOrContentSize(*this, QSizeF(6510, 2190));
}

// Set-up at the first use after a closing: the five types, the portfolio's categories, 100
// units and the default fees.
void TransactionForm::setUp()
{
    m_setUp = true;
    cboTransactionType->clear();
    // Relies on the type codes being consecutive. Each entry carries its code as item data, which
    // SetTransaction searches for and cboTransactionType_Click reads back.
    for (qint32 code = TransType::Buy; code <= TransType::StockSplit; ++code)
        cboTransactionType->addItem(TransactionTypeName(code), code);
    // No type is chosen until SetTransaction selects one.
    cboTransactionType->setCurrentIndex(-1);
    cboCategory->clear();
    // The categories belong to one portfolio, so m_portfolio must be set before this runs. Without
    // one the list stays empty, but text can still be typed.
    if (m_portfolio)
        cboCategory->addItems(TransactionCategories(m_portfolio->RecId));
    tbxUnits->setText(QStringLiteral("100"));
    tbxCommission->setText(vb::CStr(G().Settings.DefaultTransactionCost));
}

void TransactionForm::SetPortfolio(const std::shared_ptr<korvale::Portfolio> &portfolio)
{
    // Assigned ahead of setUp(), which reads the categories through m_portfolio.
    m_portfolio = portfolio;
    setWindowTitle(portfolio ? QStringLiteral("Portfolio: ") + portfolio->Name()
                             : QStringLiteral("Transaction Form"));
    if (!m_setUp)
        setUp();
}

void TransactionForm::SetTransaction(const std::shared_ptr<korvale::Transaction> &transaction)
{
    m_transaction = transaction;
    if (!transaction)
        return;
    // The portfolio is set before the boxes are filled, because its set-up writes default units
    // and fees that the transaction's own values must replace. If none is found, the one set
    // earlier stays in place.
    if (const auto *portfolios = G().Portfolios.get())
        if (auto portfolio = portfolios->FindByRecId(transaction->PortfolioId))
            SetPortfolio(portfolio);
    if (!m_setUp)
        setUp();
    const TransactionBoxes boxes = BoxesOf(*transaction);
    cboCategory->setEditText(boxes.Category);
    tbxCommission->setText(boxes.Fees);
    tbxDate->setText(boxes.Date);
    tbxPrice->setText(boxes.Price);
    tbxUnits->setText(boxes.Units);
    tbxSymbol->setText(boxes.Symbol);
    tbxMemo->setPlainText(boxes.Memo);
    // A code missing from the list gives -1, which leaves the type unselected.
    cboTransactionType->setCurrentIndex(cboTransactionType->findData(boxes.Type));
    // Must precede Calculate, which works with the type stored by this handler, not with the
    // selection in the box.
    cboTransactionType_Click();
    Calculate();
}

void TransactionForm::SetSymbol(const QString &symbol)
{
    m_symbol = symbol;
    tbxSymbol->setText(symbol);
}

TransactionBoxes TransactionForm::Boxes() const
{
    return {.Date = tbxDate->text(),
            .Type = cboTransactionType->currentIndex(),
            .Symbol = tbxSymbol->text(),
            .Units = tbxUnits->text(),
            .Price = tbxPrice->text(),
            .Fees = tbxCommission->text(),
            .Total = tbxTotal->text(),
            .Category = cboCategory->currentText(),
            .Memo = tbxMemo->toPlainText()};
}

// Adapts the boxes to the chosen type. Units and category share one grid cell, so exactly one of
// the pairs is shown.
void TransactionForm::cboTransactionType_Click()
{
    const qint32 code = cboTransactionType->currentData().toInt();
    const TransactionBoxesShown shown = BoxesShownFor(code);
    lblUnits->setVisible(shown.Units);
    tbxUnits->setVisible(shown.Units);
    lblCategory->setVisible(!shown.Units);
    cboCategory->setVisible(!shown.Units);
    lblPrice->setVisible(shown.Price);
    tbxPrice->setVisible(shown.Price);
    // When neither price nor fees apply, the price box is hidden. Setting it to 0 keeps an earlier
    // price from entering the transaction unseen.
    if (!shown.Price && !shown.Fees)
        tbxPrice->setText(QStringLiteral("0"));
    lblCommission->setVisible(shown.Fees);
    tbxCommission->setVisible(shown.Fees);
    tbxTotal->setVisible(shown.Total);
    TransType = code;
    Dirty = true;
}

// Shows the error and returns nothing if the total can't be computed; the total box then keeps its
// old text. Otherwise the returned number is converted from the very text displayed.
std::optional<float> TransactionForm::Calculate()
{
    TransactionBoxes boxes = Boxes();
    // Boxes() reports the row of the type list; the stored type code takes its place here.
    boxes.Type = TransType;
    const TotalCalculation total = CalculateTotal(boxes);
    if (!total.Total) {
        MsgBoxShow(total.Error);
        return std::nullopt;
    }
    tbxTotal->setText(*total.Total);
    return vb::ToSingle(QVariant(*total.Total));
}

QString TransactionForm::ShowModal(QWidget *owner)
{
    // The flags are passed along because setParent without them would turn the dialog into an
    // embedded child of the owner.
    if (owner != parentWidget())
        setParent(owner, windowFlags());
    exec();
    // Read after exec() has returned: showEvent sets "Cancel", and only a successful posting
    // changes it to "Okay".
    return Action;
}

void TransactionForm::btnOkay_Click()
{
    // These copies keep the transaction and the portfolio alive through the handler, even if event
    // processing or the refresh below changes the members.
    const std::shared_ptr<korvale::Transaction> transaction = m_transaction;
    const std::shared_ptr<korvale::Portfolio> portfolio = m_portfolio;
    if (!transaction || !portfolio) {
        reject();
        return;
    }
    // Enter posts from any box: the total follows the boxes as they stand.
    TransactionBoxes boxes = Boxes();
    // A total that can't be computed raises no message here and leaves the old text in the box.
    if (const TotalCalculation total = CalculateTotal(boxes); total.Total) {
        tbxTotal->setText(*total.Total);
        boxes.Total = *total.Total;
    }
    // ApplyBoxes overwrites the transaction in place, so its former values are copied first;
    // PostTransaction needs both.
    const korvale::Transaction before = *transaction;
    // A box that does not convert is named; the window stays open with what was typed.
    if (const auto error = ApplyBoxes(boxes, portfolio->RecId, *transaction)) {
        MsgBoxShow(*error, MsgBox::Exclamation);
        return;
    }
    // The notice is painted only when events are processed, and the posting that follows would
    // hold that up, so DoEvents comes first.
    lblWait->setVisible(true);
    Dialogs().DoEvents();
    bool posted = false;
    {
        const WaitCursor wait;
        posted = PostTransaction(*portfolio, transaction, before);
    }
    if (posted) {
        // Set before accept(), since ShowModal reads it as soon as exec() ends.
        Action = QStringLiteral("Okay");
        if (PortfolioForm::Loaded())
            PortfolioForm::Instance().RefreshForm();
    }
    lblWait->setVisible(false);
    // What could not be posted stays in the boxes, to be posted again or cancelled.
    if (posted)
        accept();
}

void TransactionForm::editMemo()
{
    MemoForm *memo = MemoForm::Instance();
    memo->SetText(tbxMemo->toPlainText());
    memo->SetMemoEnabled(true);
    // Clears the answer of an earlier use, so that an old "OK" can't be taken for a new one. The
    // memo is copied back only after "OK".
    memo->SetAction(QString());
    memo->exec();
    if (memo->Action() == QLatin1String("OK"))
        tbxMemo->setPlainText(memo->TextBox->toPlainText());
    Dirty = true;
    memo->close();
}

void TransactionForm::showEvent(QShowEvent *event)
{
    // Cancel is the outcome unless a posting succeeds, so Escape, the Cancel button and closing
    // the window need no code of their own.
    Action = QStringLiteral("Cancel");
    lblWait->setVisible(false);
    Dirty = false;
    QDialog::showEvent(event);
    tbxDate->setFocus(Qt::OtherFocusReason);
}

void TransactionForm::closeEvent(QCloseEvent *event)
{
    m_setUp = false;
    QDialog::closeEvent(event);
}

// Handles the extra behaviour of the boxes. Only the memo's double click is consumed; other events
// return false and reach their widget as usual.
bool TransactionForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tbxMemo->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            editMemo();
            return true;
        }
        return false;
    }
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return false;
    // After the press that gave the focus has placed the caret: a click into a box selects
    // its text too, so that typing replaces it.
    if (event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    // Leaving a number box recomputes the total; switching windows or opening a menu is no
    // leaving.
    if (event->type() == QEvent::FocusOut && box != tbxSymbol) {
        // Calculate can open a message box, which takes the activation from this window. The focus
        // loss this causes carries the window reason and is skipped, so the same error isn't
        // reported again.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Calculate();
    }
    return false;
}

} // namespace korvale
