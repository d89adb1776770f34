/*
 * Drives the portfolio window and its helper windows as a person would, through menu handlers,
 * tabs and queued dialog answers, and compares what the lists show, what the portfolio holds in
 * memory and what the database stores. A common fixture saves one portfolio, fills it on request
 * with three trades, and deletes the window afterwards. Later groups build on it: one runs
 * commands while another program holds the write lock, one checks layouts at several font sizes.
 * Answers are queued before the prompt that uses them, and input to a modal window is scheduled
 * before the command that opens it.
 */
#include "portfolio/forms/PortfolioForm.h"
#include "platform/PropertyBag.h"
#include "platform/TestDialogs.h"
#include "platform/VB.h"
#include "portfolio/formlogic/PortfolioListModel.h"
#include "portfolio/forms/TransactionForm.h"
#include "portfolio/forms/frmProgress.h"
#include "portfolio/forms/frmWait.h"
#include "portfolio/model/Portfolios.h"
#include "portfolio/tests/PortfolioFixture.h"
#include "testing/CaseName.h"
#include "testing/LayoutCheck.h"
#include "testing/TestApp.h"
#include "testing/WriteLockHolder.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

using namespace korvale;
using korvale::testing::BusyMessage;
using korvale::testing::MakeTransaction;
using korvale::testing::ShortBusyWait;
using korvale::testing::WriteLockHolder;

namespace {

// The collection of portfolios and the window are both reached globally, so each test starts with
// a new collection and ends by deleting the window. Otherwise a later test in the same run would
// meet the filters, sort order and portfolio an earlier one left.
class PortfolioFormTest : public korvale::testing::TestApp
{
protected:
    PortfolioFormTest()
    {
        Globals.Portfolios = std::make_shared<Portfolios>();
        growth = Globals.Portfolios->CreateNew("Growth")->shared_from_this();
        EXPECT_TRUE(growth->Save());
    }
    // A test that shows no portfolio window also ends here, so Existing must then return null,
    // which delete accepts.
    ~PortfolioFormTest() override { delete PortfolioForm::Existing(); }

    PortfolioForm &Shown()
    {
        // Instance returns the same window on each call, so a test may call Shown again after a
        // close and go on with its first reference.
        PortfolioForm &form = PortfolioForm::Instance();
        form.show();
        return form;
    }

    // A Buy of AAA at 10 on 1/2/2024 and its Sell at 12 on 3/15/2024, stored and recalculated.
    void trades()
    {
        growth->TransactionsLoaded = true;
        growth->InsertTransaction(
            MakeTransaction("AAA", QDate(2024, 1, 2), TransType::Buy, 100, 10));
        growth->InsertTransaction(
            MakeTransaction("AAA", QDate(2024, 3, 15), TransType::Sell, 100, 12));
        // BBB has no Sell, so the rebuilt positions are a closed AAA of 100 units and an open BBB
        // of 10. The three amounts are -(100 * 10) = -1,000, 100 * 12 = 1,200 and -(10 * 50) =
        // -500.
        growth->InsertTransaction(
            MakeTransaction("BBB", QDate(2024, 2, 1), TransType::Buy, 10, 50));
        // Positions are derived from the transactions, so they are rebuilt before the save; the
        // portfolio then counts as unchanged, which the wait window's test relies on.
        growth->RecalcPositions();
        ASSERT_TRUE(growth->Save());
    }

    QStringList column(const QTreeView *list, int c) const
    {
        QStringList texts;
        const QAbstractItemModel *rows = list->model();
        for (int i = 0; i < rows->rowCount(); ++i)
            texts << rows->index(i, c).data().toString();
        return texts;
    }

    int savedRows()
    {
        return Rows("SELECT COUNT(*) FROM \"SavedProperty\" WHERE \"ClassName\" = 'PortfolioForm' "
                    "AND \"ObjectKey\" = 'PortfolioForm'")[0][0]
            .toInt();
    }

    std::shared_ptr<Portfolio> growth;
};

} // namespace

