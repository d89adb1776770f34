#include "core/CoreTables.h"
#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "core/SqliteStatement.h"
#include "testing/TestHome.h"
#include "testing/WriteLockHolder.h"

#include <sqlite3.h>

using namespace korvale;
using korvale::testing::ShortBusyWait;
using korvale::testing::WriteLockHolder;

namespace {

class BusyDatabase : public ShortBusyWait, public korvale::testing::TestHome
{
protected:
    BusyDatabase() : ShortBusyWait(250)
    {
        Globals.Tables = CoreTables();
        if (!OpenDatabase())
            ADD_FAILURE() << Dialogs.Messages().join('|').toStdString();
    }
    DBConnection &db() { return *Globals.MainConnection; }

    korvale::Globals Globals;
};

const QString Busy = QStringLiteral("Another program is writing to the database and did not "
                                    "finish within 0.25 seconds.");

// A write that waited its time for another program's write says so in the program's words,
// whichever road it took, and names what was not done; it wrote nothing, and works once the
// other program has finished.
TEST_F(BusyDatabase, AWriteThatWaitedInVainSaysSoAndNamesWhatWasNotDone)
{
    const QString insert =
        QStringLiteral("INSERT INTO \"Setting\" (\"Name\", \"Value\") VALUES (?, 'x')");
    WriteLockHolder other(db().CurrentCatalog());
    ASSERT_TRUE(other.Held()) << other.Output();

    EXPECT_NE(db().ExecuteSQL(insert, {"A"}), 0);
    EXPECT_EQ(db().LastError(), Busy);
    EXPECT_TRUE(db().Busy());
    EXPECT_EQ(db().NotDoneMessage("The portfolio Growth was not saved"),
              Busy + "  The portfolio Growth was not saved; try again when it has finished.");
    // Waiting for another program is no error of the person's: a warning, whatever icon the
    // caller gives its other failures; the buttons stay the caller's.
    Dialogs.Prompts.clear();
    TellNotDone(db(), "The note of IBM for 1/2/2006 was not saved", MsgBox::Critical);
    TellNotDone(db(), "The web link WL4 was not saved", "unused", MsgBox::OKCancel);
    ASSERT_EQ(Dialogs.Prompts.size(), 2);
    EXPECT_EQ(Dialogs.Prompts[0].text,
              Busy + "  The note of IBM for 1/2/2006 was not saved; try again when it has "
                     "finished.");
    EXPECT_EQ(Dialogs.Prompts[0].style, MsgBox::Exclamation);
    EXPECT_EQ(Dialogs.Prompts[1].style, MsgBox::OKCancel | MsgBox::Exclamation);
    {
        DBConnection::Transaction transaction(db());
        EXPECT_FALSE(transaction.Active());
        EXPECT_EQ(db().LastError(), Busy);
    }
    {
        SqliteStatement statement(db(), insert, {"B"});
        ASSERT_TRUE(statement.Ready());
        EXPECT_EQ(statement.Next(), SqliteStatement::Step::Failed);
        EXPECT_FALSE(db().FailedNative(sqlite3_errcode(db().NativeSQLite())));
        EXPECT_EQ(db().LastError(), Busy);
        EXPECT_TRUE(db().Busy());
    }

    ASSERT_TRUE(other.Release()) << other.Output();
    EXPECT_EQ(db().ExecuteSQL(insert, {"A"}), 0);
    EXPECT_EQ(db().Scalar("SELECT group_concat(\"Name\") FROM \"Setting\" WHERE \"Name\" IN "
                          "('A', 'B')")
                  .toString(),
              "A");
}

// Any other failure is told as it was: the message names nothing more.
TEST_F(BusyDatabase, AnotherFailureIsToldAsItIs)
{
    EXPECT_NE(db().ExecuteSQL("INSERT INTO \"NoSuchTable\" VALUES (1)"), 0);
    EXPECT_FALSE(db().Busy());
    EXPECT_EQ(db().NotDoneMessage("The portfolio Growth was not saved"), db().LastError());
    EXPECT_TRUE(db().LastError().startsWith("no such table: NoSuchTable"));
    Dialogs.Prompts.clear();
    TellNotDone(db(), "The note of IBM for 1/2/2006 was not saved", "The note was not saved.",
                MsgBox::Critical);
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].text, "The note was not saved.");
    EXPECT_EQ(Dialogs.Prompts[0].style, MsgBox::Critical);
}

} // namespace
