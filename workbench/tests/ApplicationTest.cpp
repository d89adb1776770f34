/*
 * Runs the program's start-up and shutdown against a test database. Most tests insert rows first,
 * because InitializeApplication reads them, then check or change the objects reached through
 * Globals and Current(), and end with ShutdownApplication. What shutdown saved can only be read
 * after OpenDatabase, since shutdown closes the main connection. The last test replaces some of
 * the started parts with probes that share one log, so that the order of saving and releasing
 * shows. The fixture aliases only give the suites their names: TEST_F takes the name as it is
 * written.
 */
#include "annotations/tests/FollowFixture.h"
#include "market/tests/MarketFixture.h"

#include "annotations/FollowList.h"
#include "core/ObjectPaths.h"
#include "core/User.h"
#include "fuzzy/FuzzyLogic.h"
#include "fuzzy/FuzzyOperators.h"
#include "fuzzy/FuzzySet.h"
#include "fuzzy/FuzzySets.h"
#include "indicators/DSCompiler.h"
#include "indicators/DSFunctions.h"
#include "market/PriceMaintenance.h"
#include "market/SeriesSources.h"
#include "market/Symbols.h"
#include "market/View.h"
#include "market/ViewChild.h"
#include "market/Views.h"
#include "market/WebLinks.h"
#include "scripting/ScriptEngine.h"
#include "testing/TestApp.h"
#include "workbench/Application.h"

// The composition: what InitializeApplication makes, reads and registers of each subsystem,
// and what ShutdownApplication releases and saves.

using namespace korvale;

using IndicatorStartup = korvale::testing::TestApp;

class FollowListTest : public korvale::testing::FollowTest
{
};

using SymbolsList = korvale::testing::MarketTest;