TEST_F(PortfolioFormTest, TheTitleNamesThePortfolioAndEditFollowsTheTab)
{
    PortfolioForm &form = Shown();
    EXPECT_EQ(form.windowTitle(), "Portfolio");
    form.SetPortfolio(growth);
    EXPECT_EQ(form.windowTitle(), "Portfolio: Growth");
    form.SetPortfolio(nullptr);
    EXPECT_EQ(form.windowTitle(), "Portfolio: Empty");
    EXPECT_FALSE(form.mnuEdit->isEnabled());
    form.TabStrip->setCurrentIndex(1);
    EXPECT_TRUE(form.mnuEdit->isEnabled());
    EXPECT_EQ(form.CurrentView(), "Transactions");
    form.TabStrip->setCurrentIndex(2);
    EXPECT_TRUE(form.mnuEdit->isEnabled());
    form.TabStrip->setCurrentIndex(0);
    EXPECT_FALSE(form.mnuEdit->isEnabled());
}

TEST_F(PortfolioFormTest, ClosingKeepsThePlaceAndTheSheetOfAShownPortfolio)
{
    PortfolioForm &form = Shown();
    form.close();
    EXPECT_TRUE(QFile::exists(Path("PortfolioForm.bag")));
    EXPECT_EQ(savedRows(), 0);
    QFile::remove(Path("PortfolioForm.bag"));

    Shown().SetPortfolio(growth);
    form.SetStatusFilter(QStringLiteral("Closed"));
    form.close();
    EXPECT_TRUE(QFile::exists(Path("PortfolioForm.bag")));
    EXPECT_EQ(savedRows(), 7);
    EXPECT_EQ(Rows("SELECT \"Value\" FROM \"SavedProperty\" WHERE \"PropertyName\" = "
                   "'StatusFilter'"),
              QList<QStringList>{{"Closed"}});
}

TEST_F(PortfolioFormTest, AWindowResizedBelowItsLeastSizeKeepsIt)
{
    PortfolioForm &form = Shown();
    form.resize(qRound(vb::TwipsToPixels(3000)), qRound(vb::TwipsToPixels(2000)));
    EXPECT_EQ(vb::PixelsToTwips(float(form.width())), 3600);
    EXPECT_EQ(vb::PixelsToTwips(float(form.height())), 3000);
}

TEST_F(PortfolioFormTest, AStoredLeftBeyondTheScreenOpensTheWindowAtTheLeftEdge)
{
    // The place has to be on disk before the window is made, since the window takes it from the
    // bag on opening. Only the left lies far beyond the screen; the other three values are
    // ordinary.
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Left"), 1.0e6f);
    bag.WriteProperty(QStringLiteral("Top"), 1500.0f);
    bag.WriteProperty(QStringLiteral("Width"), 9000.0f);
    bag.WriteProperty(QStringLiteral("Height"), 6000.0f);
    ASSERT_TRUE(bag.WriteToProgramFolder(QStringLiteral("PortfolioForm")));
    const PortfolioForm &form = Shown();
    EXPECT_EQ(form.x(), 0);
}

// Saved near the right and bottom edges of a larger screen (880,420 of 1600 x 1000, opened on
// 1280 x 800), the window opens whole on this one at its saved size.
TEST_F(PortfolioFormTest, AWindowSavedOnALargerScreenOpensWholeOnThisOne)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    PropertyBag bag;
    // With 1280 x 800 available the corner is at 880,420, and a window of 720 x 540 would reach to
    // 1600,960, past both the right and the bottom edge. Taking the offsets from the available
    // area keeps the overhang at every screen size: 720 - 400 = 320 pixels in width and 540 - 380
    // = 160 in height.
    bag.WriteProperty(QStringLiteral("Left"), vb::PixelsToTwips(float(available.width() - 400)));
    bag.WriteProperty(QStringLiteral("Top"), vb::PixelsToTwips(float(available.height() - 380)));
    bag.WriteProperty(QStringLiteral("Width"), vb::PixelsToTwips(720.0f));
    bag.WriteProperty(QStringLiteral("Height"), vb::PixelsToTwips(540.0f));
    ASSERT_TRUE(bag.WriteToProgramFolder(QStringLiteral("PortfolioForm")));
    const PortfolioForm &form = Shown();
    EXPECT_EQ(form.size(), QSize(720, 540));
    // frameGeometry includes the title bar and borders, which size() leaves out, so the frame has
    // to fit as well.
    EXPECT_TRUE(available.contains(form.frameGeometry()))
        << form.frameGeometry().x() << "," << form.frameGeometry().y();
}

