#include "portfolio/formlogic/TransactionEntry.h"
#include "portfolio/model/Portfolios.h"
#include "portfolio/tests/PortfolioFixture.h"
#include "testing/CaseName.h"
#include "testing/TestApp.h"
#include "testing/WriteLockHolder.h"

#include <functional>

// Each write of a portfolio while another program holds the database's write lock longer than
// the program waits: one message in the program's words naming what was not done, the
// portfolios in memory and the rows of the file as they were, and the same write goes through
// once the other program has finished; an edit of a property, stored at once, stays changed.

using namespace korvale;
using korvale::testing::BusyMessage;
using korvale::testing::MakeTransaction;
using korvale::testing::ShortBusyWait;
using korvale::testing::WriteLockHolder;

namespace {

class PortfolioBesideALongWrite;

using Step = std::function<void(PortfolioBesideALongWrite &)>;

struct WriteCase
{
    const char *name;
    // What was not done, as the message names it.
    QString notDone;
    // What the program holds before the write (unsaved changes); nothing when empty.
    Step prepare;
    // The write: true when it went through. Run once while the lock is held, once after.
    std::function<bool(PortfolioBesideALongWrite &)> write;
    // Checks what the write stored once it went through.
    Step stored;
};

void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.name;
}

// Growth holds a buy and a sale of IBM and a buy of AAPL, with their positions and a value of
// the user's own property Broker, all stored; Income is stored and empty.
class PortfolioBesideALongWrite : public ShortBusyWait,
                                  public korvale::testing::TestApp,
                                  public ::testing::WithParamInterface<WriteCase>
{
public:
    // For the cases of the table.
    using TestApp::Globals;
    using TestApp::Rows;

    PortfolioBesideALongWrite()
    {
        EXPECT_EQ(Db().ExecuteSQL("INSERT INTO \"UserProperty\" (\"Id\", \"UserId\", "
                                  "\"ObjectClassName\", \"Name\", \"Type\", \"Attributes\", "
                                  "\"Index\") VALUES (4, 1, 'Portfolio', 'Broker', 0, 0, 4)"),
                  0);
        Globals.Portfolios = std::make_shared<Portfolios>();
        EXPECT_TRUE(Globals.Portfolios->Read());
        growth = Globals.Portfolios->CreateNew("Growth")->shared_from_this();
        income = Globals.Portfolios->CreateNew("Income")->shared_from_this();
        growth->TransactionsLoaded = true;
        for (const auto &t :
             {MakeTransaction("IBM", QDate(2024, 1, 2), TransType::Buy, 100, 10, 1),
              MakeTransaction("IBM", QDate(2024, 1, 5), TransType::Sell, 100, 12, 1),
              MakeTransaction("AAPL", QDate(2024, 1, 3), TransType::Buy, 10, 50, 1)})
            growth->InsertTransaction(t);
        growth->RecalcPositions();
        EXPECT_TRUE(growth->Save());
        EXPECT_TRUE(income->Save());
        growth->GetProperties();
        growth->SetProperty("Broker", "First");
        EXPECT_TRUE(Dialogs.Prompts.isEmpty()) << Dialogs.Messages().join('|').toStdString();
    }

    // The portfolios as the program holds them: their keys in order, fields, records and
    // custom values.
    QStringList Held() const
    {
        QStringList held;
        for (const auto &entry : *Globals.Portfolios)
            held << entry.key << korvale::testing::HeldRecords(*entry.value);
        return held;
    }
    std::shared_ptr<Transaction> Trade(int position) const
    {
        return growth->Transactions.Item(position);
    }
    QList<QStringList> StoredSymbols(const char *table)
    {
        return Rows(
            QStringLiteral("SELECT \"Symbol\" FROM \"%1\" ORDER BY \"Symbol\", \"Id\"").arg(table));
    }

    std::shared_ptr<Portfolio> growth;
    std::shared_ptr<Portfolio> income;
};

// A property typed into the grid: true when it took the value.
bool edit(Portfolio &p, const char *name, const QVariant &value)
{
    p.SetProperty(name, value);
    return p.GetProperties().Item(name)->Value == value;
}