TEST_F(IndicatorStartup, TheCatalogueIsCreatedReadRegisteredAndSavedWhenReleased)
{
    // The row has to be there before start-up, which applies it to the RSI indicator.
    ASSERT_EQ(
        Db().ExecuteSQL("INSERT INTO \"SavedProperty\" (\"UserId\", \"ClassName\", \"ObjectKey\", "
                        "\"PropertyName\", \"DataType\", \"Value\") VALUES (1, 'DSFunction', "
                        "'RSI', 'Periods', 1, '21')"),
        0);
    // Chosen before start-up, because the script engine is created for this language then.
    Globals.Settings.ScriptLanguage = QStringLiteral("JScript");
    ASSERT_TRUE(InitializeApplication());
    ASSERT_TRUE(Globals.DSFunctions);
    EXPECT_EQ(Globals.DSFunctions->Item("RSI")->PropertyValue("Periods"),
              QVariant(QStringLiteral("21")));
    EXPECT_EQ(Globals.ObjectCollections->Item("DSFunctions"), Globals.DSFunctions.get());
    // The registry's order matters here, not just the presence of the entry: the indicators come
    // directly after DSCollection.
    EXPECT_EQ(Globals.ObjectCollections->IndexOf("DSFunctions"),
              Globals.ObjectCollections->IndexOf("DSCollection") + 1);
    // A path is the item's class and its key; the lower-case key finds RSI all the same. A
    // collection is reached by giving its own name twice.
    EXPECT_EQ(GetObjectFromPath("DSFunction.rsi"), Globals.DSFunctions->Item("RSI").get());
    EXPECT_EQ(GetObjectFromPath("DSFunctions.DSFunctions"), Globals.DSFunctions.get());
    EXPECT_EQ(GetCollectionForClass("DSFunction"), Globals.DSFunctions.get());
    EXPECT_TRUE(dynamic_cast<DSCompiler *>(Globals.DSCompiler.get()));
    ASSERT_TRUE(Globals.ScriptEngine);
    EXPECT_EQ(Globals.ScriptEngine->Language(), QStringLiteral("JScript"));
    EXPECT_TRUE(Globals.ScriptedSeries);

    // Changed only in memory; nothing but the shutdown that follows is asked to store it.
    Globals.DSFunctions->Item("EMA")->SetProperty("Periods", 12);
    ShutdownApplication(nullptr);
    EXPECT_FALSE(Globals.DSFunctions);
    EXPECT_FALSE(Globals.ScriptEngine);
    ASSERT_TRUE(OpenDatabase());
    // The full list is compared, so it also shows that indicators left unchanged get no row: EMA
    // is added with 12, and RSI keeps the 21 it started with.
    EXPECT_EQ(Rows("SELECT \"ObjectKey\", \"PropertyName\", \"Value\" FROM \"SavedProperty\" ORDER "
                   "BY \"ObjectKey\""),
              QList<QStringList>({{"EMA", "Periods", "12"}, {"RSI", "Periods", "21"}}));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(FollowListTest, TheApplicationReadsAndRegistersTheListFirst)
{
    InsertSymbol("IBM");
    InsertFollowRow(1, "IBM");
    ASSERT_TRUE(InitializeApplication());
    ASSERT_TRUE(Globals.FollowList);
    // Both the key and the object at position 1 are checked, so a wrong entry under the right key
    // would show.
    EXPECT_EQ(Globals.ObjectCollections->KeyAt(1), QStringLiteral("FollowList"));
    EXPECT_EQ(Globals.ObjectCollections->Item(1), Globals.FollowList.get());
    const auto ibm = Globals.FollowList->Item("IBM");
    ASSERT_NE(ibm, nullptr);
    EXPECT_EQ(GetObjectFromPath("FollowItem.ibm"), ibm.get());
    EXPECT_EQ(GetObjectPath(ibm.get()), QStringLiteral("FollowItem.IBM"));
    EXPECT_EQ(GetObjectFromPath("FollowList.FollowList"), Globals.FollowList.get());
    EXPECT_EQ(GetCollectionForClass("FollowItem"), Globals.FollowList.get());
    // GE is not followed: an unknown key gives null, not an error.
    EXPECT_EQ(GetObjectFromPath("FollowItem.GE"), nullptr);

    // Shutdown is the last save point of a changed item.
    ibm->SetProperty("Rating", 3);
    // The test still holds the item through ibm here, so the save cannot depend on the item being
    // destroyed.
    ShutdownApplication(nullptr);
    EXPECT_FALSE(Globals.FollowList);
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(Rows("SELECT \"Rating\" FROM \"FollowItem\""), (QList<QStringList>{{"3"}}));
}

TEST_F(SymbolsList, ShutdownReleasesTheMarketGlobalsAndSavesADirtyCurrentSymbol)
{
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Symbol\" (\"Symbol\") VALUES ('IBM'), ('MSFT')"), 0);
    // InitializeApplication is not called: only the objects this test needs are made by hand, and
    // shutdown has to manage with the rest absent.
    Globals.Symbols = std::make_shared<Symbols>();
    ASSERT_TRUE(Globals.Symbols->Read(true));
    // This edit belongs to an item of the collection, while the AAPL symbol below is in no
    // collection; shutdown has to save both.
    Globals.Symbols->Item("IBM")->SetProperty("Name", "International");
    Current().SetSymbol(QString(), std::make_shared<korvale::Symbol>());
    Current().Symbol()->SetTicker("AAPL");
    Current().Symbol()->Dirty = true;
    Current().SetPriceSeries(std::make_shared<PriceSeries>());
    // A weak pointer, so that the test itself doesn't keep the series alive: it expires only when
    // shutdown has dropped the last owner.
    std::weak_ptr<PriceSeries> series = Current().PriceSeries();
    ShutdownApplication(nullptr);
    EXPECT_FALSE(Globals.Symbols);
    EXPECT_FALSE(Current().Symbol());
    EXPECT_TRUE(series.expired());
    ASSERT_TRUE(Globals.MainConnection == nullptr);
    ASSERT_TRUE(OpenDatabase());
    // AAPL had no row and is inserted, IBM's row takes the new name in SecurityName, and MSFT
    // stays as it was.
    EXPECT_EQ(
        Rows("SELECT \"Symbol\", \"SecurityName\" FROM \"Symbol\" ORDER BY 1"),
        (QList<QStringList>{{"AAPL", "<null>"}, {"IBM", "International"}, {"MSFT", "<null>"}}));
}

