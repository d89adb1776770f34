/*
 * Drives a single Symbol against the fixture's database and checks the stored row, the object in
 * memory and the messages shown to the user. A symbol starts with RecId 0; its first Save inserts
 * a row or takes over the one with its ticker, and later saves update the row that RecId names.
 * SetProperty and UpdateLastPrice leave the symbol Dirty when they succeed, and a successful Save
 * clears the flag. Failures come in two kinds that the tests keep apart: a message with the symbol
 * left unsaved or unchanged, or an Error that reaches the caller.
 */
#include "market/tests/MarketFixture.h"

#include "market/Symbol.h"
#include "platform/Error.h"

using namespace korvale;
using korvale::testing::D;
using korvale::testing::ExpectLastBar;

class SymbolRow : public korvale::testing::MarketTest
{
protected:
    // The columns come in the table's own order, in which the day of the price update stands
    // before the day of the last bar, so the expected lists have to follow that order.
    QList<QStringList> stored() { return Rows("SELECT * FROM \"Symbol\" ORDER BY \"Id\""); }

    std::shared_ptr<korvale::Symbol> symbol(const QString &ticker)
    {
        auto s = std::make_shared<korvale::Symbol>();
        s->SetTicker(ticker);
        return s;
    }
};

TEST_F(SymbolRow, SavingANewSymbolInsertsItsRow)
{
    auto s = symbol("O'NEIL");
    s->SetName("O'Neil & Sons");
    s->EarningsDate = D("2024-04-25");
    s->SetLastPeriodDate(D("2024-03-14"));
    s->LastPriceUpdate = D("2024-03-15");
    s->LastVolume = 1500;
    s->LastOpen = 10.25f;
    s->LastHigh = 11;
    s->LastLow = 9.5f;
    s->LastClose = 10.75f;
    s->LastAdjustedClose = 5.375f;
    // Writing a field directly does not set Dirty, so it is set here to show that Save clears it.
    s->Dirty = true;
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(s->RecId, 1);
    EXPECT_FALSE(s->Dirty);
    EXPECT_EQ(stored(),
              (QList<QStringList>{{"1", "O'NEIL", "O'Neil & Sons", "2024-04-25", "2024-03-15",
                                   "2024-03-14", "1500", "10.25", "11", "9.5", "10.75", "5.375"}}));
}

TEST_F(SymbolRow, DaysNotSetAreStoredAsTheZeroDate)
{
    auto s = symbol("IBM");
    ASSERT_TRUE(s->Save());
    // An unset name is stored as NULL, but an unset day becomes 1899-12-30 and an unset number 0.
    EXPECT_EQ(stored(), (QList<QStringList>{{"1", "IBM", "<null>", "1899-12-30", "1899-12-30",
                                             "1899-12-30", "0", "0", "0", "0", "0", "0"}}));
}

TEST_F(SymbolRow, ANewSymbolWhoseTickerIsStoredTakesOverThatRow)
{
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Symbol\" (\"Symbol\") VALUES ('AAA'), ('IBM')"), 0);
    // The lower-case ticker matches the stored IBM, so the symbol takes Id 2, and the row keeps
    // its own spelling while it gains the name.
    auto s = symbol("ibm");
    s->SetName("International");
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(s->RecId, 2);
    EXPECT_EQ(Rows("SELECT \"Id\", \"Symbol\", \"SecurityName\" FROM \"Symbol\" ORDER BY \"Id\""),
              (QList<QStringList>{{"1", "AAA", "<null>"}, {"2", "IBM", "International"}}));
}

TEST_F(SymbolRow, AStoredTickerIsNeverRewrittenAndAWriteWhileDirtySavesAtOnce)
{
    auto s = symbol("IBM");
    ASSERT_TRUE(s->Save());
    s->SetProperty("Name", "International Business");
    EXPECT_TRUE(s->Dirty);
    s->SetProperty("Symbol", "IBMX"); // saves the other columns first, as the symbol is dirty
    EXPECT_EQ(s->Ticker(), QStringLiteral("IBMX"));
    EXPECT_TRUE(s->Dirty);
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"SecurityName\" FROM \"Symbol\""),
              (QList<QStringList>{{"IBM", "International Business"}}));
}

TEST_F(SymbolRow, SetPropertyMarksTheSymbolDirtyAlsoForANameItDoesNotHandle)
{
    auto s = symbol("IBM");
    s->SetProperty("Rating", 5);
    EXPECT_TRUE(s->Dirty);
    EXPECT_EQ(s->Ticker(), QStringLiteral("IBM"));
    EXPECT_FALSE(s->Name().isValid());
    EXPECT_TRUE(stored().isEmpty()); // not saved: it was not dirty before
    // Cleared by hand so that the flag seen below can come from EarningsDate alone.
    s->Dirty = false;
    s->SetProperty("EarningsDate", QStringLiteral("2024-05-02"));
    EXPECT_EQ(s->EarningsDate, D("2024-05-02"));
    EXPECT_TRUE(s->Dirty);
}

TEST_F(SymbolRow, AValueThatDoesNotConvertIsReportedAndChangesNothing)
{
    auto s = symbol("IBM");
    s->EarningsDate = D("2024-05-02");
    s->SetProperty("EarningsDate", QStringLiteral("soon"));
    // A null text is refused instead of becoming an empty ticker, and it gets another message than
    // text that can't be read as a date.
    s->SetProperty("Symbol", QVariant(QMetaType::fromType<QString>()));
    EXPECT_EQ(Dialogs.Messages(), (QStringList{"Type mismatch", "Invalid use of Null"}));
    EXPECT_EQ(s->EarningsDate, D("2024-05-02"));
    EXPECT_EQ(s->Ticker(), QStringLiteral("IBM"));
    EXPECT_FALSE(s->Dirty);
}