const QList<QStringList> NoRows;

const WriteCase Writes[] = {
    {"SaveOfANewPortfolio", "The portfolio Value was not saved",
     [](PortfolioBesideALongWrite &f) { f.Globals.Portfolios->CreateNew("Value"); },
     [](PortfolioBesideALongWrite &f) { return f.Globals.Portfolios->Item("Value")->Save(); },
     [](PortfolioBesideALongWrite &f) {
         EXPECT_EQ(f.Rows("SELECT \"Name\" FROM \"Portfolio\" ORDER BY \"Id\""),
                   (QList<QStringList>{{"Growth"}, {"Income"}, {"Value"}}));
     }},
    {"SaveOfChangedRecords", "The portfolio Growth was not saved",
     [](PortfolioBesideALongWrite &f) {
         f.growth->SetDescription("Long and short");
         f.growth->InsertTransaction(
             MakeTransaction("MSFT", QDate(2024, 1, 4), TransType::Buy, 5, 30));
     },
     [](PortfolioBesideALongWrite &f) { return f.growth->Save(); },
     [](PortfolioBesideALongWrite &f) {
         EXPECT_EQ(f.StoredSymbols("Transaction"),
                   (QList<QStringList>{{"AAPL"}, {"IBM"}, {"IBM"}, {"MSFT"}}));
         EXPECT_EQ(f.Rows("SELECT \"Description\" FROM \"Portfolio\" WHERE \"Name\" = 'Growth'"),
                   QList<QStringList>{{"Long and short"}});
     }},
    {"DeleteOfThePortfolio",
     "The portfolio Growth was not deleted",
     {},
     [](PortfolioBesideALongWrite &f) { return f.growth->Delete(); },
     [](PortfolioBesideALongWrite &f) {
         EXPECT_EQ(f.Rows("SELECT \"Name\" FROM \"Portfolio\""), QList<QStringList>{{"Income"}});
         EXPECT_EQ(f.StoredSymbols("Transaction"), NoRows);
         EXPECT_EQ(f.StoredSymbols("Position"), NoRows);
         EXPECT_EQ(f.Rows("SELECT * FROM \"UserPropertyValue\""), NoRows);
     }},
    {"ClearOfASymbol",
     "The transactions of IBM in the portfolio Growth were not deleted",
     {},
     [](PortfolioBesideALongWrite &f) { return f.growth->Clear("IBM"); },
     [](PortfolioBesideALongWrite &f) {
         EXPECT_EQ(f.StoredSymbols("Transaction"), QList<QStringList>{{"AAPL"}});
         EXPECT_EQ(f.StoredSymbols("Position"), QList<QStringList>{{"AAPL"}});
         EXPECT_EQ(f.growth->Transactions.Count(), 1);
     }},
    {"ClearOfEverySymbol",
     "The transactions of the portfolio Growth were not deleted",
     {},
     [](PortfolioBesideALongWrite &f) { return f.growth->Clear(); },
     [](PortfolioBesideALongWrite &f) {
         EXPECT_EQ(f.StoredSymbols("Transaction"), NoRows);
         EXPECT_EQ(f.StoredSymbols("Position"), NoRows);
         EXPECT_TRUE(f.growth->Transactions.IsEmpty());
     }},
    {"ReplaceRecordsOfASymbol",
     "The trades of IBM were not stored in the portfolio Growth",
     {},
     [](PortfolioBesideALongWrite &f) {
         Portfolio run;
         korvale::testing::AppendBacktestRecords(run, "IBM", QDate(2024, 2, 5), 1, 7);
         return f.growth->ReplaceRecords("IBM", run.Transactions, run.Positions);
     },
     [](PortfolioBesideALongWrite &f) {
         EXPECT_EQ(f.Rows("SELECT \"Symbol\", \"TransDate\", \"Units\" FROM \"Transaction\" "
                          "ORDER BY \"Id\""),
                   (QList<QStringList>{{"AAPL", "2024-01-03", "10"},
                                       {"IBM", "2024-02-05", "7"},
                                       {"IBM", "2024-02-06", "7"}}));
     }},
    {"SaveTransactions", "The transactions of the portfolio Growth were not saved",
     [](PortfolioBesideALongWrite &f) {
         f.Trade(1)->Units = 150;
         f.Trade(1)->SetDirty(true);
     },
     [](PortfolioBesideALongWrite &f) { return f.growth->SaveTransactions(); },
     [](PortfolioBesideALongWrite &f) {
         EXPECT_EQ(f.Rows("SELECT \"Units\" FROM \"Transaction\" ORDER BY \"Id\""),
                   (QList<QStringList>{{"150"}, {"100"}, {"10"}}));
     }},
    {"SavePositions", "The positions of the portfolio Growth were not saved",
     [](PortfolioBesideALongWrite &f) {
         for (const auto &position : f.growth->Positions)
             if (position->Symbol == "IBM")
                 position->Units = 60;
     },
     [](PortfolioBesideALongWrite &f) { return f.growth->SavePositions("IBM"); },
     [](PortfolioBesideALongWrite &f) {
         EXPECT_EQ(f.Rows("SELECT \"Symbol\", \"Units\" FROM \"Position\" ORDER BY \"Id\""),
                   (QList<QStringList>{{"AAPL", "10"}, {"IBM", "60"}}));
     }},
    {"SaveOfATransaction", "The transaction of IBM on 1/2/2024 was not saved",
     [](PortfolioBesideALongWrite &f) {
         f.Trade(1)->Units = 150;
         f.Trade(1)->SetDirty(true);
     },
     [](PortfolioBesideALongWrite &f) { return f.Trade(1)->Save(); },
     [](PortfolioBesideALongWrite &f) {
         EXPECT_EQ(
             f.Rows("SELECT \"Units\" FROM \"Transaction\" WHERE \"Id\" = ?", {f.Trade(1)->RecId}),
             QList<QStringList>{{"150"}});
         EXPECT_FALSE(f.Trade(1)->Dirty());
     }},
    {"DeleteOfATransaction",
     "The transaction of IBM on 1/5/2024 was not deleted",
     {},
     [](PortfolioBesideALongWrite &f) { return f.Trade(2)->Delete(); },
     [](PortfolioBesideALongWrite &f) {
         EXPECT_EQ(f.Rows("SELECT \"TransType\" FROM \"Transaction\" WHERE \"Symbol\" = 'IBM'"),
                   QList<QStringList>{{"0"}});
     }},
    {"PostingANewTransaction",
     "The transaction of MSFT on 1/4/2024 was not saved",
     {},
     [](PortfolioBesideALongWrite &f) {
         auto entered = MakeTransaction("MSFT", QDate(2024, 1, 4), TransType::Buy, 5, 30);
         entered->PortfolioId = f.growth->RecId;
         return PostTransaction(*f.growth, entered, *entered);
     },
     [](PortfolioBesideALongWrite &f) {
         EXPECT_EQ(f.StoredSymbols("Transaction"),
                   (QList<QStringList>{{"AAPL"}, {"IBM"}, {"IBM"}, {"MSFT"}}));
         EXPECT_EQ(f.StoredSymbols("Position"), (QList<QStringList>{{"AAPL"}, {"IBM"}, {"MSFT"}}));
     }},
    {"PostingAnEdit",
     "The transaction of MSFT on 1/5/2024 was not saved",
     {},
     [](PortfolioBesideALongWrite &f) {
         // The entry window's boxes applied to the sale: another symbol and fewer units.
         const std::shared_ptr<Transaction> sale = f.Trade(2);
         const Transaction before = *sale;
         sale->Symbol = "MSFT";
         sale->TransType = TransType::Buy;
         sale->Units = 40;
         return PostTransaction(*f.growth, sale, before);
     },
     [](PortfolioBesideALongWrite &f) {
         EXPECT_EQ(f.Rows("SELECT \"Symbol\", \"Units\" FROM \"Transaction\" ORDER BY \"Id\""),
                   (QList<QStringList>{{"IBM", "100"}, {"MSFT", "40"}, {"AAPL", "10"}}));
         EXPECT_EQ(f.Rows("SELECT \"Symbol\", \"Status\" FROM \"Position\" ORDER BY "
                          "\"Symbol\""),
                   (QList<QStringList>{{"AAPL", "Open"}, {"IBM", "Open"}, {"MSFT", "Open"}}));
     }},
};