TEST_F(FollowListTest, TheListIsTheFollowedSymbolsOfTheMarketData)
{
    InsertSymbol("IBM");
    InsertFollowRow(1, "IBM");
    ASSERT_TRUE(InitializeApplication());
    ASSERT_TRUE(Globals.FollowedSymbols);
    EXPECT_EQ(Globals.FollowedSymbols->GetSymbol("IBM"), Globals.FollowList->GetSymbol("IBM"));
    // Needed beside the comparison above, which two null results would also pass.
    EXPECT_TRUE(Globals.FollowedSymbols->GetSymbol("IBM"));
    ShutdownApplication(nullptr);
    EXPECT_FALSE(Globals.FollowedSymbols);
}

using SplitStartup = korvale::testing::TestApp;

TEST_F(SplitStartup, ASplitAdjustsThePositionsOfUnprotectedPortfolios)
{
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Portfolio\" (\"Id\", \"UserId\", \"Name\", "
                              "\"Protected\") VALUES (1, 1, 'Open', 0)"),
              0);
    // The symbol has no follow row in this test; the position alone ties IBM to the portfolio.
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Position\" (\"PortfolioId\", \"Symbol\", "
                              "\"EnterPrice\") VALUES (1, 'IBM', 8)"),
              0);
    ASSERT_TRUE(InitializeApplication());
    ASSERT_TRUE(ApplySplitAdjustment("IBM", 0.5f, QDate(2024, 3, 8)));
    // The price is multiplied by the split's factor: 8 * 0.5 = 4.
    EXPECT_EQ(Rows("SELECT \"EnterPrice\" FROM \"Position\""), (QList<QStringList>{{"4"}}));
    ShutdownApplication(nullptr);
    // What is to be told of a split is listed here while the program runs; shutdown has to leave
    // the list empty.
    EXPECT_TRUE(Globals.PriceSplitDependants.empty());
}

using FuzzyLogicTest = korvale::testing::TestApp;