TEST_F(PortfolioFormTest, StatusFiltersToggleAndDateFiltersRefuseWhatIsNoDate)
{
    PortfolioForm &form = Shown();
    form.mnuFilterStatus_Click(QStringLiteral("Open"));
    EXPECT_EQ(form.StatusFilter(), "Open");
    EXPECT_TRUE(form.mnuFilterStatusOpen->isChecked());
    form.mnuFilterStatus_Click(QStringLiteral("Open"));
    EXPECT_EQ(form.StatusFilter(), "");
    EXPECT_FALSE(form.mnuFilterStatusOpen->isChecked());
    form.mnuFilterStatus_Click(QStringLiteral("Open"));
    form.mnuFilterStatus_Click(QStringLiteral("Closed"));
    EXPECT_FALSE(form.mnuFilterStatusOpen->isChecked());
    EXPECT_TRUE(form.mnuFilterStatusClosed->isChecked());

    Dialogs.Answer(QStringLiteral("1/15/2024"));
    form.mnuFilterDateMinimum_Click();
    EXPECT_EQ(form.MinDateFilter(), QDate(2024, 1, 15));
    EXPECT_EQ(form.mnuFilterDateMinimum->text(), "Opened after: 1/15/2024");
    Dialogs.Answer(QStringLiteral("someday"));
    form.mnuFilterDateMinimum_Click();
    Dialogs.Answer(QStringLiteral("later"));
    form.mnuFilterDateMaximum_Click();
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"Invalid date please retry.", "Invalid date, please retry."}));
    EXPECT_EQ(form.MinDateFilter(), QDate(2024, 1, 15));
    // Prompts records message boxes as well as questions, in the order shown: 0 and 1 ask for the
    // minimum, 2 is the refusal of "someday", 3 asks for the maximum. The second question offers
    // the date in force as its default.
    EXPECT_EQ(Dialogs.Prompts[0].text, "Earliest date to include (enter 0 to remove filter):");
    EXPECT_EQ(Dialogs.Prompts[1].defaultText, "1/15/2024");
    EXPECT_EQ(Dialogs.Prompts[3].text, "Lastest date to include (enter 0 to remove filter):");
    form.mnuFilterDateMinimum_Click(); // cancelled: no minimum
    EXPECT_EQ(form.MinDateFilter(), QDate());
    EXPECT_EQ(form.mnuFilterDateMinimum->text(), "Opened after");
}

TEST_F(PortfolioFormTest, TheListsShowThePortfolioAndSortOnAColumn)
{
    trades();
    PortfolioForm &form = Shown();
    form.SetPortfolio(growth);
    EXPECT_EQ(column(form.TransactionsList, 1), (QStringList{"AAA", "AAA", "BBB"}));
    EXPECT_EQ(column(form.PositionsList, 1), (QStringList{"BBB", "AAA"})); // by units
    // Sort indexes count from 1, so 2 sorts on the model's column 1, the symbol, and 8 below on
    // column 7, the amount. Giving the same index again reverses the order.
    form.SetPositionsSortIdx(2);
    EXPECT_EQ(column(form.PositionsList, 1), (QStringList{"AAA", "BBB"}));
    form.SetPositionsSortIdx(2);
    EXPECT_EQ(column(form.PositionsList, 1), (QStringList{"BBB", "AAA"}));
    form.SetTransactionsSortIdx(8); // Amount
    EXPECT_EQ(column(form.TransactionsList, 7), (QStringList{"-1,000.00", "-500.00", "1,200.00"}));
    form.SetTransactionsSortIdx(8);
    EXPECT_EQ(column(form.TransactionsList, 7), (QStringList{"1,200.00", "-500.00", "-1,000.00"}));

    form.SetSymbolFilter(QStringLiteral("BBB"));
    form.RefreshForm();
    EXPECT_EQ(column(form.PositionsList, 1), QStringList{"BBB"});
    EXPECT_EQ(column(form.TransactionsList, 1), QStringList{"BBB"});
    EXPECT_EQ(form.mnuFilterSymbol->text(), "Symbol = BBB");
}

