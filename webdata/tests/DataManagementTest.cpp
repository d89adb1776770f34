/*
 * Runs DataManagement against a fixture web server, a database and queued dialog answers, and
 * checks what it stores, shows and asks. Each of AAA, BBB and CCC starts with one stored day,
 * 2024-03-11; the server has newer days for AAA and CCC and nothing for BBB, which plays the
 * unknown symbol. A test selects symbols, queues its answers in the order the questions will come,
 * calls Run or Execute, and then compares messages, table rows and LastHistoryUpdate, which is set
 * only when a download reaches its end. The last cases repeat deletion and download while another
 * program holds the write lock.
 */
#include "webdata/DataManagement.h"
#include "market/Symbols.h"
#include "platform/ProgramFolder.h"
#include "platform/VB.h"
#include "testing/WriteLockHolder.h"
#include "webdata/tests/WebDataFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

using namespace korvale;

class DataManagementTest : public korvale::testing::WebDataTest
{
protected:
    // Prices and symbols go in before Activate, which fills the list the tests index: AAA is item
    // 0, BBB item 1 and CCC item 2. The replies run from the newest day back and include the day
    // already stored, as a request starts at that day.
    DataManagementTest()
    {
        for (const char *ticker : {"AAA", "BBB", "CCC"}) {
            InsertPrices(ticker, {{"2024-03-11", 10, 11, 9, 10, 200, 10}});
            AddSymbol(ticker);
        }
        Server.Put("AAA.csv",
                   Reply({"2024-03-12,10,11,9,10.5,300,10.5", "2024-03-11,10,11,9,10,200,10"}));
        Server.Put("CCC.csv",
                   Reply({"2024-03-13,10,11,9,11,300,11", "2024-03-12,10,11,9,10.5,300,10.5",
                          "2024-03-11,10,11,9,10,200,10"}));
        Logic = std::make_unique<DataManagement>();
        Logic->Activate();
    }

    // Sets every item, so symbols that are not named become unselected and an empty list clears
    // the selection.
    void Select(const QStringList &tickers)
    {
        for (int i = 0; i < Logic->Items().size(); ++i)
            Logic->SetItemSelected(i, tickers.contains(Logic->Items()[i].Symbol));
    }

    // Joins the columns of each row with a blank, so that a row compares as one string such as
    // "AAA 2024-03-12".
    QStringList Tickers(const QString &sql)
    {
        QStringList tickers;
        for (const QStringList &row : Rows(sql))
            tickers << row.join(' ');
        return tickers;
    }

    std::unique_ptr<DataManagement> Logic;
};

TEST_F(DataManagementTest, ASymbolTheServiceDoesNotKnowIsPassedOverOnYes)
{
    Select({"AAA", "BBB", "CCC"});
    // The one answer is for BBB's question; the completion message needs none queued.
    Dialogs.Answer(MsgBox::Yes);
    Logic->Run();
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"Price data for BBB is not available right now.  Would you like to "
                           "continue?",
                           "Download has completed."}));
    EXPECT_EQ(Dialogs.Prompts[0].style, MsgBox::YesNo);
    EXPECT_EQ(Tickers("SELECT \"Symbol\", \"Date\" FROM \"Price\" WHERE \"Date\" > '2024-03-11' "
                      "ORDER BY 1, 2"),
              (QStringList{"AAA 2024-03-12", "CCC 2024-03-12", "CCC 2024-03-13"}));
    // The update day is the fixture's today, 15 March, and not the newest stored day, 13 March.
    EXPECT_EQ(Globals.LastHistoryUpdate, QDate(2024, 3, 15));
    EXPECT_TRUE(Logic->Dirty);
    EXPECT_EQ(Logic->MessagePanel(), "Done");
    EXPECT_FALSE(Logic->ProgressVisible());
    // The list shows the new last days; the last symbol stays selected.
    EXPECT_EQ(Logic->Items()[0].LastDateText, "3/12/2024");
    EXPECT_EQ(Logic->Items()[2].LastDateText, "3/13/2024");
    EXPECT_FALSE(Logic->Items()[0].Selected);
    EXPECT_TRUE(Logic->Items()[2].Selected);
    // Each request from the symbol's last stored day to today.
    ASSERT_EQ(Server.Requests.size(), 3);
    // Months count from 0 in this address, so March is 02. The fields d, e and f give the end, 15
    // March 2024, and a, b and c the start, AAA's stored 11 March 2024.
    EXPECT_EQ(Server.Requests[0].Target,
              "/table.txt?s=AAA&d=02&e=15&f=2024&g=d&a=02&b=11&c=2024&g=d&q=q&y=0&z=orcl&x=.csv");
}