TEST_P(PortfolioBesideALongWrite, ChangesNothingAndGoesThroughOnceTheOtherHasFinished)
{
    const WriteCase &c = GetParam();
    if (c.prepare)
        c.prepare(*this);
    const QStringList held = Held();
    const QList<QStringList> stored = korvale::testing::StoredRecords(Db());
    WriteLockHolder other(Db().CurrentCatalog());
    ASSERT_TRUE(other.Held()) << other.Output();

    EXPECT_FALSE(c.write(*this));
    EXPECT_EQ(Dialogs.Messages(), QStringList{BusyMessage(c.notDone)});
    EXPECT_EQ(Held(), held);
    ASSERT_TRUE(other.Release()) << other.Output();
    EXPECT_EQ(korvale::testing::StoredRecords(Db()), stored);

    Dialogs.Prompts.clear();
    EXPECT_TRUE(c.write(*this));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty()) << Dialogs.Messages().join('|').toStdString();
    c.stored(*this);
}

INSTANTIATE_TEST_SUITE_P(Writes, PortfolioBesideALongWrite, ::testing::ValuesIn(Writes),
                         korvale::testing::CaseName());

// An edit of a property, stored at once, while the other program writes: the portfolio says it
// was not stored and keeps the edit, changed, under its new name too, its rows as they were;
// its next save, once the other program has finished, stores it.
using PortfolioEditBesideALongWrite = PortfolioBesideALongWrite;

