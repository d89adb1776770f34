/*
 * Drives the transaction entry window as a user would: fill it, change the type, press Okay or
 * Cancel. Tests of the modal window go through enter, which runs a callback while the window is
 * open and returns the name of the button that closed it. Okay converts the boxes and posts the
 * transaction to its portfolio; if either step fails, a message appears and the window stays open
 * with what was typed. The last test makes the posting fail through a lock on the database, then
 * repeats it.
 */
#include "portfolio/forms/TransactionForm.h"

#include "portfolio/model/Portfolios.h"
#include "portfolio/tests/PortfolioFixture.h"
#include "testing/TestApp.h"
#include "testing/WriteLockHolder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace korvale;
using korvale::testing::BusyMessage;
using korvale::testing::MakeTransaction;
using korvale::testing::ShortBusyWait;
using korvale::testing::WriteLockHolder;

namespace {

class TransactionFormTest : public korvale::testing::TestApp
{
protected:
    TransactionFormTest()
    {
        Globals.Portfolios = std::make_shared<Portfolios>();
        growth = Globals.Portfolios->CreateNew("Growth")->shared_from_this();
        EXPECT_TRUE(growth->Save());
        growth->ReadTransactions();
    }
    // The window is a single shared instance, so it is deleted after each test and its boxes do
    // not carry over. A derived destructor runs before that of its base, so the window is gone
    // before TestApp is taken down.
    ~TransactionFormTest() override { delete TransactionForm::Existing(); }

    // The entry window on a new Buy of AAA, shown with `act` run once it is up.
    QString enter(const std::function<void(TransactionForm &)> &act)
    {
        auto t = MakeTransaction("AAA", QDate(2024, 3, 4), TransType::Buy, 100, 10, 9.95f);
        t->PortfolioId = growth->RecId;
        TransactionForm &form = TransactionForm::Instance();
        form.SetTransaction(t);
        // Queued before ShowModal, which returns only when the window closes: the timer fires in
        // the window's own event loop. The callback has to end by closing the window, or the test
        // never gets past the next line.
        QTimer::singleShot(0, [&form, act] { act(form); });
        return form.ShowModal(nullptr);
    }

    std::shared_ptr<Portfolio> growth;
};

} // namespace

TEST_F(TransactionFormTest, FillingShowsTheTransactionAndItsTotal)
{
    auto t = MakeTransaction("AAA", QDate(2024, 3, 4), TransType::Buy, 250, 12.34f, 9.99f);
    t->PortfolioId = growth->RecId;
    TransactionForm &form = TransactionForm::Instance();
    form.SetTransaction(t);
    EXPECT_EQ(form.windowTitle(), "Portfolio: Growth");
    EXPECT_EQ(form.tbxTotal->text(), "3,094.99");
    EXPECT_EQ(form.cboTransactionType->count(), 5);
    EXPECT_EQ(form.cboTransactionType->itemText(4), "StockSplit");
    EXPECT_EQ(form.tbxDate->text(), "3/4/2024");

    // The types serve as indexes into the list, so its entries must stay in the order of their
    // values. The handler is called directly after the index is set.
    form.cboTransactionType->setCurrentIndex(TransType::StockSplit);
    form.cboTransactionType_Click();
    // isHidden tells that the box itself was hidden. isVisible would be false for every box here,
    // as the window is never shown.
    EXPECT_TRUE(form.tbxTotal->isHidden());
    EXPECT_TRUE(form.tbxPrice->isHidden());
    EXPECT_TRUE(form.tbxCommission->isHidden());
    EXPECT_EQ(form.tbxPrice->text(), "0");
    EXPECT_EQ(form.Calculate(), 0.0f);
    EXPECT_EQ(form.tbxTotal->text(), "0");

    form.cboTransactionType->setCurrentIndex(TransType::Buy);
    form.cboTransactionType_Click();
    // The split left the price at 0; a valid price leaves Units as the only fault.
    form.tbxPrice->setText("10");
    form.tbxUnits->setText("");
    EXPECT_EQ(form.Calculate(), std::nullopt);
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Type mismatch: Units must be a number."});
    // A failed calculation leaves the previous total standing.
    EXPECT_EQ(form.tbxTotal->text(), "0");
}