// The test file lives with the window; a window still loaded when the program ends (the
// unseen one of the quote requests) leaves no file behind either.
TEST_F(DataManagementTest, TheTestFileGoesWhenTheProgramEnds)
{
    const QString path = ProgramFile("zxcvbnm.txt");
    ASSERT_TRUE(QFile::exists(path));
    // The quit is queued so that it arrives once exec is running; called before exec it would have
    // no effect. The file must be gone while Logic still exists, and destroying Logic must not
    // bring it back.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_FALSE(QFile::exists(path));
    Logic.reset();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DataManagementTest, NoToTheQuestionEndsTheDownloadWithoutItsEnd)
{
    // BBB is asked for first, so the No comes before CCC's turn. That is why there is one request,
    // and no completion message follows.
    Select({"BBB", "CCC"});
    Dialogs.Answer(MsgBox::No);
    Logic->Run();
    EXPECT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_EQ(Server.Requests.size(), 1);
    EXPECT_FALSE(Globals.LastHistoryUpdate.isValid());
}

// With no symbol left to go on to, there is nothing to ask: the text goes to the message panel
// instead of a dialog, and no rows stay behind in PriceImport.
TEST_F(DataManagementTest, AnUnknownSymbolAloneEndsTheDownloadQuietly)
{
    Select({"BBB"});
    Logic->Run();
    EXPECT_EQ(Dialogs.Messages(), QStringList{});
    EXPECT_FALSE(Globals.LastHistoryUpdate.isValid());
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"PriceImport\""), (QList<QStringList>{{"0"}}));
    EXPECT_EQ(Logic->MessagePanel(), "Price data for BBB is not available right now.");
}

TEST_F(DataManagementTest, ACutOrGarbledReplyStoresNothingAndNamesTheSymbol)
{
    Select({"AAA"});
    Server.Answer.CutAfter = 50;
    Logic->Run();
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_TRUE(Dialogs.Messages()[0].startsWith("Price data for AAA could not be downloaded.  "))
        << Dialogs.Messages()[0].toStdString();

    // The second run gets a whole reply with one unreadable close. Its row for 2024-03-12 is good
    // but must not be stored either, since a reply is taken whole or not at all.
    Server.Answer = {};
    Server.Put("AAA.csv",
               Reply({"2024-03-12,10,11,9,10.5,300,10.5", "2024-03-11,10,11,9,#N/A,200,10"}));
    Dialogs.Prompts.clear();
    Logic->Run();
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Price data for AAA could not be read: line 3: the "
                                              "close \"#N/A\" is not a number."});
    EXPECT_EQ(Tickers("SELECT \"Date\" FROM \"Price\" WHERE \"Symbol\" = 'AAA'"),
              QStringList{"2024-03-11"});
    EXPECT_FALSE(Globals.LastHistoryUpdate.isValid());
}

TEST_F(DataManagementTest, ATimeOutAnsweredNoTreatsTheReplyAsEmpty)
{
    // The service answers long after the time-out, so each of the two requests brings up the
    // waiting question. No gives AAA up as if its reply were empty, which leads to the usual
    // question about going on; CCC is waited for until it arrives.
    Logic->Inet().TimeoutInterval = 100;
    Server.Answer.DelayMs = 600;
    Select({"AAA", "CCC"});
    Dialogs.Answer(MsgBox::No);  // keep waiting?
    Dialogs.Answer(MsgBox::Yes); // go on with CCC?
    Dialogs.Answer(MsgBox::Yes); // CCC: keep waiting (and so on, unanswered)
    Logic->Run();
    // CCC's question comes as often as its wait outlasts the time-out.
    const QStringList messages = Dialogs.Messages();
    // Four is the least possible: the three messages compared below and the completion message.
    ASSERT_GE(messages.size(), 4);
    EXPECT_EQ(messages.mid(0, 3),
              (QStringList{"Your request has timed out.  Do you want to continue waiting?",
                           "Price data for AAA is not available right now.  Would you like to "
                           "continue?",
                           "Your request has timed out.  Do you want to continue waiting?"}));
    EXPECT_EQ(messages.last(), "Download has completed.");
    // CCC appears twice for its two new days, 12 and 13 March; AAA has none because its reply was
    // given up.
    EXPECT_EQ(Tickers("SELECT \"Symbol\" FROM \"Price\" WHERE \"Date\" > '2024-03-11' ORDER BY 1"),
              (QStringList{"CCC", "CCC"}));
}

