/*
 * Checks the logic behind the transaction entry window without the window. CalculateTotal works
 * out the total from the text of the boxes, BoxesShownFor tells which boxes a type uses,
 * ApplyBoxes converts the text and stores it in a transaction with the signs of its type, and
 * BoxesOf turns a transaction back into text. PostTransaction then puts the transaction into its
 * portfolio, rebuilds the positions of the symbols it touches and saves, or takes all of it back
 * if a row can't be stored. Those last tests run against a real database.
 */
#include "portfolio/formlogic/TransactionEntry.h"

#include "portfolio/model/Portfolios.h"
#include "portfolio/tests/PortfolioFixture.h"
#include "testing/TestApp.h"

using namespace korvale;
using korvale::testing::MakeTransaction;

namespace {

// Total, Memo and Category stay at their defaults; tests that apply the boxes set the total
// themselves.
TransactionBoxes boxes(qint32 type, const QString &units, const QString &price, const QString &fees)
{
    return {.Date = "3/4/2024",
            .Type = type,
            .Symbol = "AAA",
            .Units = units,
            .Price = price,
            .Fees = fees};
}

} // namespace

TEST(TransactionEntry, TheTotalFollowsTheType)
{
    struct Case
    {
        qint32 type;
        const char *units, *price, *fees, *total;
    };
    // A Buy adds the fees and a Sell takes them off: 250 x 12.34 + 9.99 = 3,094.99, and 1 x 5 - 10
    // = -5.00. For a dividend or an expense the Fees box holds the amount itself, and the empty
    // Units and Price are not read. A split moves no money.
    const Case cases[] = {
        {TransType::Buy, "250", "12.34", "9.99", "3,094.99"},
        {TransType::Buy, "100", "10", "9.95", "1,009.95"},
        {TransType::Sell, "100", "10", "9.95", "990.05"},
        {TransType::Sell, "1", "5", "10", "-5.00"},
        {TransType::Dividend, "", "", "25", "25.00"},
        {TransType::Expense, "", "", "1,200.5", "1,200.50"},
        {TransType::StockSplit, "50", "", "", "0"},
    };
    for (const Case &c : cases) {
        const TotalCalculation total = CalculateTotal(boxes(c.type, c.units, c.price, c.fees));
        EXPECT_EQ(total.Total, QString(c.total)) << c.type << " " << c.units;
        EXPECT_EQ(total.Error, "");
    }
    // For a Buy an empty Units box is an error, not a zero, and there is no total at all.
    const TotalCalculation empty = CalculateTotal(boxes(TransType::Buy, "", "10", "1"));
    EXPECT_EQ(empty.Total, std::nullopt);
    EXPECT_EQ(empty.Error, "Type mismatch: Units must be a number.");
}

