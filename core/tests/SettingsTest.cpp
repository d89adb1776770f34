#include "core/Settings.h"
#include "testing/TestApp.h"

using namespace korvale;

class Settings : public korvale::testing::TestApp
{
protected:
    void insert(const QString &name, const QString &value)
    {
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Setting\" (\"Name\", \"Value\") VALUES (?, ?)",
                                  {name, value}),
                  0);
    }
};

TEST_F(Settings, EmptyTableLeavesEveryInitialValue)
{
    Globals.Settings.MultiUser = true; // LoadSettings changes only what it reads
    LoadSettings();
    EXPECT_TRUE(Globals.Settings.MultiUser);
    EXPECT_EQ(Globals.Settings.ProfileUser, 0);
    EXPECT_FALSE(Globals.Settings.EarliestDate.isValid());
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
}

TEST_F(Settings, RoundTripOfEveryKey)
{
    ProgramSettings &s = Globals.Settings;
    s.DBConnectionString = "Driver=SQLite;Database=O'Brien.sqlite;";
    s.WFConnectionString = "DSN=flows;";
    s.PriceConnectionString = "ignored on reading";
    s.EarliestDate = QDate(1999, 1, 4);
    s.DefaultTransactionAmount = 10000.5f;
    s.DefaultTransactionCost = 9.95f;
    s.DefaultStudyPeriods = 250;
    s.ScriptsRootDirectory = "/home/trader/scripts";
    s.ProfileUser = 3;
    s.AutoAdjust = true;
    s.PriceSource = "Feed";
    s.RestrictMembership = true;
    s.MultiUser = true;
    s.ScriptLanguage = "JScript";
    s.CheckPricesOnStart = true;
    s.IntradayAutoUpdate = true;
    s.HelpSiteAddress = "https://help.example";
    ASSERT_TRUE(SaveSettings());

    EXPECT_EQ(Rows("SELECT \"Name\", \"Value\" FROM \"Setting\""),
              (QList<QStringList>{{"DBConnectionString", "Driver=SQLite;Database=O'Brien.sqlite;"},
                                  {"WFConnectionString", "DSN=flows;"},
                                  {"PriceConnectionString", "ignored on reading"},
                                  {"EarliestDate", "1/4/1999"},
                                  {"DefaultTransactionAmount", "10000.5"},
                                  {"DefaultTransactionCost", "9.95"},
                                  {"DefaultStudyPeriods", "250"},
                                  {"ScriptsRootDirectory", "/home/trader/scripts"},
                                  {"ProfileUser", "3"},
                                  {"AutoAdjust", "True"},
                                  {"PriceSource", "Feed"},
                                  {"RestrictMembership", "True"},
                                  {"MultiUser", "True"},
                                  {"ScriptLanguage", "JScript"},
                                  {"CheckPricesOnStart", "True"},
                                  {"IntradayAutoUpdate", "True"},
                                  {"HelpSiteAddress", "https://help.example"}}));

    const ProgramSettings saved = s;
    s = ProgramSettings();
    LoadSettings();
    EXPECT_EQ(s.DBConnectionString, saved.DBConnectionString);
    EXPECT_EQ(s.WFConnectionString, saved.WFConnectionString);
    EXPECT_EQ(s.PriceConnectionString, QString()); // never read back
    EXPECT_EQ(s.EarliestDate, saved.EarliestDate);
    EXPECT_EQ(s.DefaultTransactionAmount, saved.DefaultTransactionAmount);
    EXPECT_EQ(s.DefaultTransactionCost, saved.DefaultTransactionCost);
    EXPECT_EQ(s.DefaultStudyPeriods, 250);
    EXPECT_EQ(s.ScriptsRootDirectory, saved.ScriptsRootDirectory);
    EXPECT_EQ(s.ProfileUser, 3);
    EXPECT_TRUE(s.AutoAdjust && s.RestrictMembership && s.MultiUser && s.CheckPricesOnStart &&
                s.IntradayAutoUpdate);
    EXPECT_EQ(s.PriceSource, saved.PriceSource);
    EXPECT_EQ(s.ScriptLanguage, saved.ScriptLanguage);
    EXPECT_EQ(s.HelpSiteAddress, saved.HelpSiteAddress);
}

TEST_F(Settings, ReadingFollowsTheKeyRules)
{
    insert("ProfileUser", "");   // empty text: 1
    insert("MULTIUSER", "True"); // letter case differs: ignored
    insert("AutoAdjust", "True");
    insert("AutoAdjust", "False");         // the later row wins
    insert("DefaultStudyPeriods", "many"); // does not convert: unchanged
    insert("Unknown", "x");
    LoadSettings();
    EXPECT_EQ(Globals.Settings.ProfileUser, 1);
    EXPECT_FALSE(Globals.Settings.MultiUser);
    EXPECT_FALSE(Globals.Settings.AutoAdjust);
    EXPECT_EQ(Globals.Settings.DefaultStudyPeriods, 0);

    ASSERT_TRUE(SaveSettings());
    EXPECT_TRUE(Rows("SELECT * FROM \"Setting\" WHERE \"Name\" = 'Unknown'").isEmpty());
    EXPECT_EQ(Rows("SELECT \"Name\", \"Value\" FROM \"Setting\" WHERE \"Name\" = 'MultiUser'"),
              (QList<QStringList>{{"MultiUser", "False"}}));
    EXPECT_EQ(Rows("SELECT count(*) FROM \"Setting\""), (QList<QStringList>{{"17"}}));
}

TEST_F(Settings, GetSettingValueReadsOneRow)
{
    insert("PriceSource", "Feed's");
    EXPECT_EQ(GetSettingValue("PriceSource"), QStringLiteral("Feed's"));
    EXPECT_EQ(GetSettingValue("pricesource"), QStringLiteral("Feed's"));
    EXPECT_EQ(GetSettingValue("Missing"), QString());
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
}

TEST_F(Settings, AFailedSaveKeepsTheStoredRowsAndSaysSo)
{
    insert("PriceSource", "Feed");
    // A trigger refuses one of the inserts half way through the rewrite.
    ASSERT_EQ(
        Db().ExecuteSQL(
            "CREATE TRIGGER refuse BEFORE INSERT ON \"Setting\" WHEN NEW.\"Name\" = 'MultiUser' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
        0);
    Globals.Settings.PriceSource = "Other";
    EXPECT_FALSE(SaveSettings());
    EXPECT_EQ(Rows("SELECT \"Name\", \"Value\" FROM \"Setting\""),
              (QList<QStringList>{{"PriceSource", "Feed"}}));
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_TRUE(Dialogs.Messages()[0].startsWith("The settings could not be saved.  "))
        << Dialogs.Messages()[0].toStdString();
}