TEST_F(DataManagementTest, ExitDuringARequestStopsWithNothingHalfStored)
{
    Server.Answer.DelayMs = 300;
    Select({"AAA", "CCC"});
    // Exit once the service has the first request, while its answer is still on the way.
    QTimer requested;
    // This relies on Run processing events while it waits; otherwise the timer could not fire and
    // Exit would not be called before the answer came.
    QObject::connect(&requested, &QTimer::timeout, [this, &requested] {
        if (!Server.Requests.isEmpty()) {
            requested.stop();
            Logic->Exit();
        }
    });
    requested.start(5);
    Logic->Run();
    EXPECT_EQ(Dialogs.Messages(), QStringList{});
    EXPECT_EQ(Server.Requests.size(), 1);
    // The three rows are the fixture's own, one for each symbol, so nothing of the interrupted
    // reply was stored.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Price\""), (QList<QStringList>{{"3"}}));
    EXPECT_FALSE(Globals.LastHistoryUpdate.isValid());
    EXPECT_FALSE(Logic->Running());
}

TEST_F(DataManagementTest, NothingSelectedOrNoServiceAsksNothingOfTheWeb)
{
    Select({});
    Logic->Run();
    EXPECT_EQ(Dialogs.Messages(), QStringList{"There are no symbols selected to update."});

    Select({"AAA"});
    korvale::testing::SetServiceAddress("HistoryService", "");
    Dialogs.Prompts.clear();
    Logic->Run();
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_TRUE(Dialogs.Messages()[0].startsWith("The address of the price history service is not "
                                                 "set.  Give it as HistoryService in the "
                                                 "[Services] group of "));
    // Covers both runs: each is refused before a request goes out.
    EXPECT_TRUE(Server.Requests.isEmpty());
}

TEST_F(DataManagementTest, AnAutomaticRunSelectsEverySymbolAndHidesTheWindowWhenDone)
{
    // Both flags must be set before Activate, because Activate is what selects the symbols for an
    // automatic run. The fixture has already called it once without them, so it is called again
    // here.
    Logic->AutoRun = true;
    Logic->RunAll = true;
    bool finished = false;
    QObject::connect(Logic.get(), &DataManagement::Finished, [&finished] { finished = true; });
    ASSERT_TRUE(Logic->Activate());
    for (const DataManagement::Item &item : Logic->Items())
        EXPECT_TRUE(item.Selected);
    EXPECT_EQ(Logic->FromDateText(), "3/11/2024");
    Dialogs.Answer(MsgBox::Yes);
    Logic->Run();
    EXPECT_TRUE(finished);
    EXPECT_EQ(Dialogs.Messages().size(), 1); // BBB's question, no completion message
    EXPECT_EQ(Globals.LastHistoryUpdate, QDate(2024, 3, 15));
}

// A symbol without prices starts at the EarliestDate setting, and a selection starts at the
// earliest date among its symbols. AAA alone gives 3/11/2024; together with NEW, which has no
// prices, the date falls back to 1/2/2020.
TEST_F(DataManagementTest, TheStartDateFollowsTheSelection)
{
    Globals.Settings.EarliestDate = QDate(2020, 1, 2);
    AddSymbol("NEW");
    Logic->Activate();
    EXPECT_EQ(Logic->Items()[3].LastDateText, vb::ShownDate(QDate()));
    Logic->SelectSymbolInList("NEW");
    EXPECT_EQ(Logic->FromDateText(), "1/2/2020");
    Logic->SelectSymbolInList("AAA");
    EXPECT_EQ(Logic->FromDateText(), "3/11/2024");
    Logic->SelectAll();
    EXPECT_EQ(Logic->FromDateText(), "1/2/2020");
    // A ticker not listed unselects all and keeps the date.
    Logic->SelectSymbolInList("ZZZ");
    EXPECT_EQ(Logic->FromDateText(), "1/2/2020");
    EXPECT_FALSE(Logic->Items()[0].Selected);
}

