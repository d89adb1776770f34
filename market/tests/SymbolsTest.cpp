/*
 * Tests the Symbols collection, first as a keyed list and then as something read from and stored
 * in the database. The list sorts by exact character order but looks tickers up without regard to
 * case, except in GetSymbol. Read(true) loads the whole Symbol table and Read() just the rows that
 * the follow list in Globals names; a successful read replaces the former contents. User property
 * definitions belong to the list and not to a single symbol: Read fetches them, and SetProperty
 * stores them.
 */
#include "core/PropertyItem.h"
#include "market/tests/MarketFixture.h"

#include "market/Symbol.h"
#include "market/Symbols.h"
#include "platform/Error.h"

using namespace korvale;
using korvale::testing::D;
using korvale::testing::ExpectLastBar;

class SymbolsList : public korvale::testing::MarketTest
{
protected:
    static std::shared_ptr<korvale::Symbol> symbol(const QString &ticker)
    {
        auto s = std::make_shared<korvale::Symbol>();
        s->SetTicker(ticker);
        return s;
    }

    // Joins key and ticker, as in IBM=IBM, so one comparison covers the order and the agreement of
    // the two.
    static QStringList tickers(const Symbols &list)
    {
        QStringList out;
        for (const auto &entry : list.Items())
            out << entry.key + "=" + entry.value->Ticker();
        return out;
    }

    // The current user follows the ticker: the follow list names it.
    void follow(const QString &ticker)
    {
        // The record can be null because Read needs the key alone. The list enters Globals here
        // and not in the fixture, so a test that doesn't call this runs without one.
        followed->Records.insert(ticker, nullptr);
        Globals.FollowedSymbols = followed;
    }

    Symbols list;
    std::shared_ptr<korvale::testing::FakeFollowedSymbols> followed =
        std::make_shared<korvale::testing::FakeFollowedSymbols>();
};

TEST_F(SymbolsList, KeepsItsSymbolsInOrdinalTickerOrder)
{
    for (const char *t : {"MSFT", "IBM", "aapl", "ZZZ", "AAPL.X", "A"})
        list.Add(symbol(t));
    // Capital letters sort before small ones, so aapl comes after ZZZ, and A comes before AAPL.X
    // because it is a prefix of it.
    EXPECT_EQ(tickers(list), (QStringList{"A=A", "AAPL.X=AAPL.X", "IBM=IBM", "MSFT=MSFT", "ZZZ=ZZZ",
                                          "aapl=aapl"}));
    EXPECT_EQ(list.Item(1)->Key, QStringLiteral("A"));
    EXPECT_EQ(list.Count(), 6);
}

TEST_F(SymbolsList, TickersEqualButForLetterCaseCanNotBothBeHeld)
{
    list.Add(symbol("IBM"));
    try {
        list.Add(symbol("ibm"));
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, ErrorNumber::DuplicateKey);
    }
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(SymbolsList, ItemsAreFoundByPositionOrByTickerWithoutCaseButGetSymbolComparesExactly)
{
    list.Add(symbol("IBM"));
    list.Add(symbol("MSFT"));
    EXPECT_EQ(list.Item(2)->Ticker(), QStringLiteral("MSFT"));
    EXPECT_EQ(list.Item("msft")->Ticker(), QStringLiteral("MSFT"));
    // Positions start at 1. A position or ticker that is not held throws from Item, whereas
    // GetSymbol answers with a null pointer that its callers have to check.
    EXPECT_THROW(list.Item(3), Error);
    EXPECT_THROW(list.Item("AAPL"), Error);
    EXPECT_EQ(list.GetSymbol("IBM"), list.Item(1));
    EXPECT_EQ(list.GetSymbol("ibm"), nullptr);
    list.Remove("ibm");
    EXPECT_EQ(tickers(list), QStringList{"MSFT=MSFT"});
    list.Remove(1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetSymbol("MSFT"), nullptr);
}

