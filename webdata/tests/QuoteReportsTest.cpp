/*
 * Covers the quote reports below their windows: storing, naming and deleting reports, editing
 * their columns, fetching and parsing quotes, and exporting the result. Reports live in a
 * collection reached through CurrentReports and reach the database by SaveDef, by the
 * configurator, or on release when they carry unsaved changes. The tests therefore compare the
 * objects in memory with the rows read back by SQL. The model tests add a local HTTP server, whose
 * replies run through Update into rows of formatted text. The final test holds the database's
 * write lock from another process to show that a failed save or delete changes nothing.
 */
#include "webdata/QuoteReports.h"
#include "core/Database.h"
#include "core/PropertyItem.h"
#include "testing/WriteLockHolder.h"
#include "webdata/QuoteReportList.h"
#include "webdata/QuoteReportModel.h"
#include "webdata/ReportConfigurator.h"
#include "webdata/tests/WebDataFixture.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace korvale;

namespace {

// Gives each test its own collection of reports, registered before the test body and released
// after it.
class QuoteReports : public korvale::testing::WebDataTest
{
protected:
    QuoteReports()
    {
        Globals.ObjectCollections = std::make_unique<KeyedCollection<QObject *>>();
        RegisterQuoteReports(Globals);
    }
    // Releasing saves reports that are still dirty, so it has to happen while the base fixture is
    // still alive; a derived destructor runs before that of its base.
    ~QuoteReports() override { ReleaseQuoteReports(Globals); }

    // Leaves the width at its default, which the tests read back as 1440.
    static ReportItemPtr Column(const QString &name, const QString &code,
                                const QString &format = {})
    {
        auto item = std::make_shared<ReportItem>();
        item->Name = name;
        item->Code = code;
        item->Format = format;
        return item;
    }
    // Each column is keyed by its name, so it can be fetched by name or by a position that counts
    // from 1.
    static void AddColumns(Report &report, const QList<ReportItemPtr> &columns)
    {
        for (const ReportItemPtr &column : columns)
            report.ReportItems.Add(column, column->Name);
    }
    // Returns the columns of all reports together, ordered by position alone. With more than one
    // report stored, their rows are mixed.
    QList<QStringList> StoredColumns()
    {
        return Rows("SELECT \"Name\", \"OrderIdx\", \"Code\", \"Format\", \"ColumnWidth\" FROM "
                    "\"ReportItem\" ORDER BY \"OrderIdx\"");
    }
    Reports &All() { return *CurrentReports(); }
};

TEST_F(QuoteReports, ASaveNumbersTheColumnsInTheirOrderAndReadsBackTheSame)
{
    Report *report = All().CreateNew(QStringLiteral("Mine"));
    AddColumns(*report, {Column("Last", "l1", "0.00"), Column("Chg", "c1"), Column("Vol", "v")});
    // A stray order number is set on purpose: the save must replace it with the column's position.
    report->ReportItems.Item(1)->OrderIdx = 7;
    ASSERT_TRUE(report->SaveDef());
    // Takes out Chg, the second of three. Vol moves up from position 3 to 2, and the next save
    // must number it 2 without leaving a gap.
    report->ReportItems.Remove(2);
    report->SetDirty(true);
    ASSERT_TRUE(report->SaveDef());
    EXPECT_FALSE(report->Dirty());
    EXPECT_EQ(StoredColumns(), (QList<QStringList>{{"Last", "1", "l1", "0.00", "1440"},
                                                   {"Vol", "2", "v", "", "1440"}}));
    EXPECT_EQ(Rows("SELECT \"UserId\", \"Name\" FROM \"Report\""),
              (QList<QStringList>{{"1", "Mine"}}));

    // Read by another run of the program.
    RegisterQuoteReports(Globals);
    Report *again = All().Item(QStringLiteral("Mine"));
    ASSERT_TRUE(again);
    // Item finds the report in the collection; its columns are checked only after Read has loaded
    // them from the database.
    ASSERT_TRUE(again->Read());
    ASSERT_EQ(again->ReportItems.Count(), 2);
    EXPECT_EQ(again->ReportItems.Item(2)->Name, "Vol");
    EXPECT_EQ(again->ReportItems.Item(2)->OrderIdx, 2);

    // No columns: every column row goes.
    again->ReportItems.Clear();
    ASSERT_TRUE(again->SaveDef());
    EXPECT_EQ(StoredColumns(), QList<QStringList>());
}

TEST_F(QuoteReports, NewReportsTakeTheNextFreeNameAndAreNotSavedUntilAsked)
{
    EXPECT_EQ(All().CreateNew()->Name(), "Report");
    All().CreateNew(QStringLiteral("Report3"));
    // The gap at Report2 is not filled: with Report and Report3 in use, the next name is Report4.
    Report *next = All().CreateNew();
    EXPECT_EQ(next->Name(), "Report4");
    EXPECT_FALSE(next->Dirty());
    // Three reports exist in memory by now, and none of them has a row.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Report\""), (QList<QStringList>{{"0"}}));
    // A name in use leaves the new report to the next free one.
    EXPECT_EQ(All().CreateNew(QStringLiteral("Report3"))->Name(), "Report5");
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Name is already in use."});
}

TEST_F(QuoteReports, ARenameKeepsTheCollectionKeyedByNameAndRefusesANameInUse)
{
    Report *report = All().CreateNew(QStringLiteral("Alpha"));
    All().CreateNew(QStringLiteral("Beta"));
    // The report's own name also counts as in use, so this call is refused like the next one, and
    // two messages are expected.
    report->SetName(QStringLiteral("Alpha"));
    report->SetName(QStringLiteral("Beta"));
    EXPECT_EQ(report->Name(), "Alpha");
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"Name is already in use.", "Name is already in use."}));

    // Through the property grid: renamed, and marked unsaved until saved.
    PropertyItems items;
    auto name = std::make_shared<PropertyItem>();
    name->Name = QStringLiteral("Name");
    name->Value = QStringLiteral("Gamma");
    items.Add(name, name->Name);
    // The property grid hands back a set of named values; the one called Name goes through the
    // same renaming and also sets Dirty.
    report->SetProperties(items);
    EXPECT_EQ(report->Name(), "Gamma");
    EXPECT_TRUE(report->Dirty());
    // The collection has to move the same object to the new key and forget the old one, or a
    // lookup by name would miss it.
    EXPECT_EQ(All().Item(QStringLiteral("Gamma")), report);
    EXPECT_EQ(All().Item(QStringLiteral("Alpha")), nullptr);
    ASSERT_TRUE(report->SaveDef());
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Report\""), (QList<QStringList>{{"Gamma"}}));
}