// The bounds themselves stay. Of AAA's 31 days in March the 29 from the 2nd to the 30th go, so the
// last day is still 31 March. BBB has the same days and keeps all of them, which shows that only
// the selected symbol is touched.
TEST_F(DataManagementTest, BetweenDeletesTheDaysBetweenItsBounds)
{
    QList<Row> march;
    for (int day = 1; day <= 31; ++day)
        march.append({QDate(2024, 3, day).toString(Qt::ISODate), 1, 1, 1, 1, 1, 1});
    ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"Price\""), 0);
    InsertPrices("AAA", march);
    InsertPrices("BBB", march);
    Logic->SetSelectedSymbol("AAA");
    Dialogs.Answer(MsgBox::Yes);
    // Between takes its bounds from the third and fourth texts; Before, in a later test, takes its
    // date from the first.
    Logic->Execute(DataManagement::Deletion::Between, {{}, {}, "3/1/2024", "3/31/2024"});
    EXPECT_EQ(Dialogs.Prompts[0].text,
              "Are you sure you want to delete the price history of the selected symbols?");
    EXPECT_EQ(Dialogs.Prompts[0].title, "Confirm Delete");
    EXPECT_EQ(Tickers("SELECT \"Symbol\", \"Date\" FROM \"Price\" WHERE \"Symbol\" = 'AAA'"),
              (QStringList{"AAA 2024-03-01", "AAA 2024-03-31"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Price\" WHERE \"Symbol\" = 'BBB'"),
              (QList<QStringList>{{"31"}}));
    EXPECT_EQ(Rows("SELECT \"LastPeriodDate\" FROM \"Symbol\" WHERE \"Symbol\" = 'AAA'"),
              (QList<QStringList>{{"2024-03-31"}}));
    EXPECT_TRUE(Logic->Dirty);

    Dialogs.Answer(MsgBox::Yes);
    Logic->Execute(DataManagement::Deletion::All, {});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Price\" WHERE \"Symbol\" = 'AAA'"),
              (QList<QStringList>{{"0"}}));
    // With no days left the symbol returns to the zero date, 1899-12-30, and a last close of 0,
    // and the list shows it as it shows an empty date.
    EXPECT_EQ(Rows("SELECT \"LastPeriodDate\", \"LastClose\" FROM \"Symbol\" WHERE \"Symbol\" = "
                   "'AAA'"),
              (QList<QStringList>{{"1899-12-30", "0"}}));
    EXPECT_EQ(Logic->Items()[0].LastDateText, vb::ShownDate(QDate()));
}

// The confirmation comes before the option and the dates are looked at, so even a call with no
// option asks first. A text that is not a date is quoted back as typed. After these two and a
// plain No, the fixture's three rows are still there.
TEST_F(DataManagementTest, ExecuteAsksFirstThenWantsAnOptionAndReadableDates)
{
    Logic->SetSelectedSymbol("AAA");
    Dialogs.Answer(MsgBox::Yes);
    Logic->Execute(DataManagement::Deletion::None, {});
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"Are you sure you want to delete the price history of the selected "
                           "symbols?",
                           "No option has been selected."}));
    Dialogs.Prompts.clear();
    Dialogs.Answer(MsgBox::Yes);
    Logic->Execute(DataManagement::Deletion::Before, {"3/11/2024'; DROP", {}, {}, {}});
    EXPECT_EQ(Dialogs.Messages()[1], "\"3/11/2024'; DROP\" is not a date.");
    Dialogs.Answer(MsgBox::No);
    Logic->Execute(DataManagement::Deletion::All, {});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Price\""), (QList<QStringList>{{"3"}}));
}

TEST_F(DataManagementTest, TheHistoryIsOutOfDateWhenTheServiceOffersANewerDay)
{
    // The service's newest day for AAA, 12 March, is later than the stored 11 March, so the
    // history is out of date. Once the reply ends at 11 March it is not, though that still takes a
    // second request.
    Follow("AAA");
    EXPECT_TRUE(Logic->HistoryOutOfDate());
    ASSERT_EQ(Server.Requests.size(), 1);
    EXPECT_EQ(Server.Requests[0].Query.queryItemValue("s"), "AAA");
    Server.Put("AAA.csv", Reply({"2024-03-11,10,11,9,10,200,10"}));
    EXPECT_FALSE(Logic->HistoryOutOfDate());
    // Up to date: no request.
    Fake.Day = QDate(2024, 3, 11);
    EXPECT_FALSE(Logic->HistoryOutOfDate());
    EXPECT_EQ(Server.Requests.size(), 2);
}