TEST_F(PortfolioFormTest, TheSummaryTabShowsTheStatisticsOfTheFilteredPositions)
{
    trades();
    PortfolioForm &form = Shown();
    form.SetPortfolio(growth);
    form.TabStrip->setCurrentIndex(2);
    QStringList headings;
    for (int c = 0; c < form.ReportList->columnCount(); ++c)
        headings << form.ReportList->headerItem()->text(c);
    EXPECT_EQ(headings, (QStringList{"Statistic", "TOTAL", "Long", "Short", "BuyHold"}));
    EXPECT_EQ(form.ReportList->topLevelItemCount(), 11);
    EXPECT_EQ(form.ReportList->topLevelItem(2)->text(0), "No. Positions");
    EXPECT_EQ(form.ReportList->topLevelItem(2)->text(1), "2");
    EXPECT_TRUE(form.lblHistogram->text().startsWith("Mean = "));
}

TEST_F(PortfolioFormTest, TheWaitWindowReplaysEveryTransactionAndCloses)
{
    trades();
    // Clearing the positions does not mark the portfolio as changed, so the Dirty seen after the
    // window closes comes from the replay.
    growth->Positions.Clear();
    ASSERT_FALSE(growth->Dirty());
    frmWait wait;
    wait.Portfolio = growth;
    wait.Message(QStringLiteral("Recalculating positions"));
    EXPECT_EQ(wait.exec(), QDialog::Accepted);
    // The positions rebuilt wait to be stored with the portfolio.
    EXPECT_TRUE(growth->Dirty());
    EXPECT_EQ(wait.lblPleaseWait->text(),
              "Please wait while portfolio positions are recalculated.");
    EXPECT_EQ(wait.lblMessage->text(), "Recalculating positions");
    // The counter takes in all three transactions. BBB comes last though its Buy of 2/1 precedes
    // the Sell of AAA on 3/15, so the replay does not run purely by date.
    EXPECT_EQ(wait.mCounter, 3);
    EXPECT_EQ(wait.lblStatus->text(), "Processing BBB 2/1/2024 Buy@50");
    EXPECT_EQ(growth->Positions.Count(), 2);
}

TEST_F(PortfolioFormTest, PurgingASymbolAsksBeforeDroppingSymbolsWithoutHistory)
{
    trades();
    // AAA gets a row in the Symbol table and BBB none, so BBB alone counts as having no price
    // history.
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Symbol\" (\"Symbol\") VALUES ('AAA')"), 0);
    PortfolioForm &form = Shown();
    form.SetPortfolio(growth);
    Dialogs.Answer(QString()); // cancelled: nothing happens
    form.mnuUtilitiesPurgeSymbol_Click();
    EXPECT_EQ(growth->Transactions.Count(), 3);

    // CCC is in no transaction, so the purge itself drops nothing and a loss of rows can only come
    // from the question about BBB. The first answer serves the symbol prompt, the second the
    // question.
    Dialogs.Answer(QStringLiteral("CCC"));
    Dialogs.Answer(MsgBox::No);
    form.mnuUtilitiesPurgeSymbol_Click();
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"The price history of these symbols does not exist: BBB.  Remove their "
                          "transactions from the portfolio?"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Transaction\" WHERE \"Symbol\" = 'BBB'"),
              QList<QStringList>{{"1"}});

    // After a No the same question comes up again on the next purge. Yes then removes BBB from the
    // file and the list, while AAA, whose history exists, stays.
    Dialogs.Answer(QStringLiteral("CCC"));
    Dialogs.Answer(MsgBox::Yes);
    form.mnuUtilitiesPurgeSymbol_Click();
    EXPECT_EQ(Rows("SELECT DISTINCT \"Symbol\" FROM \"Transaction\""), QList<QStringList>{{"AAA"}});
    EXPECT_EQ(column(form.TransactionsList, 1), (QStringList{"AAA", "AAA"}));
}

// ---- The commands on transactions ----

namespace {

// Answers the entry window, once it is up, with Okay after `fill` wrote its boxes.
void answerEntry(std::function<void(TransactionForm &)> fill = {})
{
    // The entry window blocks the command that opens it, so the input is scheduled first: a zero
    // timer fires once that window's event loop runs. fill is copied into the lambda, as
    // answerEntry has returned by the time it is called.
    QTimer::singleShot(0, [fill] {
        TransactionForm &form = TransactionForm::Instance();
        if (fill)
            fill(form);
        form.btnOkay->click();
    });
}

} // namespace