TEST(TransactionEntry, TheBoxesShownFollowTheType)
{
    const auto shown = [](qint32 type) {
        const TransactionBoxesShown s = BoxesShownFor(type);
        return std::vector<bool>{s.Units, s.Price, s.Fees, s.Total};
    };
    EXPECT_EQ(shown(TransType::Buy), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(shown(TransType::Sell), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(shown(TransType::StockSplit), (std::vector<bool>{true, false, false, false}));
    // The amount of a dividend or an expense is typed into the Fees box, so that one stays.
    EXPECT_EQ(shown(TransType::Dividend), (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(shown(TransType::Expense), (std::vector<bool>{false, false, true, true}));
}

// The stored total is the change in cash: negative for a Buy or an Expense, positive for a Sell or
// a Dividend. A dividend's fees are stored negative, so 25 becomes fees of -25 and a total of 25.
// Units left in the box, here 100, are stored as 0 for types that do not use them.
TEST(TransactionEntry, PostingStoresTheAmountsWithTheTypesSigns)
{
    struct Case
    {
        qint32 type;
        const char *units, *price, *fees, *total;
        float expectUnits, expectPrice, expectFees, expectTotal;
    };
    // The transaction starts with price 7 and total 3: a dividend keeps the price, a split
    // the total.
    const Case cases[] = {
        {TransType::Buy, "100", "10", "9.95", "1,009.95", 100, 10, 9.95f, -1009.95f},
        {TransType::Sell, "100", "10", "9.95", "990.05", 100, 10, 9.95f, 990.05f},
        {TransType::Dividend, "100", "", "25", "25.00", 0, 7, -25, 25},
        {TransType::Expense, "100", "", "12", "12.00", 0, 7, 12, -12},
        {TransType::StockSplit, "50", "0", "", "0", 50, 0, 0, 3},
    };
    for (const Case &c : cases) {
        // Odd starting values show which fields a type leaves alone; with zeros, a field kept and
        // a field cleared would look the same.
        Transaction t;
        t.TransPrice = 7;
        t.TransTotal = 3;
        TransactionBoxes b = boxes(c.type, c.units, c.price, c.fees);
        b.Total = c.total;
        b.Memo = "note";
        b.Category = "Income";
        ASSERT_EQ(ApplyBoxes(b, 4, t), std::nullopt) << c.type;
        EXPECT_EQ(t.Units, c.expectUnits) << c.type;
        EXPECT_EQ(t.TransPrice, c.expectPrice) << c.type;
        EXPECT_EQ(t.TransFees, c.expectFees) << c.type;
        EXPECT_EQ(t.TransTotal, c.expectTotal) << c.type;
        EXPECT_EQ(t.TransType, c.type);
        EXPECT_EQ(t.TransDate, QDate(2024, 3, 4));
        EXPECT_EQ(t.PortfolioId, 4);
        EXPECT_EQ(t.Symbol, "AAA");
        EXPECT_EQ(t.Memo, "note");
        // Only types after Sell keep a category; a Buy or Sell stores none, even if one was
        // chosen.
        EXPECT_EQ(t.TransCategory, c.type <= TransType::Sell ? "" : "Income");
    }
}

TEST(TransactionEntry, ADividendShowsItsPositiveAmountAgain)
{
    Transaction t;
    TransactionBoxes b = boxes(TransType::Dividend, "", "", "25");
    b.Total = "25.00";
    ASSERT_EQ(ApplyBoxes(b, 1, t), std::nullopt);
    // The fees are stored as -25, and the box must turn the sign back, or posting the same
    // transaction again would flip it.
    const TransactionBoxes shown = BoxesOf(t);
    EXPECT_EQ(shown.Fees, "25");
    EXPECT_EQ(shown.Units, "0");
    EXPECT_EQ(shown.Date, "3/4/2024");
    EXPECT_EQ(shown.Type, TransType::Dividend);
}

// The boxes are converted before the first field is assigned, so a failure at the last one, the
// total, still leaves the old symbol and portfolio id in place.
TEST(TransactionEntry, ABoxThatDoesNotConvertChangesNothing)
{
    Transaction t;
    t.Symbol = "OLD";
    TransactionBoxes badDate = boxes(TransType::Buy, "1", "2", "3");
    badDate.Date = "31/31/2024";
    badDate.Total = "5.00";
    EXPECT_EQ(ApplyBoxes(badDate, 1, t),
              QString("Type mismatch: Date must be a date written month/day/year, such as "
                      "12/31/2006."));
    TransactionBoxes badUnits = boxes(TransType::Buy, "many", "2", "3");
    badUnits.Total = "5.00";
    EXPECT_EQ(ApplyBoxes(badUnits, 1, t), QString("Type mismatch: Units must be a number."));
    TransactionBoxes badFees = boxes(TransType::Dividend, "", "", "");
    badFees.Total = "lots";
    EXPECT_EQ(ApplyBoxes(badFees, 1, t), QString("Type mismatch: Total must be a number."));
    EXPECT_EQ(t.Symbol, "OLD");
    EXPECT_EQ(t.PortfolioId, 0);
}

// Posts into a saved portfolio and reads the tables back, so the tests see what was stored as well
// as what is in memory.
class TransactionPosting : public korvale::testing::TestApp
{
protected:
    TransactionPosting()
    {
        Globals.Portfolios = std::make_shared<Portfolios>();
        portfolio = Globals.Portfolios->CreateNew("Growth")->shared_from_this();
        // Saved before anything is posted, since post copies the portfolio's RecId into each
        // transaction.
        EXPECT_TRUE(portfolio->Save());
        portfolio->ReadTransactions();
    }

    std::shared_ptr<Transaction> post(std::shared_ptr<Transaction> t)
    {
        t->PortfolioId = portfolio->RecId;
        // A copy by value: PostTransaction takes the state before the edit next to the live
        // object, which for a new transaction are the same.
        const Transaction before = *t;
        EXPECT_TRUE(PostTransaction(*portfolio, t, before));
        return t;
    }

    QList<QStringList> stored()
    {
        return Rows("SELECT \"Symbol\", \"Units\" FROM \"Transaction\" ORDER BY \"Id\"");
    }
    QList<QStringList> storedPositions()
    {
        return Rows("SELECT \"Symbol\", \"Status\", \"Units\" FROM \"Position\" ORDER BY "
                    "\"Symbol\", \"EnterDate\"");
    }

    std::shared_ptr<Portfolio> portfolio;
};

TEST_F(TransactionPosting, AnEditToAnotherSymbolRebuildsAndSavesBothSymbols)
{
    post(MakeTransaction("AAA", QDate(2024, 1, 2), TransType::Buy, 100, 10));
    const auto sell = post(MakeTransaction("AAA", QDate(2024, 1, 5), TransType::Sell, 100, 12));
    EXPECT_EQ(storedPositions(), (QList<QStringList>{{"AAA", "Closed", "100"}}));

    // The copy must be taken before the edit. The portfolio holds this same object, so afterwards
    // only the copy records that the sale belonged to AAA, whose closed position has to open
    // again.
    const Transaction before = *sell;
    sell->Symbol = "BBB";
    sell->TransType = TransType::Buy;
    ASSERT_TRUE(PostTransaction(*portfolio, sell, before));
    EXPECT_EQ(stored(), (QList<QStringList>{{"AAA", "100"}, {"BBB", "100"}}));
    EXPECT_EQ(storedPositions(),
              (QList<QStringList>{{"AAA", "Open", "100"}, {"BBB", "Open", "100"}}));
    EXPECT_EQ(portfolio->Transactions.Count(), 2);
    // Items count from 1; the edited transaction is still the same object in second place.
    EXPECT_EQ(portfolio->Transactions.Item(2), sell);
}

TEST_F(TransactionPosting, ARowThatCannotBeStoredUndoesThePosting)
{
    const auto buy = post(MakeTransaction("AAA", QDate(2024, 1, 2), TransType::Buy, 100, 10));
    // Cleared so that the check at the end shows that neither failed posting leaves the portfolio
    // marked as changed.
    portfolio->SetDirty(false);
    // One trigger makes the update of an existing row fail, the other the insert of a new one,
    // which covers both ways of posting.
    ASSERT_EQ(Db().ExecuteSQL("CREATE TRIGGER refuse BEFORE UPDATE ON \"Transaction\" BEGIN "
                              "SELECT RAISE(ABORT, 'refused'); END"),
              0);
    ASSERT_EQ(Db().ExecuteSQL("CREATE TRIGGER refuseNew BEFORE INSERT ON \"Transaction\" BEGIN "
                              "SELECT RAISE(ABORT, 'refused'); END"),
              0);

    // An edit is put back as it was, in its place.
    const Transaction before = *buy;
    buy->Symbol = "ZZZ";
    buy->Units = 5;
    EXPECT_FALSE(PostTransaction(*portfolio, buy, before));
    // The old values are written back into the object itself, so whoever holds a pointer to it
    // sees them again.
    EXPECT_EQ(buy->Symbol, "AAA");
    EXPECT_EQ(buy->Units, 100);
    ASSERT_EQ(portfolio->Transactions.Count(), 1);
    EXPECT_EQ(portfolio->Transactions.Item(1), buy);

    // A new transaction is not left in the portfolio.
    auto added = MakeTransaction("BBB", QDate(2024, 1, 3), TransType::Buy, 1, 1);
    EXPECT_FALSE(PostTransaction(*portfolio, added, *added));
    EXPECT_EQ(portfolio->Transactions.Count(), 1);
    // The key is emptied too, so the transaction is as new and can be posted again.
    EXPECT_EQ(added->Key, "");
    EXPECT_FALSE(portfolio->Dirty());
    EXPECT_EQ(stored(), (QList<QStringList>{{"AAA", "100"}}));
}