TEST_F(DataManagementTest, WithoutSymbolsOrFollowedOnesTheHistoryIsNotOutOfDate)
{
    EXPECT_FALSE(Logic->HistoryOutOfDate());
    ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"Symbol\""), 0);
    Follow("AAA");
    // Emptied again after Follow, so that AAA is followed while the Symbol table has no row at
    // all.
    ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"Symbol\""), 0);
    EXPECT_FALSE(Logic->HistoryOutOfDate());
    EXPECT_TRUE(Server.Requests.isEmpty());
    EXPECT_EQ(Dialogs.Messages(), QStringList{});
}

// Bases are built in the order listed, so ShortBusyWait is set up before the database fixture and
// taken down after it.
class BusyDataManagement : public korvale::testing::ShortBusyWait, public DataManagementTest
{
};

// Another program holding the database's write lock past the wait: the deletion of the
// selected symbols' days says once which symbols' prices were not deleted and changes nothing
// (rows, symbols, list); once the other program has finished, it deletes.
TEST_F(BusyDataManagement, ADeletionThatCanNotGetTheDatabaseChangesNothing)
{
    Select({"AAA", "BBB"});
    const QList<QStringList> prices = Rows("SELECT \"Symbol\", \"Date\" FROM \"Price\"");
    const QList<QStringList> symbols =
        Rows("SELECT \"Symbol\", \"LastPeriodDate\" FROM \"Symbol\" ORDER BY 1");
    {
        korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Dialogs.Answer(MsgBox::Yes);
        Logic->Execute(DataManagement::Deletion::All, {});
        EXPECT_EQ(Dialogs.Messages(),
                  (QStringList{
                      "Are you sure you want to delete the price history of the "
                      "selected symbols?",
                      korvale::testing::BusyMessage("The prices of AAA, BBB were not deleted")}));
        EXPECT_EQ(Rows("SELECT \"Symbol\", \"Date\" FROM \"Price\""), prices);
        // The symbols in memory must agree with the unchanged table: a date cleared or a symbol
        // marked Dirty here would outlive the failed deletion.
        EXPECT_EQ(Globals.Symbols->GetSymbol("AAA")->LastPeriodDate(), QDate(2024, 3, 11));
        EXPECT_FALSE(Globals.Symbols->GetSymbol("AAA")->Dirty);
        EXPECT_EQ(Logic->Items()[0].LastDateText, vb::ShownDate(QDate(2024, 3, 11)));
        EXPECT_FALSE(Logic->Dirty);
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    EXPECT_EQ(Rows("SELECT \"Symbol\", \"LastPeriodDate\" FROM \"Symbol\" ORDER BY 1"), symbols);
    Dialogs.Answer(MsgBox::Yes);
    Logic->Execute(DataManagement::Deletion::All, {});
    EXPECT_EQ(Tickers("SELECT \"Symbol\" FROM \"Price\""), QStringList{"CCC"});
    EXPECT_TRUE(Logic->Dirty);
    // The messages were not cleared in between: the question and the failure of the first attempt,
    // then the question of the second.
    EXPECT_EQ(Dialogs.Messages().size(), 3);
}

// A download that can't store a symbol's days says so once, naming the symbol, and ends: the
// next symbol would wait as long.
TEST_F(BusyDataManagement, ADownloadThatCanNotStoreEndsWithOneMessage)
{
    Select({"AAA", "CCC"});
    {
        korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Logic->Run();
        // CCC is selected too, but the one message names AAA alone, because the run ends at the
        // first symbol it can't store.
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList{korvale::testing::BusyMessage("The prices of AAA were not stored")});
        EXPECT_EQ(Tickers("SELECT \"Symbol\", \"Date\" FROM \"Price\" WHERE \"Date\" > "
                          "'2024-03-11'"),
                  QStringList());
        EXPECT_EQ(Globals.Symbols->GetSymbol("AAA")->LastPeriodDate(), QDate(2024, 3, 11));
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    // The selection outlives the failed run, so the same two symbols are downloaded without
    // another Select.
    Logic->Run();
    EXPECT_EQ(Tickers("SELECT \"Symbol\", \"Date\" FROM \"Price\" WHERE \"Date\" > '2024-03-11' "
                      "ORDER BY 1, 2"),
              (QStringList{"AAA 2024-03-12", "CCC 2024-03-12", "CCC 2024-03-13"}));
    EXPECT_EQ(Dialogs.Messages().last(), "Download has completed.");
}