TEST_F(PortfolioFormTest, NewTransactionProposesClosingTheOpenUnitsAndSelectsThePostedRow)
{
    // Set up by hand rather than with trades(), whose AAA position is already closed and would
    // leave no units to close.
    growth->TransactionsLoaded = true;
    growth->InsertTransaction(MakeTransaction("AAA", QDate(2024, 1, 2), TransType::Buy, 300, 10));
    growth->RecalcPositions();
    ASSERT_TRUE(growth->Save());
    PortfolioForm &form = Shown();
    form.SetPortfolio(growth);
    form.SetSelectedSymbol("AAA");
    // The proposal draws on the selected symbol, its open units and this date. With a Buy of 300
    // open it offers a Sell of 300, at a price of 0 that the person has to replace.
    form.TransactionDate = QDate(2024, 2, 1);
    QString proposed;
    answerEntry([&proposed](TransactionForm &entry) {
        proposed = entry.cboTransactionType->currentText() + " " + entry.tbxUnits->text() + " @ " +
                   entry.tbxPrice->text() + " " + entry.tbxDate->text();
        entry.tbxPrice->setText("12");
    });
    form.mnuFileNewTransaction_Click();
    EXPECT_EQ(proposed, "Sell 300 @ 0 2/1/2024");
    EXPECT_EQ(Rows("SELECT \"TransType\", \"Units\", \"TransPrice\" FROM \"Transaction\" ORDER "
                   "BY \"Id\""),
              (QList<QStringList>{{"0", "300", "10"}, {"1", "300", "12"}}));
    EXPECT_EQ(column(form.PositionsList, 3), QStringList{"300"});
    const QModelIndexList selected = form.TransactionsList->selectionModel()->selectedRows(3);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().data().toString(), "Sell");
}

