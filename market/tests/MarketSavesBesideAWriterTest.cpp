// Another program holds the database's write lock longer than the program waits: each save or
// delete of the market's objects says once, in the program's words, what was not done; the
// object and the file stay as they were, and the same call goes through once the other
// program has finished.
#include "market/DSCollection.h"
#include "market/PSCollection.h"
#include "market/PriceCsv.h"
#include "market/Symbol.h"
#include "market/View.h"
#include "market/Views.h"
#include "market/WebLink.h"
#include "market/WebLinks.h"
#include "market/tests/MarketFixture.h"
#include "testing/BesideAWriter.h"

#include <QFile>
#include <functional>
#include <memory>

namespace korvale::testing {
namespace {

class MarketBesideAWriter : public ShortBusyWait, public MarketTest
{
protected:
    MarketBesideAWriter()
    {
        Globals.Views = std::make_shared<Views>();
        Globals.WebLinks = std::make_shared<WebLinks>();
    }

    // A step refused beside another program's write, then done once it has finished (rows:
    // the whole of `table`).
    void FailsWhileHeldThenGoesThrough(const std::function<bool()> &step, const QString &message,
                                       const QString &table,
                                       const std::function<void()> &unchanged = {})
    {
        FailsBesideAWriterThenGoesThrough(
            Db(), Dialogs, step, message,
            QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(table), unchanged);
    }