TEST_F(QuoteReports, DeleteRemovesTheRowsButNotTheObject)
{
    Report *report = All().CreateNew(QStringLiteral("Gone"));
    AddColumns(*report, {Column("Last", "l1")});
    ASSERT_TRUE(report->SaveDef());
    // Delete has to clear this flag. A report released while dirty saves itself, so a flag left
    // set would bring the deleted rows back.
    report->SetDirty(true);
    ASSERT_TRUE(report->Delete());
    EXPECT_FALSE(report->Dirty());
    EXPECT_EQ(All().Count(), 1);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Report\""), (QList<QStringList>{{"0"}}));
    EXPECT_EQ(StoredColumns(), QList<QStringList>());
}

TEST_F(QuoteReports, AReportReleasedWithChangesSavesItself)
{
    Report *report = All().CreateNew(QStringLiteral("Kept"));
    AddColumns(*report, {Column("Last", "l1")});
    report->SetDirty(true);
    // No SaveDef is called, so the stored row can only come from the release. The fixture's
    // destructor releases once more, so the call must bear being repeated.
    ReleaseQuoteReports(Globals);
    EXPECT_EQ(StoredColumns(), (QList<QStringList>{{"Last", "1", "l1", "", "1440"}}));
}

TEST_F(QuoteReports, TheConfiguratorEditsTheColumnsFromTheCatalogue)
{
    ReportConfigurator configurator;
    ASSERT_TRUE(configurator.ReadCatalogue());
    // The positions are looked up by name, so the test does not depend on the order of the
    // catalogue. Names and codes are parallel lists: the same index gives "Last Trade" and "l1".
    const int last = int(configurator.FieldNames().indexOf("Last Trade"));
    const int volume = int(configurator.FieldNames().indexOf("Volume"));
    const int change = int(configurator.FieldNames().indexOf("Change"));
    ASSERT_GE(last, 0);
    EXPECT_EQ(configurator.FieldCodes()[last], "l1");
    EXPECT_EQ(configurator.FieldNames().first(), "52-week High");

    Report *report = All().CreateNew(QStringLiteral("R"));
    configurator.SetReport(All().Find(QStringLiteral("R")));
    EXPECT_TRUE(configurator.Add(last));
    EXPECT_TRUE(configurator.Add(volume));
    EXPECT_TRUE(configurator.Add(change));
    // A column can be in a report only once. The second Add returns false, tells the user, and
    // leaves the three columns as they are.
    EXPECT_FALSE(configurator.Add(last));
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Item is already in collection."});
    EXPECT_EQ(configurator.Columns(), (QStringList{"Last Trade", "Volume", "Change"}));
    EXPECT_EQ(report->ReportItems.Item(3)->Code, "c1");
    EXPECT_EQ(report->ReportItems.Item(3)->ColumnWidth, 1440);

    ASSERT_TRUE(configurator.Save());
    EXPECT_FALSE(report->Dirty());
    // A move gives the column's new index, or -1 when it is at the end already. A move that does
    // nothing must not mark the report as changed.
    EXPECT_EQ(configurator.MoveUp(0), -1);
    EXPECT_EQ(configurator.MoveDown(2), -1);
    EXPECT_FALSE(report->Dirty());
    // The configurator counts from 0, while ReportItems counts from 1. Change goes from index 2 to
    // 1; then Last Trade goes from 0 to 1, which puts Change first.
    EXPECT_EQ(configurator.MoveUp(2), 1);
    EXPECT_EQ(configurator.Columns(), (QStringList{"Last Trade", "Change", "Volume"}));
    EXPECT_EQ(configurator.MoveDown(0), 1);
    EXPECT_EQ(configurator.Columns(), (QStringList{"Change", "Last Trade", "Volume"}));
    // Alignment and format apply to the chosen column, here Last Trade at index 1, so Choose has
    // to come before them.
    configurator.Choose(1);
    configurator.SetAlignment(1);
    configurator.SetFormat(QStringLiteral("0.00"));
    EXPECT_EQ(report->ReportItems.Item(QStringLiteral("Last Trade"))->Format, "0.00");
    EXPECT_TRUE(configurator.Remove(2));
    EXPECT_TRUE(report->Dirty());

    // Undo brings back what is stored; closing with No does the same.
    configurator.Undo();
    // The moves and the removal were never saved, so the columns return in the order of the last
    // Save.
    EXPECT_EQ(configurator.Columns(), (QStringList{"Last Trade", "Volume", "Change"}));
    EXPECT_FALSE(report->Dirty());
    // Leaves an unsaved change behind, without which Close would have nothing to ask about.
    configurator.Remove(0);
    Dialogs.Answer(int(MsgBox::No));
    configurator.Close();
    EXPECT_EQ(configurator.Columns(), (QStringList{"Last Trade", "Volume", "Change"}));
    // Yes saves.
    configurator.Remove(0);
    Dialogs.Answer(int(MsgBox::Yes));
    configurator.Close();
    EXPECT_EQ(Dialogs.Prompts.last().text, "Do you want to save your changes?");
    // Last Trade was removed before saving, so the other two move up and are numbered 1 and 2.
    EXPECT_EQ(StoredColumns(), (QList<QStringList>{{"Volume", "1", "v", "", "1440"},
                                                   {"Change", "2", "c1", "", "1440"}}));
}