TEST_F(PortfolioFormTest, DeleteAsksThenRemovesExactlyTheSelectedRows)
{
    trades();
    growth->InsertTransaction(MakeTransaction("CCC", QDate(2024, 4, 1), TransType::Buy, 5, 20));
    ASSERT_TRUE(growth->Save());
    PortfolioForm &form = Shown();
    form.SetPortfolio(growth);
    form.TabStrip->setCurrentIndex(1);
    const QAbstractItemModel *rows = form.TransactionsList->model();
    ASSERT_EQ(rows->rowCount(), 4);
    // The rows picked leave a gap at 2, so a delete that went by row numbers while the rows move
    // up would hit the wrong one.
    for (int row : {0, 1, 3})
        form.TransactionsList->selectionModel()->select(
            rows->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QStringList kept = {rows->index(2, 1).data().toString()};

    Dialogs.Answer(MsgBox::No);
    form.mnuEditDelete_Click();
    EXPECT_EQ(rows->rowCount(), 4);

    // No answer is queued for this second question, and the rows go: the test dialogs take a
    // yes-or-no question without an answer as agreed to.
    form.mnuEditDelete_Click();
    const TestDialogs::Prompt &asked = Dialogs.Prompts.last();
    EXPECT_EQ(asked.text, "Are you sure you want to delete the selected transactions?");
    EXPECT_EQ(asked.title, "Confirm Deletion");
    EXPECT_EQ(asked.style, MsgBox::YesNo);
    EXPECT_EQ(column(form.TransactionsList, 1), kept);
    EXPECT_EQ(growth->Transactions.Count(), 1);
    EXPECT_EQ(Rows("SELECT \"Symbol\" FROM \"Transaction\""), QList<QStringList>{kept});
}

TEST_F(PortfolioFormTest, TheTransactionsExportReadsBackAsTheSameTransactions)
{
    trades();
    auto memo = MakeTransaction("BBB", QDate(2024, 2, 5), TransType::Dividend, 0, 0, -25);
    memo->TransTotal = 25;
    // The memo holds both a quote and a comma, the two characters that would break a plain
    // comma-separated line. The export puts the field in quotes and doubles the quotes inside it.
    memo->Memo = "paid \"early\", in cash";
    growth->InsertTransaction(memo);
    ASSERT_TRUE(growth->Save());
    PortfolioForm &form = Shown();
    form.SetPortfolio(growth);
    form.TabStrip->setCurrentIndex(1);
    const QString file = Path("Transactions.csv");
    Dialogs.Answer(file);
    form.mnuFileExport_Click();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(text.startsWith("\"SortValue\",\"Symbol\",\"Date\",\"Action\",\"Price\",\"Units\","
                                "\"Fees/Other\",\"Amount\",\"Memo\",\"Id\"\r\n"));
    EXPECT_TRUE(text.contains("\"paid \"\"early\"\", in cash\"")) << text.toStdString();

    // Joins the fields that have to survive the trip. The record id is left out, since the copies
    // are stored as new records beside the originals.
    const auto fieldsOf = [](const Portfolio &p) {
        QStringList all;
        for (const auto &t : p.Transactions)
            all << QStringList{t->Symbol,
                               t->TransDate.toString(Qt::ISODate),
                               QString::number(t->TransType),
                               QString::number(t->TransPrice),
                               QString::number(t->Units),
                               QString::number(t->TransFees),
                               QString::number(t->TransTotal),
                               t->Memo}
                       .join('|');
        return all;
    };
    const QStringList before = fieldsOf(*growth);
    auto copy = Globals.Portfolios->CreateNew("Copy")->shared_from_this();
    ASSERT_TRUE(copy->Save());
    form.SetPortfolio(copy);
    Dialogs.Answer(file);
    form.mnuFileImport_Click();
    EXPECT_EQ(fieldsOf(*copy), before);
    EXPECT_EQ(column(form.TransactionsList, 1).size(), 4);
}

// A file refused anywhere adds nothing. Its bytes reach the reader as they are: a symbol that
// is not UTF-8 is named, never stored with the replacement character.
TEST_F(PortfolioFormTest, AFaultyImportAddsNothing)
{
    trades();
    PortfolioForm &form = Shown();
    form.SetPortfolio(growth);
    const std::pair<QByteArray, QString> cases[] = {
        {"ZZZ,1/2/2024,Buy,1,1,0,-1,,\r\nZZZ,1/3/2024,Purchase,1,1,0,-1,,\r\n",
         ": Line 3, field 3 (Action): \"Purchase\" is not a transaction type."},
        {"M\xE4X,1/2/2024,Buy,1,1,0,-1,,\r\n",
         QStringLiteral(": Line 2, field 1 (Symbol): \"M\uFFFDX\" is not a symbol in UTF-8.")},
    };
    for (const auto &[lines, problem] : cases) {
        const QString file = Path("bad.csv");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // These files lack the SortValue column that an export starts with, so Symbol is field 1
        // here; the import takes both forms.
        out.write("Symbol,Date,Action,Price,Units,Fees/Other,Amount,Memo,Id\r\n" + lines);
        out.close();
        Dialogs.Answer(file);
        form.mnuFileImport_Click();
        EXPECT_EQ(Dialogs.Messages().last(),
                  file + problem + QStringLiteral("\nNo transaction was imported."));
        EXPECT_EQ(growth->Transactions.Count(), 3);
    }
}

// ---- The window's writes while another program holds the database ----

namespace {

// Another program holds the write lock longer than the program waits for it.
class PortfolioFormBesideALongWrite : public ShortBusyWait, public PortfolioFormTest
{
protected:
    // The window on Growth's trades, its transactions tab showing.
    PortfolioForm &Open()
    {
        trades();
        PortfolioForm &form = Shown();
        form.SetPortfolio(growth);
        form.TabStrip->setCurrentIndex(1);
        return form;
    }
    void Select(PortfolioForm &form, const QString &action)
    {
        // Rows are found by the text of the action column, 3. Each match replaces the selection,
        // so with two matching rows the later one wins; "Sell" occurs once in these trades.
        // Without a match the selection stays as it was.
        const QAbstractItemModel *rows = form.TransactionsList->model();
        for (int row = 0; row < rows->rowCount(); ++row)
            if (rows->index(row, 3).data().toString() == action)
                form.TransactionsList->selectionModel()->setCurrentIndex(
                    rows->index(row, 0),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // What the window shows and the program holds of the portfolio.
    QStringList Seen(const PortfolioForm &form) const
    {
        // Memory and screen go into one list, so a single comparison notices a refused command
        // that had already changed either of them.
        QStringList seen = korvale::testing::HeldRecords(*growth);
        for (const QTreeView *list : {form.TransactionsList, form.PositionsList}) {
            const QAbstractItemModel *rows = list->model();
            for (int r = 0; r < rows->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < rows->columnCount(); ++c)
                    cells << rows->index(r, c).data().toString();
                seen << cells.join('|');
            }
        }
        return seen;
    }
    QList<QStringList> Stored() { return korvale::testing::StoredRecords(Db()); }
    void BesideALongWrite(PortfolioForm &form, const QStringList &told,
                          const std::function<void()> &command)
    {
        // The two readers are passed as functions, so the helper can take the state anew at
        // different moments. told holds the dialog texts expected, in order. command has to carry
        // out the whole action, and its effect is in the database when this call returns.
        korvale::testing::RunBesideALongWrite(
            Db(), Dialogs, told, [&] { return Seen(form); }, [this] { return Stored(); }, command);
    }
};

} // namespace

// Change keeps the entry window open with what was typed while the change can't be saved;
// the transaction, the lists and the file stay as they were, and Okay saves it once the other
// program has finished.
TEST_F(PortfolioFormBesideALongWrite, ChangeWaitsInTheEntryWindow)
{
    PortfolioForm &form = Open();
    Select(form, "Sell");
    const QStringList seen = Seen(form);
    const QList<QStringList> stored = Stored();
    WriteLockHolder other(Db().CurrentCatalog());
    ASSERT_TRUE(other.Held()) << other.Output();
    QStringList during;
    QList<QStringList> storedDuring;
    // Runs inside the entry window opened below, as that command does not return until the window
    // closes. The first Okay meets the lock and is refused, and the window and lists are recorded
    // as they then stand; once the lock is released, the second Okay saves.
    QTimer::singleShot(0, [&] {
        TransactionForm &entry = TransactionForm::Instance();
        entry.tbxUnits->setText("60");
        entry.btnOkay->click();
        during << QString::number(entry.isVisible()) << entry.tbxUnits->text();
        during += Seen(form);
        EXPECT_TRUE(other.Release()) << other.Output();
        // Read after the release but before the second Okay, so it would show anything the refused
        // save had written.
        storedDuring = Stored();
        entry.btnOkay->click();
    });
    form.mnuEditChange_Click();
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{BusyMessage("The transaction of AAA on 3/15/2024 was not saved")});
    EXPECT_EQ(during, QStringList({"1", "60"}) + seen);
    EXPECT_EQ(storedDuring, stored);
    EXPECT_EQ(Rows("SELECT \"TransType\", \"Units\" FROM \"Transaction\" ORDER BY \"Id\""),
              (QList<QStringList>{{"0", "100"}, {"1", "60"}, {"0", "10"}}));
    EXPECT_EQ(growth->Transactions.Item(2)->Units, 60);
}

TEST_F(PortfolioFormBesideALongWrite, DeleteChangesNothingUntilTheOtherHasFinished)
{
    PortfolioForm &form = Open();
    BesideALongWrite(form,
                     {"Are you sure you want to delete the selected transactions?",
                      BusyMessage("The selected transactions of the portfolio Growth were not "
                                  "deleted")},
                     [&] {
                         Select(form, "Sell");
                         form.mnuEditDelete_Click();
                     });
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"TransType\" FROM \"Transaction\" ORDER BY \"Id\""),
              (QList<QStringList>{{"AAA", "0"}, {"BBB", "0"}}));
    EXPECT_EQ(column(form.TransactionsList, 3), (QStringList{"Buy", "Buy"}));
}