TEST_F(PortfolioEditBesideALongWrite, StaysChangedUntilTheNextSaveStoresIt)
{
    const struct
    {
        const char *Property;
        QVariant Value;
        QString NotDone;
        QString Stored; // the rows that store it
        QList<QStringList> Before, After;
    } edits[] = {
        {"Description",
         "Long only",
         "The portfolio Growth was not saved",
         "SELECT \"Description\" FROM \"Portfolio\" ORDER BY \"Id\"",
         {{"<null>"}, {"<null>"}},
         {{"Long only"}, {"<null>"}}},
        {"Protected",
         true,
         "The portfolio Growth was not saved",
         "SELECT \"Protected\" FROM \"Portfolio\" ORDER BY \"Id\"",
         {{"0"}, {"0"}},
         {{"1"}, {"0"}}},
        {"Broker",
         "Second",
         "The portfolio Growth was not saved",
         "SELECT \"Value\" FROM \"UserPropertyValue\"",
         {{"First"}},
         {{"Second"}}},
        {"Name",
         "Value",
         "The portfolio Growth was not renamed",
         "SELECT \"Name\" FROM \"Portfolio\" ORDER BY \"Id\"",
         {{"Growth"}, {"Income"}},
         {{"Value"}, {"Income"}}},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.Property);
        ASSERT_EQ(Rows(e.Stored), e.Before);
        {
            WriteLockHolder other(Db().CurrentCatalog());
            ASSERT_TRUE(other.Held()) << other.Output();
            Dialogs.Prompts.clear();
            EXPECT_TRUE(edit(*growth, e.Property, e.Value));
            EXPECT_EQ(Dialogs.Messages(), QStringList{BusyMessage(e.NotDone)});
            EXPECT_TRUE(growth->Dirty());
            ASSERT_TRUE(other.Release()) << other.Output();
        }
        EXPECT_EQ(Rows(e.Stored), e.Before);
        Dialogs.Prompts.clear();
        EXPECT_TRUE(growth->Save());
        EXPECT_TRUE(Dialogs.Prompts.isEmpty()) << Dialogs.Messages().join('|').toStdString();
        EXPECT_FALSE(growth->Dirty());
        EXPECT_EQ(Rows(e.Stored), e.After);
    }
    // Renamed, it keeps its place among the portfolios under its new key.
    EXPECT_EQ(Globals.Portfolios->Item(1), growth.get());
    EXPECT_EQ(Globals.Portfolios->Item("Value"), growth.get());
}

} // namespace