TEST_F(QuoteReports, UndoOfANeverSavedReportLeavesNoColumns)
{
    ReportConfigurator configurator;
    ASSERT_TRUE(configurator.ReadCatalogue());
    All().CreateNew(QStringLiteral("New"));
    configurator.SetReport(All().Find(QStringLiteral("New")));
    configurator.Add(0);
    // Undo goes back to what is stored. Nothing is stored for this report, so the added column
    // disappears and the list ends up empty.
    configurator.Undo();
    EXPECT_EQ(configurator.Columns(), QStringList());
}

// A report of Last, Chg and Vol over the followed IBM and MSFT, at a fixture quote service.
class QuoteReportWindow : public QuoteReports
{
protected:
    QuoteReportWindow()
    {
        for (const QString &ticker : {QStringLiteral("IBM"), QStringLiteral("MSFT")}) {
            AddSymbol(ticker);
            Follow(ticker);
        }
        korvale::testing::SetServiceAddress(QStringLiteral("QuoteService"), Server.BaseAddress());
        Report *report = All().CreateNew(QStringLiteral("Quotes"));
        AddColumns(*report, {Column("Last", "l1", "0.00"), Column("Chg", "c1", "0.00"),
                             Column("Vol", "v", "#,##0")});
        EXPECT_TRUE(report->SaveDef());
        // The model is given only the name of the report; Update finds the report by it.
        Model.ReportKey = QStringLiteral("Quotes");
    }
    void Reply(const QByteArray &text)
    {
        // The text is captured by value, because the server calls this later, when the argument is
        // gone.
        Server.Generate = [text](const korvale::testing::FixtureHttpServer::Request &) {
            return text;
        };
    }
    // Puts the symbol in front of its values, so that a row can be compared as one list.
    static QList<QStringList> Cells(const std::vector<QuoteReportRow> &rows)
    {
        QList<QStringList> cells;
        for (const QuoteReportRow &row : rows)
            cells << (QStringList{row.Symbol} + row.Values);
        return cells;
    }

