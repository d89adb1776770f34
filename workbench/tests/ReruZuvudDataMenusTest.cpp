#include "workbench/tests/MainWindowFixture.h"

#include "annotations/FollowList.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "market/PriceSeries.h"
#include "market/Symbol.h"
#include "market/WebLinks.h"
#include "workbench/LinksMenu.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainStatusBar.h"
#include "workbench/StatusPanels.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QStringEncoder>

// File > Import Prices and Export Data, the Links menu and View > Notes of the main window.

using namespace korvale;

namespace {

class MainWindowDataMenus : public korvale::testing::MainWindowTest
{
protected:
    int PriceRows() { return Rows("SELECT COUNT(*) FROM \"Price\"")[0][0].toInt(); }
};

TEST_F(MainWindowDataMenus, ImportWithABadLineNamesItAndAddsNoRow)
{
    Follow("IBM", 5);
    Start();
    QByteArray lines;
    for (int i = 1; i <= 16; ++i)
        lines += "MSFT,2/" + QByteArray::number(i) + "/2023,100,1,2,0.5,1.5,1.5\r\n";
    lines += "MSFT,2/30/2023,100,1,2,0.5,1.5,1.5\r\n";
    Dialogs.Answer(WriteFile("bad.csv", lines));
    const int before = PriceRows();
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileImport"));
    EXPECT_EQ(Dialogs.Messages().last(),
              "The prices of bad.csv could not be imported: line 17, field 2 (Date): "
              "\"2/30/2023\" is not a date (M/d/yyyy).  Nothing was imported.");
    EXPECT_EQ(PriceRows(), before);
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "");
}

// A file saved in UTF-16 is refused with a message that reads to its end: the byte order mark
// and the zero bytes of the quoted ticker show as escapes instead of ending the message box's
// text.
TEST_F(MainWindowDataMenus, ImportOfAUtf16FileShowsTheWholeMessage)
{
    Start();
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    Dialogs.Answer(WriteFile(
        "unicode.csv", utf16.encode(QStringLiteral("MSFT,2/1/2023,100,1,2,0.5,1.5,1.5\r\n"))));
    const int before = PriceRows();
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileImport"));
    EXPECT_EQ(Dialogs.Messages().last(),
              R"(The prices of unicode.csv could not be imported: line 1, field 1 (Symbol): )"
              R"("\xFF\xFEM\x00S\x00F\x00T\x00" is not a symbol in UTF-8.  A price file has )"
              R"(no header line; each record holds, in this order: Symbol, Date (M/d/yyyy), )"
              R"(Volume, OpenPrice, HighPrice, LowPrice, ClosePrice, AdjustedClose.  Nothing )"
              R"(was imported.)");
    EXPECT_EQ(PriceRows(), before);
}

TEST_F(MainWindowDataMenus, ImportOfTheChartedSymbolShowsItsNewBars)
{
    Follow("IBM", 5);
    Start();
    const QDate lastBar = Current().PriceSeries()->Prices->Bars().back().PeriodDate;
    ASSERT_EQ(lastBar, QDate(2024, 1, 8));
    QByteArray lines;
    // Every day around the stored week of IBM, up to 499 days after it.
    for (QDate day = lastBar.addDays(1 - 9507); day <= lastBar.addDays(500); day = day.addDays(1))
        if (day < QDate(2024, 1, 2) || day > lastBar)
            lines += "ibm," + day.toString("M/d/yyyy").toLatin1() + ",100,1,2,0.5,1.5,1.5\n";
    Dialogs.Answer(WriteFile("good.csv", lines));
    const int messages = int(Dialogs.Messages().size());
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileImport"));
    EXPECT_EQ(Dialogs.Messages().size(), messages);
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message),
              "Stored 10000 rows of 1 symbol (IBM) from good.csv, none skipped");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Price\" WHERE \"Symbol\" = 'IBM'")[0][0], "10005");
    EXPECT_EQ(Current().PriceSeries()->Prices->Bars().back().PeriodDate, lastBar.addDays(500));
}

// An imported bar newer than a followed symbol's last one becomes its last price, in the
// symbol and in its stored row.
TEST_F(MainWindowDataMenus, ImportGivesAFollowedSymbolItsNewestBarAsLastPrice)
{
    Follow("IBM", 5);
    Follow("MSFT", 5);
    Start();
    Dialogs.Answer(WriteFile("msft.csv", "MSFT,1/9/2024,900,7,8,6,7.25,7.5\r\n"));
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileImport"));
    const auto msft = G().FollowList->GetSymbol("MSFT");
    ASSERT_TRUE(msft);
    EXPECT_EQ(msft->LastClose, 7.25f);
    EXPECT_EQ(msft->LastAdjustedClose, 7.5f);
    EXPECT_EQ(msft->LastPeriodDate(), QDate(2024, 1, 9));
    EXPECT_EQ(
        Rows("SELECT \"LastClose\", \"LastVolume\" FROM \"Symbol\" WHERE \"Symbol\" = 'MSFT'"),
        (QList<QStringList>{{"7.25", "900"}}));
}

TEST_F(MainWindowDataMenus, EscStopsTheImportWithNothingStored)
{
    Follow("IBM", 5);
    Start();
    QByteArray lines;
    for (int day = 0; day < 9000; ++day)
        lines += "MSFT," + QDate(2000, 1, 3).addDays(day).toString("M/d/yyyy").toLatin1() +
                 ",100,1,2,0.5,1.5,1.5\n";
    Dialogs.Answer(WriteFile("long.csv", lines));
    const int before = PriceRows();
    const int messages = int(Dialogs.Messages().size());
    // Pressed while the import runs: the import takes it when it first reports progress.
    QCoreApplication::postEvent(Main.data(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileImport"));
    EXPECT_EQ(PriceRows(), before);
    EXPECT_EQ(Dialogs.Messages().size(), messages);
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "Cancelled");
    EXPECT_FALSE(Main->Status().ProgressBar()->isVisibleTo(Main.data()));
    EXPECT_EQ(Dialogs.WaitCursorDepth, 0);
}

TEST_F(MainWindowDataMenus, ExportWithoutACurrentSeriesSaysSo)
{
    Start();
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExport"));
    EXPECT_EQ(Dialogs.Messages().last(), "There is no data series selected.");
}

TEST_F(MainWindowDataMenus, ALinkReplacesOnlyItsFirstSymbolPlaceholder)
{
    Follow("IBM", 5);
    Start();
    G().WebLinks->CreateNew("Quote")->URL =
        "https://quotes.example/q?s=[Symbol]&again=[Symbol]&lower=[symbol]";
    G().WebLinks->CreateNew("Mail")->URL = "file:///etc/passwd?[Symbol]";
    RefreshLinksMenu(*Main);
    const QList<QAction *> entries = Main->Menus().ListEntries("mnustdLinksLink");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text().remove('&'), "Quote");
    entries[0]->trigger();
    entries[1]->trigger();
    EXPECT_EQ(Dialogs.OpenedLinks,
              QStringList{"https://quotes.example/q?s=IBM&again=[Symbol]&lower=[symbol]"});
}

TEST_F(MainWindowDataMenus, NotesClickedTwiceIsBackWhereItStarted)
{
    Start();
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdViewNotes"));
    EXPECT_TRUE(Main->Commands().Checked("mnuStdViewNotes"));
    EXPECT_TRUE(Main->chart().State.ViewNotes);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdViewNotes"));
    EXPECT_FALSE(Main->Commands().Checked("mnuStdViewNotes"));
    EXPECT_FALSE(Main->chart().State.ViewNotes);
}

} // namespace