TEST_F(PortfolioFormBesideALongWrite, PurgeSymbolChangesNothingUntilTheOtherHasFinished)
{
    PortfolioForm &form = Open();
    // Both symbols get a row here, unlike in the purge test above, so the question about symbols
    // without history does not come up and the busy message is the only one.
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Symbol\" (\"Symbol\") VALUES ('AAA'), ('BBB')"), 0);
    BesideALongWrite(
        form, {BusyMessage("The transactions of BBB in the portfolio Growth were not deleted")},
        [&] {
            // Queued within the command, so that each run of it finds its own answer; an
            // unanswered prompt would count as cancelled.
            Dialogs.Answer(QStringLiteral("BBB"));
            form.mnuUtilitiesPurgeSymbol_Click();
        });
    EXPECT_EQ(Rows("SELECT DISTINCT \"Symbol\" FROM \"Transaction\""), QList<QStringList>{{"AAA"}});
    EXPECT_EQ(column(form.TransactionsList, 1), (QStringList{"AAA", "AAA"}));
}

TEST_F(PortfolioFormBesideALongWrite, SaveChangesNothingUntilTheOtherHasFinished)
{
    PortfolioForm &form = Open();
    growth->SetDescription("Long only");
    growth->SetDirty(true);
    BesideALongWrite(form, {BusyMessage("The portfolio Growth was not saved")},
                     [&] { form.mnuFileSave->trigger(); });
    EXPECT_EQ(Rows("SELECT \"Description\" FROM \"Portfolio\""), QList<QStringList>{{"Long only"}});
    EXPECT_FALSE(growth->Dirty());
}