    // Destroyed before the base fixture releases the reports, so the model does not outlive the
    // report it shows.
    QuoteReportModel Model;
};

TEST_F(QuoteReportWindow, OneRequestFillsARowPerSymbolFormattedByTheColumns)
{
    Reply("\"IBM\",92.5,+1.25,5123456\r\n\"MSFT\",25.1,-0.3,61234567\r\n");
    ASSERT_TRUE(Model.Update());
    ASSERT_EQ(Server.Requests.size(), 1);
    // One request asks for all symbols, joined by plus signs. The f part is s for the symbol
    // followed by the column codes in order: l1, c1 and v.
    EXPECT_EQ(Server.Requests[0].Target, "/d/quotes.csv?s=IBM+MSFT&f=sl1c1v");
    EXPECT_EQ(Model.Captions(), (QStringList{"Symbol", "Last", "Chg", "Vol"}));
    // Values are read as numbers and written anew by the column's format, so +1.25 loses its sign
    // and -0.3 becomes -0.30.
    EXPECT_EQ(Cells(Model.Rows()), (QList<QStringList>{{"IBM", "92.50", "1.25", "5,123,456"},
                                                       {"MSFT", "25.10", "-0.30", "61,234,567"}}));
    Model.SetCurrentSymbol(QStringLiteral("MSFT"));
    EXPECT_EQ(Model.SelectedRow(), 1);

    const QByteArray exported = QuoteReportExport(Model.Captions(), Model.Rows());
    EXPECT_EQ(exported, "\"Symbol\",\"Last\",\"Chg\",\"Vol\"\r\n"
                        "IBM,\"92.50\",\"1.25\",\"5,123,456\"\r\n"
                        "MSFT,\"25.10\",\"-0.30\",\"61,234,567\"\r\n");
}

TEST_F(QuoteReportWindow, AKeyThatNamesNoReportIsToldUnlessAReportWasShown)
{
    Model.ReportKey = QStringLiteral("Nothing");
    // With nothing shown yet, an unknown key is an error, told before any request goes out.
    EXPECT_FALSE(Model.Update());
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].text, "Erroneous report key.");
    EXPECT_EQ(Dialogs.Prompts[0].title, "YahooReport Error");
    EXPECT_TRUE(Server.Requests.isEmpty());

    Reply("\"IBM\",1,2,3\n");
    Model.ReportKey = QStringLiteral("Quotes");
    ASSERT_TRUE(Model.Update());
    Model.ReportKey = QStringLiteral("Nothing");
    // Once a report has been shown, the same unknown key is passed over: Update succeeds and the
    // count of prompts stays at 1.
    EXPECT_TRUE(Model.Update());
    EXPECT_EQ(Dialogs.Prompts.size(), 1);
}

TEST_F(QuoteReportWindow, NoAnswerInThreeAttemptsKeepsTheRowsAndSaysSo)
{
    Reply("\"IBM\",1,2,3\n");
    ASSERT_TRUE(Model.Update());
    Server.Answer.Status = 503;
    EXPECT_FALSE(Model.Update());
    // One request for the good update and three for the failed one: a status of 503 is tried
    // again.
    EXPECT_EQ(Server.Requests.size(), 4);
    EXPECT_EQ(Model.Message(), "Unable to get data right now.");
    EXPECT_EQ(Model.Rows().size(), 1u);
}