TEST_F(FuzzyLogicTest, StartUpRegistersTheOperatorsAndTheCurrentViewsSets)
{
    Globals.Settings.ScriptLanguage = QStringLiteral("VBScript");
    ASSERT_TRUE(InitializeApplication());
    FuzzyLogic *logic = CurrentFuzzyLogic();
    ASSERT_NE(logic, nullptr);
    // A reference into Globals, used only before shutdown.
    KeyedCollection<QObject *> &registry = *Globals.ObjectCollections;
    // Operators and sets follow the indicators directly, in this order; an entry registered
    // between them would break both checks.
    EXPECT_EQ(registry.IndexOf("FuzzyOperators"), registry.IndexOf("DSFunctions") + 1);
    EXPECT_EQ(registry.IndexOf("FuzzySets"), registry.IndexOf("DSFunctions") + 2);
    EXPECT_EQ(registry.Item("FuzzyOperators"), logic->Operators.get());
    EXPECT_EQ(registry.Item("FuzzySets"), CurrentFuzzySets());

    EXPECT_EQ(GetObjectFromPath("FuzzyOperators.FuzzyOperators"), logic->Operators.get());
    EXPECT_EQ(GetObjectFromPath("FuzzyOperator.FuzzyNOT"), logic->Operators->Item(3).get());
    EXPECT_EQ(GetObjectFromPath("FuzzyOperator.FuzzyXOR"), nullptr);
    EXPECT_EQ(GetCollectionForClass("FuzzyOperator"), logic->Operators.get());
    // The set is added after start-up and is found by path at once, without being registered
    // itself: the lookup goes through the registered collection.
    auto set = std::make_shared<FuzzySet>();
    set->SetName("Trend");
    CurrentFuzzySets()->Add(set);
    EXPECT_EQ(GetObjectFromPath("FuzzySet.trend"), set.get());
    EXPECT_EQ(GetObjectPath(set.get()), QStringLiteral("FuzzySet.Trend"));
    EXPECT_EQ(GetCollectionForClass("FuzzySet"), CurrentFuzzySets());
    EXPECT_EQ(GetObjectFromPath("FuzzySets.FuzzySets"), CurrentFuzzySets());

    // Shutdown saves the dirty sets and lets the fuzzy logic go.
    set->SetDirty(true);
    ShutdownApplication(nullptr);
    EXPECT_EQ(CurrentFuzzyLogic(), nullptr);
    EXPECT_TRUE(Globals.ViewChildren.empty());
    ASSERT_TRUE(OpenDatabase());
    // The set is stored under view id 0; the test inserted no view of its own.
    EXPECT_EQ(Rows("SELECT \"ViewId\", \"Name\" FROM \"FuzzySet\""),
              QList<QStringList>({{"0", "Trend"}}));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(FollowListTest, DeletingAFollowedSymbolTakesItsPortfolioRowsWithIt)
{
    InsertSymbol("IBM");
    InsertFollowRow(1, "IBM");
    // Both portfolios get a transaction and a position in IBM; they differ in Protected, which is
    // 0 for the first and 1 for the second.
    for (const char *sql :
         {"INSERT INTO \"Portfolio\" (\"Id\", \"UserId\", \"Name\", \"Protected\") VALUES (1, 1, "
          "'Open', 0), (2, 1, 'Kept', 1)",
          "INSERT INTO \"Transaction\" (\"PortfolioId\", \"Symbol\") VALUES (1, 'IBM'), (2, 'IBM')",
          "INSERT INTO \"Position\" (\"PortfolioId\", \"Symbol\") VALUES (1, 'IBM'), (2, 'IBM')"})
        ASSERT_EQ(Db().ExecuteSQL(sql), 0) << Db().LastError().toStdString();
    ASSERT_TRUE(InitializeApplication());
    ASSERT_TRUE(Globals.FollowList->Item("IBM")->Delete(FollowItem::PriceHistory::Keep));
    // Read before shutdown, so the deletion itself removed the rows. Only those of portfolio 1 are
    // gone; the protected portfolio 2 keeps its own.
    EXPECT_EQ(Rows("SELECT \"PortfolioId\" FROM \"Transaction\""), QList<QStringList>{{"2"}});
    EXPECT_EQ(Rows("SELECT \"PortfolioId\" FROM \"Position\""), QList<QStringList>{{"2"}});
    ShutdownApplication(nullptr);
    EXPECT_TRUE(Globals.FollowItemDependants.empty());
}

// A database that refuses writes at shutdown (read-only, locked, full): one message says why and
// names every change that was therefore not stored; none fails silently, none is tried twice.
TEST_F(FollowListTest, EverySaveAtShutdownReportsItsFailure)
{
    InsertSymbol("IBM");
    InsertFollowRow(1, "IBM");
    ASSERT_TRUE(InitializeApplication());
    // From here on, one change of each kind that shutdown saves in this test: a follow item, a web
    // link, an indicator's arguments, the user, the current symbol and the current view. Each has
    // to turn up in the message below.
    Globals.FollowList->Item("IBM")->SetProperty("Rating", 3);
    Globals.WebLinks->CreateNew("Quotes")->SetProperty("URL", "https://example.com/[Symbol]");
    Globals.DSFunctions->Item("EMA")->SetProperty("Periods", 12);
    Current().SetUser(LoadUser(1));
    Current().User()->Dirty = true;
    Current().SetSymbol(QString(), std::make_shared<korvale::Symbol>());
    Current().Symbol()->SetTicker("AAPL");
    Current().Symbol()->Dirty = true;
    Current().View()->SetName("Daily");
    Current().View()->SetDirty(true);
    // SQLite now refuses writes on this connection but still reads. It comes last, so that the
    // preparations above are not refused themselves.
    ASSERT_EQ(Db().ExecuteSQL("PRAGMA query_only = ON"), 0);

    ShutdownApplication(nullptr);

    const QString refused = "The database is read-only: ";
    const QStringList messages = Dialogs.Messages();
    // Six saves fail, but the person gets a single message; if there are more, the failure prints
    // them all.
    ASSERT_EQ(messages.size(), 1) << messages.join("\n|").toStdString();
    EXPECT_TRUE(messages[0].startsWith(refused)) << messages[0].toStdString();
    // The names stand in an order of their own, not the one in which the test made the changes:
    // the view and the symbol come first, the user last.
    EXPECT_TRUE(messages[0].endsWith(
        ", then start the program again.  The changes to the view Daily, the symbol AAPL, the "
        "arguments of the indicator EMA, the follow item IBM, the web link Quotes and the user "
        "Administrator were not saved."))
        << messages[0].toStdString();
}

namespace {

// Probes that write into one log when shutdown reaches them: the current view's save (through
// rows saved with the view) and the formula compiler's release.
class SavedWithTheView final : public ViewChild
{
public:
    explicit SavedWithTheView(QStringList &log) : m_log(log) {}
    void Read(View &) override {}
    // Reports success, so that this probe adds no failure to what shutdown tells the person.
    bool Save(View &view) override
    {
        m_log << "View " + view.Name();
        return true;
    }
    bool Delete(View &, DBConnection &) override { return true; }

private:
    // Not owned: the log has to outlive the probe, which Globals holds as well.
    QStringList &m_log;
};

class CompilerProbe final : public FormulaCompiler
{
public:
    explicit CompilerProbe(QStringList &log) : m_log(log) {}
    // The destructor is what is logged, so the entry appears when the last shared owner lets go,
    // not when shutdown merely stops using the compiler.
    ~CompilerProbe() override { m_log << "DSCompiler"; }
    std::shared_ptr<DataSeries> Compile(const QString &) override { return nullptr; }

private:
    QStringList &m_log;
};

} // namespace

using ReleaseOrder = korvale::testing::TestApp;

// The current view is saved, without a question, while everything it may need still lives; the
// script engine goes before the formula compiler, then the collections.
TEST_F(ReleaseOrder, TheCurrentViewFirstThenTheScriptEngineBeforeTheCompiler)
{
    // The only view in the table, so start-up makes it the current one; the test asserts this
    // before it relies on it.
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"View\" (\"UserId\", \"Name\") VALUES (1, 'Trend')"),
              0);
    Globals.Settings.ScriptLanguage = QStringLiteral("VBScript");
    ASSERT_TRUE(InitializeApplication());
    QStringList log;
    // The probes go in after start-up, which makes a compiler of its own; assigning here replaces
    // that one.
    Globals.ViewChildren.push_back(std::make_shared<SavedWithTheView>(log));
    Globals.DSCompiler = std::make_shared<CompilerProbe>(log);
    // These three stay the real objects. Their destroyed signal is sent from the QObject
    // destructor, so the log records the actual end of each. The first pair spells out its type so
    // that the braced list can be deduced, and name is copied into the lambda, as it is gone after
    // the loop's turn.
    for (const auto &[object, name] :
         {std::pair<QObject *, QString>{Globals.ScriptEngine.get(), "ScriptEngine"},
          {Globals.FollowList.get(), "FollowList"},
          {Globals.Views.get(), "Views"}})
        QObject::connect(object, &QObject::destroyed, [&log, name = name] { log << name; });
    ASSERT_EQ(Current().View()->Name(), QStringLiteral("Trend"));
    // Without this mark the view would have nothing to save, and the log would lack its first
    // entry.
    Current().View()->SetDirty(true);

    ShutdownApplication(nullptr);

    // One comparison covers order and number: a second save of the view or a missing release would
    // fail it too.
    EXPECT_EQ(log,
              QStringList({"View Trend", "ScriptEngine", "DSCompiler", "FollowList", "Views"}));
    EXPECT_EQ(Dialogs.Messages(), QStringList());
}