// The lists order text as the person's language does, like the item lists of the widgets
// library: whatever the machine's language, the two agree.
TEST(PortfolioListOrder, TextsSortAsAnItemListSortsThem)
{
    // The texts include pairs that differ by case or accent, numbers as text, an empty text and a
    // second "a", at 2 and 10, whose order among equals has to agree too.
    const QStringList texts = {"b", "B", "a", "A", "é", "e", "10", "9", "", "Z", "a", "-5", "ä"};
    QTreeWidget items;
    items.setColumnCount(2);
    // Each row carries its starting number as its key, since the two "a" rows could not be told
    // apart by their text.
    QStringList keys;
    for (int r = 0; r < texts.size(); ++r) {
        items.addTopLevelItem(new QTreeWidgetItem({texts[r], QString::number(r)}));
        keys << QString::number(r);
    }
    PortfolioListModel rows(TransactionListColumns());
    // The function gives the model its texts by row and column; only column 1 has any, the one
    // sorted below. It holds texts by reference, so texts is declared before the model and
    // outlives it.
    rows.SetRows(keys, [&texts](std::size_t row, int column) {
        return column == 1 ? texts[qsizetype(row)] : QString();
    });
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        items.sortItems(0, order);
        rows.sort(1, order);
        QStringList expected;
        QStringList actual;
        for (int r = 0; r < texts.size(); ++r) {
            expected << items.topLevelItem(r)->text(1);
            actual << rows.Key(r);
        }
        EXPECT_EQ(actual, expected) << order;
    }
}

namespace {

// The window as a person meets it at each checked font: with the portfolio's rows on every
// tab, no text is cut and no control lies on another.
class PortfolioFormLayout : public PortfolioFormTest,
                            public ::testing::WithParamInterface<korvale::testing::FontSize>
{
protected:
    // As a member it is built after the base fixture but before the test body, so it is in place
    // before any window is made. It is destroyed before the base destructor deletes the portfolio
    // window.
    korvale::testing::ApplicationFontSize font{GetParam().points};
};

TEST_P(PortfolioFormLayout, EachTabWithItsRows)
{
    trades();
    PortfolioForm &form = Shown();
    form.SetPortfolio(growth);
    for (int tab = 0; tab < form.TabStrip->count(); ++tab) {
        form.TabStrip->setCurrentIndex(tab);
        EXPECT_EQ(korvale::testing::ShownLayoutProblems(form), QStringList()) << tab;
    }
}

TEST_P(PortfolioFormLayout, TransactionWaitAndProgressWindows)
{
    auto t = MakeTransaction("AAA", QDate(2024, 3, 4), TransType::Buy, 250, 12.34f, 9.99f);
    t->PortfolioId = growth->RecId;
    TransactionForm &entry = TransactionForm::Instance();
    entry.SetTransaction(t);
    EXPECT_EQ(korvale::testing::ShownLayoutProblems(entry), QStringList());
    // The fixture deletes only the portfolio window, so the entry window is deleted here;
    // otherwise it would live on into the run at the next font size.
    delete TransactionForm::Existing();
    frmWait wait;
    EXPECT_EQ(korvale::testing::ShownLayoutProblems(wait), QStringList());
    frmProgress progress;
    EXPECT_EQ(korvale::testing::ShownLayoutProblems(progress), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Fonts, PortfolioFormLayout,
                         ::testing::ValuesIn(korvale::testing::CheckedFontSizes),
                         korvale::testing::CaseName());

} // namespace