// An error page or random bytes in place of the quotes: the rows stay, and the message names
// the key of the address that was asked.
TEST_F(QuoteReportWindow, AReplyThatIsNoQuoteListKeepsTheRowsAndNamesTheServicesKey)
{
    Reply("\"IBM\",1,2,3\n");
    ASSERT_TRUE(Model.Update());
    using Content = korvale::testing::FixtureHttpServer::Content;
    // Unlike a 503, a reply with the wrong content is not asked for again.
    for (const Content content : {Content::Html, Content::Garbage}) {
        Server.Answer.Send = content;
        EXPECT_FALSE(Model.Update());
        EXPECT_EQ(Model.Message(),
                  "The reply of the quote service is not what the service sends.  Check the "
                  "address given as QuoteService in the [Services] group of " +
                      QDir::toNativeSeparators(ProgramConfigFile()) + ".");
        EXPECT_EQ(Cells(Model.Rows()), (QList<QStringList>{{"IBM", "1.00", "2.00", "3"}}));
    }
    // One good update and two refused ones, each with a single request.
    EXPECT_EQ(Server.Requests.size(), 3);
    // Back to the default answer, so that the quotes set by Reply are sent again. A good update
    // must also clear the old message.
    Server.Answer = {};
    ASSERT_TRUE(Model.Update());
    EXPECT_EQ(Model.Message(), "");
}

// No to the time-out question ends the update at once: no second or third attempt.
TEST_F(QuoteReportWindow, NoToTheTimeOutQuestionEndsTheAttempts)
{
    Server.Answer.Hang = true;
    // A short limit, so that the time-out question comes soon.
    Model.Inet().TimeoutInterval = 150;
    // Queued before Update, which raises the question and waits for the answer inside the call.
    Dialogs.Answer(MsgBox::No);
    EXPECT_FALSE(Model.Update());
    EXPECT_EQ(Server.Requests.size(), 1);
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].text, SyncHttp::TimeoutPrompt());
    EXPECT_EQ(Model.Message(), "Unable to get data right now.");
    EXPECT_FALSE(Model.Busy());
}

TEST_F(QuoteReportWindow, AColumnOfWidthZeroIsShownAndSavedWide)
{
    // The zero is written straight to the table, past the report object. ExecuteSQL returns 0 on
    // success.
    ASSERT_EQ(Db().ExecuteSQL("UPDATE \"ReportItem\" SET \"ColumnWidth\" = 0 WHERE \"Name\" = "
                              "'Chg'"),
              0);
    Reply("\"IBM\",1,2,3\n");
    ASSERT_TRUE(Model.Update());
    EXPECT_EQ(Model.ShownReport()->ReportItems.Item(2)->ColumnWidth, 1440);
    // Takes one width for each column of the report, in order and without the symbol column, and
    // stores them with no call to SaveDef.
    Model.KeepWidths({1500, 1440, 900});
    EXPECT_EQ(Rows("SELECT \"ColumnWidth\" FROM \"ReportItem\" ORDER BY \"OrderIdx\""),
              (QList<QStringList>{{"1500"}, {"1440"}, {"900"}}));
}

TEST_F(QuoteReportWindow, RepliesAreReadLineByLine)
{
    // The parser needs the report for the number of fields to expect and for the format of each
    // column.
    const Report &report = *All().Find(QStringLiteral("Quotes"));
    struct Case
    {
        const char *reply;
        QList<QStringList> cells;
    } cases[] = {
        {"\"IBM\",1,2,3", {{"IBM", "1.00", "2.00", "3"}}},
        {"\"IBM\",1,2,3\n\n\"MSFT\",4,5,6\n",
         {{"IBM", "1.00", "2.00", "3"}, {"MSFT", "4.00", "5.00", "6"}}},
        {"\"IBM\",\"N/A\",\"a, b\",7\r\n", {{"IBM", "N/A", "a, b", "7"}}},
        {"\"IBM\",1,2\n", {{"IBM", "1.00", "2.00", ""}}},
        // Too many fields, or a quote left open: the symbol with empty cells.
        {"\"IBM\",1,2,3,4\n\"MSFT\",\"5,6,7\n\"AB\",1,2,3\n",
         {{"IBM", "", "", ""}, {"MSFT", "", "", ""}, {"AB", "1.00", "2.00", "3"}}},
        {"IBM,1,2,3\n", {}},
    };
    // A line ends the field even inside an open quote, so a broken line does not swallow the next
    // one. Missing fields become empty cells, text such as N/A passes the number format unchanged,
    // and a comma inside quotes does not split the field. A line whose symbol is not quoted gives
    // no row.
    for (const Case &c : cases)
        EXPECT_EQ(Cells(ParseQuoteReport(c.reply, report)), c.cells) << c.reply;
}