TEST_F(SymbolsList, ReadsEverySymbolWithItsStoredValues)
{
    ASSERT_EQ(
        Db().ExecuteSQL(
            "INSERT INTO \"Symbol\" (\"Symbol\", \"SecurityName\", \"EarningsDate\", "
            "\"LastPriceUpdate\", \"LastPeriodDate\", \"LastVolume\", \"LastOpen\", \"LastHigh\", "
            "\"LastLow\", \"LastClose\", \"LastAdjustedClose\") VALUES "
            "('MSFT', 'Microsoft', '2024-04-25', '2024-03-15', '2024-03-14', 900, 1, 2, 0.5, 1.5, "
            "0.75), "
            "('ibm', NULL, NULL, '1899-12-30', NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
            "('AAPL', 'Apple', NULL, NULL, NULL, 1, 1, 1, 1, 1, 1)"),
        0);
    ASSERT_EQ(
        Db().ExecuteSQL(
            "INSERT INTO \"UserProperty\" (\"UserId\", \"ObjectClassName\", \"Name\", \"Type\", "
            "\"Index\") VALUES (1, 'Symbol', 'Sector', 0, 1), (1, 'FollowItem', 'Note', 0, 1)"),
        0);
    // Put in beforehand to show that a read replaces the contents instead of adding to them.
    list.Add(symbol("OLD"));
    ASSERT_TRUE(list.Read(true));
    EXPECT_EQ(tickers(list), (QStringList{"AAPL=AAPL", "MSFT=MSFT", "ibm=ibm"}));
    const auto msft = list.Item("MSFT");
    // Ids follow the order of the inserts and positions follow the tickers, so MSFT is row 1 but
    // stands second in the list.
    EXPECT_EQ(msft->RecId, 1);
    EXPECT_EQ(msft->Name(), QVariant("Microsoft"));
    EXPECT_EQ(msft->EarningsDate, D("2024-04-25"));
    EXPECT_EQ(msft->LastPriceUpdate, D("2024-03-15"));
    EXPECT_EQ(msft->LastPeriodDate(), D("2024-03-14"));
    ExpectLastBar(*msft, {1, 2, 0.5f, 1.5f, 0.75f, 900});
    EXPECT_FALSE(msft->Dirty);
    const auto ibm = list.Item("IBM");
    EXPECT_TRUE(ibm->Name().isNull());
    // NULL and the stored zero date both come back as an invalid day, which undoes what Save
    // writes for a day that was not set.
    EXPECT_FALSE(ibm->EarningsDate.isValid());
    EXPECT_FALSE(ibm->LastPriceUpdate.isValid());
    ExpectLastBar(*ibm, {0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(ibm->Dirty);
    // The definition for FollowItem is left out, though it belongs to the same user.
    EXPECT_EQ(list.UserProperties->Count(), 1);
    EXPECT_EQ(list.UserProperties->Item("Sector")->DataType, PropertyType::Text);
}

TEST_F(SymbolsList, ReadsTheCurrentUsersFollowedSymbolsByDefault)
{
    ASSERT_EQ(
        Db().ExecuteSQL("INSERT INTO \"Symbol\" (\"Symbol\") VALUES ('IBM'), ('MSFT'), ('AAPL')"),
        0);
    follow("MSFT");
    // Matched without case; the entry takes the spelling of the row, IBM.
    follow("ibm");
    follow("GONE"); // no Symbol row: left out
    ASSERT_TRUE(list.Read());
    EXPECT_EQ(tickers(list), (QStringList{"IBM=IBM", "MSFT=MSFT"}));
    EXPECT_EQ(list.Item("IBM")->RecId, 1);
}

TEST_F(SymbolsList, ReadsNoSymbolWithoutAFollowList)
{
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Symbol\" (\"Symbol\") VALUES ('IBM')"), 0);
    list.Add(symbol("OLD"));
    // Having no follow list means following nothing: the read succeeds and OLD is gone.
    ASSERT_TRUE(list.Read());
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(SymbolsList, AnEmptyTableGivesAnEmptyList)
{
    ASSERT_TRUE(list.Read(true));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetSymbol("IBM"), nullptr);
}

TEST_F(SymbolsList, AFailedQueryIsReportedAndKeepsTheList)
{
    list.Add(symbol("IBM"));
    ASSERT_EQ(Db().ExecuteSQL("DROP TABLE \"Symbol\""), 0);
    // The table is queried even though no follow list is set, and the old entry survives because
    // the query did not work.
    EXPECT_FALSE(list.Read());
    EXPECT_EQ(list.Count(), 1);
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_TRUE(Dialogs.Messages().first().contains("Symbol"))
        << Dialogs.Messages().first().toStdString();
}

TEST_F(SymbolsList, DescribesItselfAndOffersItsUserPropertyDefinitions)
{
    EXPECT_EQ(list.Key, QStringLiteral("Symbols"));
    EXPECT_EQ(list.Caption(), QStringLiteral("Symbols"));
    EXPECT_EQ(list.Class(), QStringLiteral("KRLA.Symbols.1"));
    EXPECT_EQ(list.Description(),
              QStringLiteral("Collection of all active symbol objects in the database."));
    const PropertyItems sheet = list.GetProperties();
    ASSERT_EQ(sheet.Count(), 2);
    EXPECT_EQ(sheet.Item("Name")->Value, QVariant("Symbols"));
    EXPECT_TRUE(sheet.Item("Name")->ReadOnly);
    const PropertyItem &defs = *sheet.Item("UserProperties");
    EXPECT_EQ(defs.DataType, PropertyType::Definitions);
    EXPECT_EQ(defs.Description, QStringLiteral("User-defined custom properties."));
    // The same object, not a copy, so changing it in place through the sheet would change the
    // list's own definitions.
    EXPECT_EQ(ItemsFromVariant(defs.Value), list.UserProperties);
}

TEST_F(SymbolsList, OnlySetPropertyStoresEditedDefinitions)
{
    auto edited = std::make_shared<PropertyItems>();
    AddPropertyItem(*edited, "Sector", PropertyType::Text, "");
    PropertyItems sheet = list.GetProperties();
    sheet.Item("UserProperties")->Value = ItemsToVariant(edited);
    list.Dirty = true;
    // This route clears Dirty without taking over or storing the edited definitions.
    list.SetProperties(sheet);
    EXPECT_FALSE(list.Dirty);
    EXPECT_NE(list.UserProperties, edited);
    EXPECT_EQ(Rows("SELECT count(*) FROM \"UserProperty\""), (QList<QStringList>{{"0"}}));

    // This takes over the edited object itself and writes its row at once under the class name
    // Symbol; the Name set next has no effect, as it is read-only.
    list.SetProperty("UserProperties", ItemsToVariant(edited));
    list.SetProperty("Name", "Other");
    EXPECT_EQ(list.UserProperties, edited);
    EXPECT_EQ(Rows("SELECT \"UserId\", \"ObjectClassName\", \"Name\" FROM \"UserProperty\""),
              (QList<QStringList>{{"1", "Symbol", "Sector"}}));
    EXPECT_EQ(list.Name(), QStringLiteral("Symbols"));
}