TEST_F(TransactionFormTest, OkayPostsTheTransactionAndRebuildsItsPositions)
{
    const QString action = enter([](TransactionForm &form) {
        form.tbxMemo->setPlainText("first lot");
        form.btnOkay->click();
    });
    EXPECT_EQ(action, "Okay");
    // 100 x 10 + 9.95 = 1009.95, stored negative because a Buy costs money.
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"TransTotal\", \"TransFees\", \"Memo\" FROM "
                   "\"Transaction\""),
              (QList<QStringList>{{"AAA", "-1009.95", "9.95", "first lot"}}));
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"Units\" FROM \"Position\""),
              (QList<QStringList>{{"AAA", "100"}}));
    EXPECT_EQ(growth->Transactions.Count(), 1);
}

// A date that does not read is named with the form it takes; the window stays open with all
// that was typed, and posts once the date is put right.
TEST_F(TransactionFormTest, ADateThatDoesNotReadKeepsTheWindowAndWhatWasTyped)
{
    QStringList kept;
    const QString action = enter([&kept](TransactionForm &form) {
        form.tbxDate->setText("13/45/2006");
        form.tbxMemo->setPlainText("first lot");
        form.btnOkay->click();
        // Read inside the callback, between the two clicks, because the second one closes the
        // window.
        kept << QString::number(form.isVisible()) << form.tbxDate->text() << form.tbxUnits->text()
             << form.tbxMemo->toPlainText();
        form.tbxDate->setText("1/12/2006");
        form.btnOkay->click();
    });
    EXPECT_EQ(kept, (QStringList{"1", "13/45/2006", "100", "first lot"}));
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"Type mismatch: Date must be a date written month/day/year, such as "
                          "12/31/2006."});
    EXPECT_EQ(action, "Okay");
    EXPECT_EQ(Rows("SELECT \"TransDate\", \"Memo\" FROM \"Transaction\""),
              (QList<QStringList>{{"2006-01-12", "first lot"}}));
    EXPECT_EQ(growth->Transactions.Count(), 1);
}

TEST_F(TransactionFormTest, CancelPostsNothing)
{
    EXPECT_EQ(enter([](TransactionForm &form) { form.btnCancel->click(); }), "Cancel");
    EXPECT_EQ(growth->Transactions.Count(), 0);
}

namespace {

// Bases are built from left to right, so the short wait is set up before the application fixture
// and undone after it.
class TransactionFormBesideALongWrite : public ShortBusyWait, public TransactionFormTest
{
};

} // namespace

// Okay while another program holds the write lock longer than the program waits: the
// transaction is not posted, the window keeps what was typed, and Okay posts it once the other
// program has finished.
TEST_F(TransactionFormBesideALongWrite, OkayPostsOnceTheOtherHasFinished)
{
    // Taken only now, since the fixture's constructor saves the portfolio and needs the write lock
    // for that.
    WriteLockHolder other(Db().CurrentCatalog());
    ASSERT_TRUE(other.Held()) << other.Output();
    QStringList during;
    const QString action = enter([&](TransactionForm &form) {
        form.tbxMemo->setPlainText("first lot");
        form.btnOkay->click();
        // The transaction behind the window, not its boxes: the memo stays in the box, while the
        // transaction is back to an empty memo, no key and a RecId of 0. The portfolio has no
        // transaction, no position and no unsaved change.
        const auto &entered = *form.Transaction();
        during << QString::number(form.isVisible()) << form.tbxUnits->text()
               << form.tbxMemo->toPlainText() << entered.Key << entered.Memo
               << QString::number(entered.RecId) << QString::number(growth->Transactions.Count())
               << QString::number(growth->Dirty()) << QString::number(growth->PositionCount());
        // Released while the window is still open. The two counts that follow come before the
        // second click, so they show that the failed attempt stored nothing.
        EXPECT_TRUE(other.Release()) << other.Output();
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Transaction\""), QList<QStringList>{{"0"}});
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Position\""), QList<QStringList>{{"0"}});
        form.btnOkay->click();
    });
    // Just one message: the first click reported the lock, the second went through.
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{BusyMessage("The transaction of AAA on 3/4/2024 was not saved")});
    EXPECT_EQ(during, (QStringList{"1", "100", "first lot", "", "", "0", "0", "0", "0"}));
    EXPECT_EQ(action, "Okay");
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"Units\", \"Memo\" FROM \"Transaction\""),
              (QList<QStringList>{{"AAA", "100", "first lot"}}));
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"Units\" FROM \"Position\""),
              (QList<QStringList>{{"AAA", "100"}}));
    EXPECT_EQ(growth->Transactions.Count(), 1);
}