TEST(QuoteReportList, TheSelectedRowIsTheFirstThatBeginsWithTheSymbol)
{
    // The first match wins even over an exact one further down: ABC begins with AB and stands
    // before it.
    EXPECT_EQ(RowOfSymbol({"ABC", "AB"}, "AB"), 0);
    EXPECT_EQ(RowOfSymbol({"X", "AB"}, "AB"), 1);
    EXPECT_EQ(RowOfSymbol({"X"}, "AB"), -1);
    // Every text begins with an empty one, so an empty symbol needs its own rule to select
    // nothing.
    EXPECT_EQ(RowOfSymbol({"X"}, ""), -1);
}

TEST(QuoteReportList, TheExportDoublesEmbeddedQuotes)
{
    // The quotes around Blue are doubled and the whole value is quoted again, which gives three
    // quotes at its end.
    EXPECT_EQ(QuoteReportExport({"Symbol", "Name"}, {{"IBM", {"Big \"Blue\""}}}),
              "\"Symbol\",\"Name\"\r\nIBM,\"Big \"\"Blue\"\"\"\r\n");
}

} // namespace

namespace {

// Bases are built in the order listed, so ShortBusyWait is set up before QuoteReports and taken
// down after it.
class BusyQuoteReports : public korvale::testing::ShortBusyWait, public QuoteReports
{
};

} // namespace

// Another program holding the database's write lock past the wait: a report is neither saved
// (alone or by the configurator's close, which then keeps the window) nor deleted; each says so
// once, and the report keeps its id, columns and Dirty; afterwards the same calls work.
TEST_F(BusyQuoteReports, AReportThatCanNotGetTheDatabaseStaysAsItWas)
{
    using korvale::testing::BusyMessage;
    Report *mine = All().CreateNew(QStringLiteral("Mine"));
    AddColumns(*mine, {Column("Last", "l1")});
    ASSERT_TRUE(mine->SaveDef());
    const qint32 mineId = mine->RecId;
    // Has never been saved, so its RecId is 0 and must still be 0 after the refused save.
    Report *fresh = All().CreateNew(QStringLiteral("Fresh"));
    AddColumns(*fresh, {Column("Chg", "c1")});
    fresh->SetDirty(true);
    ReportConfigurator configurator;
    ASSERT_TRUE(configurator.ReadCatalogue());
    configurator.SetReport(All().Find(QStringLiteral("Mine")));
    // An unsaved second column, which makes Mine dirty and gives the configurator a reason to ask
    // on closing.
    configurator.Add(0);
    ASSERT_TRUE(mine->Dirty());
    // Taken before the lock, to show that the refused calls left no partial write behind.
    const QList<QStringList> columns = StoredColumns();
    {
        // The lock is held only within this block; everything that must fail happens inside it.
        korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        EXPECT_FALSE(fresh->SaveDef());
        Dialogs.Answer(int(MsgBox::Yes));
        // The user says yes, but the save fails. Close returns false so that the window stays open
        // and the changes are not lost.
        EXPECT_FALSE(configurator.Close());
        EXPECT_FALSE(mine->Delete());
        EXPECT_EQ(Dialogs.Messages(),
                  (QStringList{BusyMessage("The report Fresh was not saved"),
                               "Do you want to save your changes?",
                               BusyMessage("The report Mine was not saved"),
                               BusyMessage("The report Mine was not deleted")}));
        EXPECT_EQ(Dialogs.Prompts.last().style, MsgBox::Exclamation);
        // An id given to the report before the write had succeeded would make it look stored when
        // it is not.
        EXPECT_EQ(fresh->RecId, 0);
        EXPECT_TRUE(fresh->Dirty());
        EXPECT_EQ(mine->RecId, mineId);
        EXPECT_TRUE(mine->Dirty());
        EXPECT_EQ(mine->ReportItems.Count(), 2);
        EXPECT_EQ(StoredColumns(), columns);
        EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Report\""), (QList<QStringList>{{"Mine"}}));
        // Given up explicitly, so that a failure to let go of the lock shows here and not as a
        // puzzling error in the calls below.
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    EXPECT_TRUE(fresh->SaveDef());
    Dialogs.Answer(int(MsgBox::Yes));
    EXPECT_TRUE(configurator.Close());
    EXPECT_FALSE(mine->Dirty());
    // Two columns of Mine and one of Fresh.
    EXPECT_EQ(StoredColumns().size(), 3);
    EXPECT_TRUE(mine->Delete());
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Report\""), (QList<QStringList>{{"Fresh"}}));
    // Four messages came up under the lock, and the last Close added one more question; the calls
    // that succeeded say nothing.
    EXPECT_EQ(Dialogs.Messages().size(), 5);
}