    std::shared_ptr<View> ViewWithSeries(const QString &name)
    {
        const std::shared_ptr<View> view = Globals.Views->CreateNew(name);
        auto sma = std::make_shared<DataSeries>();
        sma->Formula = QStringLiteral("SMA(?.0,20)");
        sma->SetName(sma->Formula);
        sma->Keep = true;
        view->DSCollection->Add(sma);
        view->SetDirty(true);
        return view;
    }
};

TEST_F(MarketBesideAWriter, ANewViewKeepsNoIdAndStaysChangedUntilItIsSaved)
{
    const std::shared_ptr<View> view = ViewWithSeries(QStringLiteral("Trend"));
    const std::shared_ptr<DataSeries> sma = view->DSCollection->Item(1);
    FailsWhileHeldThenGoesThrough(
        [&] { return view->Save(); }, BusyMessage(QStringLiteral("The view Trend was not saved")),
        QStringLiteral("View"),
        [&] {
            EXPECT_EQ(view->RecId, 0);
            EXPECT_TRUE(view->Dirty());
            EXPECT_EQ(sma->RecId, 0);
            EXPECT_EQ(sma->ViewId(), 0);
            EXPECT_EQ(Rows("SELECT count(*) FROM \"DataSeries\""), (QList<QStringList>{{"0"}}));
        });
    EXPECT_EQ(view->RecId, 1);
    EXPECT_FALSE(view->Dirty());
    EXPECT_EQ(Rows("SELECT \"Id\", \"ViewId\", \"Formula\" FROM \"DataSeries\""),
              (QList<QStringList>{{"1", "1", "SMA(?.0,20)"}}));
}

TEST_F(MarketBesideAWriter, AViewKeepsItsRowsUntilItIsDeleted)
{
    const std::shared_ptr<View> view = ViewWithSeries(QStringLiteral("Gone"));
    ASSERT_TRUE(view->Save());
    FailsWhileHeldThenGoesThrough([&] { return view->Delete(); },
                                  BusyMessage(QStringLiteral("The view Gone was not deleted")),
                                  QStringLiteral("DataSeries"));
    EXPECT_EQ(Rows("SELECT count(*) FROM \"View\""), (QList<QStringList>{{"0"}}));
}

TEST_F(MarketBesideAWriter, ASymbolKeepsNoIdAndStaysChangedUntilItIsSaved)
{
    auto symbol = std::make_shared<korvale::Symbol>();
    symbol->SetTicker(QStringLiteral("IBM"));
    symbol->SetName(QStringLiteral("International"));
    symbol->Dirty = true;
    FailsWhileHeldThenGoesThrough([&] { return symbol->Save(); },
                                  BusyMessage(QStringLiteral("The symbol IBM was not saved")),
                                  QStringLiteral("Symbol"),
                                  [&] {
                                      EXPECT_EQ(symbol->RecId, 0);
                                      EXPECT_TRUE(symbol->Dirty);
                                  });
    EXPECT_EQ(Rows("SELECT \"Id\", \"Symbol\", \"SecurityName\" FROM \"Symbol\""),
              (QList<QStringList>{{"1", "IBM", "International"}}));
    EXPECT_FALSE(symbol->Dirty);

    FailsWhileHeldThenGoesThrough([&] { return symbol->Delete(); },
                                  BusyMessage(QStringLiteral("The symbol IBM was not deleted")),
                                  QStringLiteral("Symbol"));
}

// Inside a save of more that is then rolled back, the symbol's newest bar goes back with it.
TEST_F(MarketBesideAWriter, TheNewestBarTakenInsideARolledBackSaveGoesBack)
{
    InsertPrices(QStringLiteral("IBM"), {{"2024-01-05", 14, 15, 13, 14.5, 1003, 14.5}});
    auto symbol = std::make_shared<korvale::Symbol>();
    symbol->SetTicker(QStringLiteral("IBM"));
    {
        DBConnection::Transaction saving(Db());
        ASSERT_TRUE(symbol->UpdateLastPrice());
        ASSERT_TRUE(symbol->Save());
        EXPECT_EQ(symbol->LastClose, 14.5f);
    }
    EXPECT_EQ(symbol->LastClose, 0.0f);
    EXPECT_FALSE(symbol->LastPeriodDate().isValid());
    EXPECT_FALSE(symbol->LastPriceUpdate.isValid());
    EXPECT_FALSE(symbol->Dirty);
    EXPECT_EQ(symbol->RecId, 0);
    EXPECT_EQ(Rows("SELECT count(*) FROM \"Symbol\""), (QList<QStringList>{{"0"}}));
}

TEST_F(MarketBesideAWriter, AWebLinkKeepsNoIdAndStaysChangedUntilItIsSaved)
{
    const WebLinks::Link link = Globals.WebLinks->CreateNew(QStringLiteral("Quotes"));
    link->URL = QStringLiteral("https://q.example/[Symbol]");
    link->SetDirty(true);
    FailsWhileHeldThenGoesThrough([&] { return link->Save(); },
                                  BusyMessage(QStringLiteral("The web link Quotes was not saved")),
                                  QStringLiteral("Weblink"),
                                  [&] {
                                      EXPECT_EQ(link->RecId, 0);
                                      EXPECT_TRUE(link->Dirty());
                                  });
    EXPECT_EQ(link->RecId, 1);
    EXPECT_FALSE(link->Dirty());

    FailsWhileHeldThenGoesThrough(
        [&] { return link->Delete(); },
        BusyMessage(QStringLiteral("The web link Quotes was not deleted")),
        QStringLiteral("Weblink"));
}

TEST_F(MarketBesideAWriter, AnOverlayKeepsItsRowUntilItIsDeleted)
{
    CurrentView().RecId = 7;
    ASSERT_EQ(
        Db().ExecuteSQL("INSERT INTO \"Overlay\" (\"ViewId\", \"Symbol\") VALUES (7, 'MSFT')"), 0);
    auto overlay = std::make_shared<PriceSeries>();
    overlay->SetSymbol(QStringLiteral("MSFT"));
    FailsWhileHeldThenGoesThrough(
        [&] { return overlay->Delete(); },
        BusyMessage(QStringLiteral("The price series MSFT was not deleted")),
        QStringLiteral("Overlay"));
    EXPECT_EQ(Rows("SELECT count(*) FROM \"Overlay\""), (QList<QStringList>{{"0"}}));
}

// A price file is imported whole or not at all; the import does not show its message itself.
TEST_F(MarketBesideAWriter, APriceFileIsNotImportedUntilTheDatabaseIsFree)
{
    const QString path = Path(QStringLiteral("bom.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("BOM,1/2/2024,1000,1,2,0.5,1.5,1.5\n"), 34);
    file.close();
    {
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        const PriceImportResult refused = ImportPriceCsvFile(Db(), path);
        EXPECT_FALSE(refused.Ok);
        EXPECT_FALSE(refused.Cancelled);
        EXPECT_EQ(refused.Rows, 0);
        EXPECT_EQ(refused.Message,
                  BusyMessage(QStringLiteral("The prices of bom.csv were not imported")));
        EXPECT_TRUE(Dialogs.Prompts.isEmpty());
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    EXPECT_EQ(Rows("SELECT count(*) FROM \"Price\""), (QList<QStringList>{{"0"}}));
    const PriceImportResult imported = ImportPriceCsvFile(Db(), path);
    EXPECT_TRUE(imported.Ok) << imported.Message.toStdString();
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"Date\", \"ClosePrice\" FROM \"Price\""),
              (QList<QStringList>{{"BOM", "2024-01-02", "1.5"}}));
}

} // namespace
} // namespace korvale::testing
