#include "workbench/tests/MainWindowFixture.h"

#include "annotations/FollowList.h"
#include "core/CommandActions.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "market/PriceSeries.h"
#include "market/Symbol.h"
#include "testing/QueryRows.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

using namespace korvale;
using namespace korvale::testing;

namespace {

class UtilityCommands : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Follow(QStringLiteral("IBM"), 300);
        Follow(QStringLiteral("MSFT"), 260);
        ASSERT_TRUE(Start());
    }

    // Tools > Utilities > "Change a Symbol..." renames IBM to IBMX (answered Yes) while the
    // chart shows `charted`; the question is the only prompt and both tables follow.
    void RenameIbmWhileCharting(const QString &charted)
    {
        Main->SetSymbol(charted);
        Settle();
        Dialogs.Prompts.clear();
        Dialogs.Answer(QStringLiteral("IBM"));
        Dialogs.Answer(QStringLiteral("IBMX"));
        Dialogs.Answer(MsgBox::Yes);
        ASSERT_TRUE(Main->Commands().Trigger(QStringLiteral("mnuStdToolsUtilitiesChangeSymbol")));
        Settle();
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList({"Change symbol IBM to IBMX.  Is that correct?"}));
        EXPECT_EQ(QueryRows(Db(), "SELECT \"Symbol\" FROM \"FollowItem\" ORDER BY \"Id\""),
                  (QList<QStringList>{{"IBMX"}, {"MSFT"}}));
        EXPECT_EQ(QueryRows(Db(), "SELECT DISTINCT \"Symbol\" FROM \"Price\" ORDER BY 1"),
                  (QList<QStringList>{{"IBMX"}, {"MSFT"}}));
    }

    // The chart's ticker and the date of its 250th bar (the tickers' histories end apart).
    std::pair<QString, QDate> Charted() const
    {
        const auto &series = Current().PriceSeries();
        if (!series || !series->Prices)
            return {};
        return {series->Symbol(), series->Prices->Item(250).PeriodDate};
    }
};

TEST_F(UtilityCommands, RenamingTheChartedSymbolShowsItUnderItsNewTickerWithoutAnError)
{
    RenameIbmWhileCharting(QStringLiteral("IBM"));

    EXPECT_EQ(Main->Symbol(), "IBMX");
    ASSERT_TRUE(Current().Symbol());
    EXPECT_EQ(Current().Symbol()->Ticker(), "IBMX");
    EXPECT_EQ(Charted(), std::make_pair(QString("IBMX"), QDate(2025, 2, 24)));
    EXPECT_TRUE(Globals.FollowList->GetItem(QStringLiteral("IBMX")));
    EXPECT_FALSE(Globals.FollowList->GetItem(QStringLiteral("IBM")));
}

TEST_F(UtilityCommands, RenamingAnotherSymbolLeavesTheChartOnItsOwn)
{
    RenameIbmWhileCharting(QStringLiteral("MSFT"));

    EXPECT_EQ(Main->Symbol(), "MSFT");
    EXPECT_EQ(Charted(), std::make_pair(QString("MSFT"), QDate(2024, 12, 30)));
}

// Copy Database refuses a name before it asks anything about the file: one with a path, and one
// of the database in use, which the name is asked again for. Only a file of another name is
// replaced, when the person agrees.
TEST_F(UtilityCommands, CopyDatabaseRefusesTheDatabaseInUseBeforeItAsksToReplaceIt)
{
    const QString database = QDir::toNativeSeparators(Db().CurrentCatalog());
    const QString old = QDir::toNativeSeparators(Path(QStringLiteral("Old.sqlite")));
    {
        QFile made(old);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write("the older copy");
    }
    const QString asked = QStringLiteral("Name for the copy:");
    const struct
    {
        QVariantList Answers;
        QStringList Prompts;
    } cases[] = {
        {{"KorvaleDB", MsgBox::OK, "Copy"},
         {asked, database + " is a file of the database in use.  Choose another name.", asked,
          "The current database has been copied to " +
              QDir::toNativeSeparators(Path(QStringLiteral("Copy.sqlite")))}},
        {{"KorvaleDB.sqlite"},
         {asked, database + " is a file of the database in use.  Choose another name.", asked}},
        {{"../KorvaleDB"}, {asked, "The name of the copy can't contain a path.", asked}},
        {{"Old", MsgBox::No},
         {asked, "File " + old + " already exists.  Do you want to replace it?"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Answers.first().toString().toStdString());
        Dialogs.Prompts.clear();
        for (const QVariant &answer : c.Answers)
            Dialogs.Answer(answer);
        ASSERT_TRUE(Main->Commands().Trigger(QStringLiteral("mnuStdToolsUtilitiesCopyDatabase")));
        QStringList prompts;
        for (const TestDialogs::Prompt &prompt : Dialogs.Prompts)
            prompts << prompt.text;
        EXPECT_EQ(prompts, c.Prompts);
    }
    QFile kept(old);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the older copy");
    EXPECT_EQ(QueryRows(Db(), "SELECT \"Symbol\" FROM \"FollowItem\" ORDER BY \"Id\""),
              (QList<QStringList>{{"IBM"}, {"MSFT"}}));
}

// Switch Database says that the database in use is the one in use, and refuses the files SQLite
// keeps beside it, in its chooser, which stays up for another file; the program remembers no
// other database for its next start.
TEST_F(UtilityCommands, SwitchDatabaseRefusesTheDatabaseInUseInItsChooser)
{
    const QString database = Db().CurrentCatalog();
    for (const QString &chosen : {database, database + "-wal", database + "-shm"})
        Dialogs.Answer(chosen);
    ASSERT_TRUE(Main->Commands().Trigger(QStringLiteral("mnuStdToolsUtilitiesSwitchDatabase")));
    QStringList prompts;
    for (const TestDialogs::Prompt &prompt : Dialogs.Prompts)
        prompts << prompt.title + ": " + prompt.text;
    const QString shown = QDir::toNativeSeparators(database);
    EXPECT_EQ(
        prompts,
        QStringList({"Switch Database: *.sqlite",
                     "Switch Database: " + shown + " is the database in use.  Choose another file.",
                     "Switch Database: " + shown +
                         "-wal is a file of the database in use.  Choose another file.",
                     "Switch Database: " + shown +
                         "-shm is a file of the database in use.  Choose another file."}));
    EXPECT_EQ(QSettings(ProgramConfigFile(), QSettings::IniFormat)
                  .value("Database/ConnectionString")
                  .toString(),
              "");
    EXPECT_TRUE(Main->isVisible());
}

} // namespace