TEST_F(SymbolRow, ThePropertySheetShowsTickerAndNameAndSetPropertiesLeavesItDirty)
{
    auto s = symbol("IBM");
    s->SetName("International");
    PropertyItems sheet = s->GetProperties();
    ASSERT_EQ(sheet.Count(), 2);
    EXPECT_EQ(sheet.KeyAt(1), QStringLiteral("Symbol"));
    EXPECT_EQ(sheet.Item(1)->Value, QVariant("IBM"));
    EXPECT_EQ(sheet.Item(1)->DataType, PropertyType::Text);
    EXPECT_FALSE(sheet.Item(1)->ReadOnly);
    EXPECT_EQ(sheet.KeyAt(2), QStringLiteral("Name"));
    EXPECT_EQ(sheet.Item(2)->Value, QVariant("International"));
    sheet.Item("Name")->Value = "IBM Corp";
    // Dirty stays set afterwards, so the edited sheet still needs a Save to reach the table.
    s->SetProperties(sheet);
    EXPECT_EQ(s->Name(), QVariant("IBM Corp"));
    EXPECT_TRUE(s->Dirty);
}

TEST_F(SymbolRow, DescribesItselfByClassAndKey)
{
    auto s = symbol("IBM");
    // Class name, one space, then Key; with an empty Key the space stays at the end.
    EXPECT_EQ(s->Description(), QStringLiteral("KRLA.Symbol.1 "));
    EXPECT_EQ(s->Caption(), QStringLiteral("IBM"));
    s->Key = "IBM";
    EXPECT_EQ(s->Description(), QStringLiteral("KRLA.Symbol.1 IBM"));
    EXPECT_EQ(s->property("Symbol"), QVariant("IBM"));
}

TEST_F(SymbolRow, UpdateLastPriceCopiesTheNewestRowAsStored)
{
    InsertPrices("IBM", {{"2024-03-13", 10, 11, 9, 10.5, 1000, 5.25},
                         {"2024-03-14", 11, 12.5, 10.25, 12, 2000, 6}});
    auto s = symbol("ibm");
    ASSERT_TRUE(s->UpdateLastPrice());
    // The inserted rows list volume before adjusted close, while the expected bar ends with
    // adjusted close and then volume: 6, 2000.
    ExpectLastBar(*s, {11, 12.5f, 10.25f, 12, 6, 2000});
    EXPECT_EQ(s->LastPeriodDate(), D("2024-03-14"));
    EXPECT_EQ(s->LastPriceUpdate, D("2024-03-15"));
    EXPECT_TRUE(s->Dirty);
    EXPECT_TRUE(stored().isEmpty()); // the caller saves
}

TEST_F(SymbolRow, UpdateLastPriceWithoutRowsZeroesTheCachedBar)
{
    auto s = symbol("IBM");
    // Old values, so that the zeros and invalid days below prove that they were cleared; having no
    // price rows counts as success.
    s->LastClose = 5;
    s->LastPriceUpdate = D("2024-01-01");
    s->SetLastPeriodDate(D("2024-01-01"));
    ASSERT_TRUE(s->UpdateLastPrice());
    ExpectLastBar(*s, {0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(s->LastPriceUpdate.isValid());
    EXPECT_FALSE(s->LastPeriodDate().isValid());
    EXPECT_TRUE(s->Dirty);
}

TEST_F(SymbolRow, AnUnreadableNewestRowIsReportedAndChangesNothing)
{
    // One bad value spoils the whole row: the close of 12 is readable, yet LastClose keeps its 5.
    InsertPrices("IBM", {{"2024-03-14", 11, QStringLiteral("twelve"), 10, 12, 2000, 6}});
    auto s = symbol("IBM");
    s->LastClose = 5;
    EXPECT_FALSE(s->UpdateLastPrice());
    EXPECT_EQ(s->LastClose, 5.0f);
    EXPECT_FALSE(s->Dirty);
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"Some price rows of IBM could not be read and were left out:\n"
                          "3/14/2024: a value is missing or is not a number."});
}

TEST_F(SymbolRow, DeleteRemovesOnlyItsRow)
{
    InsertPrices("IBM", {{"2024-03-14", 11, 12, 10, 12, 2000, 6}});
    auto s = symbol("IBM");
    s->Delete(); // not stored: nothing to do
    ASSERT_TRUE(s->Save());
    s->Delete();
    EXPECT_TRUE(stored().isEmpty());
    // RecId outlives the row, which is why a later Save looks for row 1 instead of inserting a new
    // one.
    EXPECT_EQ(s->RecId, 1);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Price\""), (QList<QStringList>{{"1"}}));
}

TEST_F(SymbolRow, SavingARowThatWasDeletedIsReportedAndKeepsTheSymbolDirty)
{
    auto s = symbol("IBM");
    ASSERT_TRUE(s->Save());
    s->Delete();
    s->Dirty = true;
    EXPECT_FALSE(s->Save());
    EXPECT_TRUE(s->Dirty);
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"The row of symbol IBM no longer exists; the symbol was not saved."}));
}

TEST_F(SymbolRow, AnInsertThatFailsWithoutARowToTakeOverReachesTheCaller)
{
    ASSERT_EQ(Db().ExecuteSQL("DROP TABLE \"Symbol\""), 0);
    auto s = symbol("IBM");
    // A failed insert is not turned into a message as a vanished row is; RecId stays 0, so the
    // symbol still counts as not stored.
    EXPECT_THROW(s->Save(), Error);
    EXPECT_EQ(s->RecId, 0);
}
