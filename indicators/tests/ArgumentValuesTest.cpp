#include "indicators/tests/IndicatorFixture.h"

using namespace korvale;
using korvale::testing::IndicatorTest;

namespace {

class ArgumentValues : public IndicatorTest
{
protected:
    void store(qint32 user, const QString &className, const QString &code, const QString &name,
               int type, const QString &value)
    {
        ASSERT_EQ(Db().ExecuteSQL(
                      "INSERT INTO \"SavedProperty\" (\"UserId\", \"ClassName\", \"ObjectKey\", "
                      "\"PropertyName\", \"DataType\", \"Value\") VALUES (?, ?, ?, ?, ?, ?)",
                      {user, className, code, name, type, value}),
                  0);
    }
    QList<QStringList> saved()
    {
        return Rows("SELECT \"UserId\", \"ObjectKey\", \"PropertyName\", \"DataType\", \"Value\" "
                    "FROM \"SavedProperty\" "
                    "WHERE \"ClassName\" = 'DSFunction' ORDER BY \"ObjectKey\", \"PropertyName\"");
    }
    // The catalogue as the next start-up builds and reads it.
    void restart()
    {
        Globals.DSFunctions = std::make_shared<DSFunctions>();
        Globals.DSFunctions->Read();
    }
};

} // namespace

TEST_F(ArgumentValues, WithNothingSavedReadKeepsTheBuiltValues)
{
    Catalogue().Read();
    int empty = 0;
    for (const auto &e : Catalogue()) {
        EXPECT_FALSE(e.value->Dirty());
        for (const auto &a : *e.value->Arguments)
            empty += a.value->Value.isValid() ? 0 : 1;
    }
    EXPECT_EQ(empty, 52);
    EXPECT_EQ(Entry("RNG").PropertyValue("Periods"), QVariant::fromValue(qint16(20)));
    EXPECT_EQ(Entry("Bollinger Bands").PropertyValue("OffsetType"), QVariant::fromValue(qint16(1)));
    EXPECT_EQ(Entry("CMF").PropertyValue("Smoothing"), QVariant::fromValue(qint32(1)));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(ArgumentValues, ReadRestoresTheUsersTextsAndBooleans)
{
    store(1, "DSFunction", "RSI", "Periods", 1, "21");
    store(1, "DSFunction", "RSI", "Normalize", 7, "True");
    store(1, "DSFunction", "RNG", "Periods", 1, "30");
    store(1, "DSFunction", "SMA", "Periods", 1, "");
    store(2, "DSFunction", "SMA", "OffsetAmount", 1, "5");
    store(1, "DSFunctions", "SMA", "OffsetType", 5, "2");
    store(1, "DSFunction", "LREGm", "Normalize", 7, "maybe");
    store(1, "DSFunction", "PRC", "Normalize", 7, "False");
    Catalogue().Read();

    EXPECT_EQ(Entry("RSI").PropertyValue("Periods"), QVariant(QStringLiteral("21")));
    EXPECT_EQ(Entry("RSI").PropertyValue("Normalize"), QVariant(true));
    EXPECT_EQ(Entry("PRC").PropertyValue("Normalize"), QVariant(false));
    EXPECT_EQ(Entry("RNG").PropertyValue("Periods"), QVariant(QStringLiteral("30")));
    EXPECT_EQ(Entry("RNG").GetProperties().Item("Periods")->Value, QVariant::fromValue(qint16(20)));
    EXPECT_FALSE(Entry("SMA").PropertyValue("Periods").isValid());
    EXPECT_FALSE(Entry("SMA").PropertyValue("OffsetAmount").isValid());
    EXPECT_FALSE(Entry("SMA").PropertyValue("OffsetType").isValid());
    EXPECT_FALSE(Entry("LREGm").PropertyValue("Normalize").isValid());
    for (const auto &e : Catalogue())
        EXPECT_FALSE(e.value->Dirty());
}

TEST_F(ArgumentValues, SaveWritesTheSetsOfDirtyEntriesOnly)
{
    EXPECT_TRUE(Catalogue().Save());
    EXPECT_TRUE(saved().isEmpty());

    Entry("RSI").SetProperty("Periods", 14);
    Entry("RSI").SetProperty("Normalize", true);
    Entry("SMA").SetProperty("OffsetAmount", QStringLiteral("2.5"));
    EXPECT_TRUE(Catalogue().Save());
    EXPECT_EQ(saved(), QList<QStringList>({{"1", "RSI", "Normalize", "7", "True"},
                                           {"1", "RSI", "Periods", "1", "14"},
                                           {"1", "SMA", "OffsetAmount", "1", "2.5"},
                                           {"1", "SMA", "OffsetType", "5", "<null>"},
                                           {"1", "SMA", "Periods", "1", "<null>"}}));
    for (const auto &e : Catalogue())
        EXPECT_FALSE(e.value->Dirty());

    Entry("RSI").SetProperty("Periods", 21);
    EXPECT_TRUE(Catalogue().Save());
    EXPECT_EQ(saved()[1], QStringList({"1", "RSI", "Periods", "1", "21"}));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(ArgumentValues, ValuesComeBackAtTheNextStart)
{
    Entry("RSI").SetProperty("Periods", 14);
    Entry("RSI").SetProperty("Normalize", -1);
    Entry("Scripted").SetProperty("CommandString", QStringLiteral("Tools.Run('a, b'); x = \"q\""));
    ASSERT_TRUE(Catalogue().Save());
    restart();
    EXPECT_EQ(Entry("RSI").PropertyValue("Periods"), QVariant(QStringLiteral("14")));
    EXPECT_EQ(Entry("RSI").PropertyValue("Normalize"), QVariant(true));
    EXPECT_EQ(Entry("Scripted").PropertyValue("CommandString"),
              QVariant(QStringLiteral("Tools.Run('a, b'); x = \"q\"")));
    EXPECT_FALSE(Entry("RSI").Dirty());
}

TEST_F(ArgumentValues, AFailedSaveWritesNothingAndKeepsTheEntriesDirty)
{
    store(1, "DSFunction", "RSI", "Periods", 1, "9");
    ASSERT_EQ(Db().ExecuteSQL("CREATE TRIGGER refuse BEFORE INSERT ON \"SavedProperty\" WHEN "
                              "NEW.\"ObjectKey\" = 'SMA' "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    Entry("RSI").SetProperty("Periods", 14);
    Entry("SMA").SetProperty("Periods", 20);
    EXPECT_FALSE(Catalogue().Save());
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_TRUE(Dialogs.Messages()[0].contains("refused")) << Dialogs.Messages()[0].toStdString();
    EXPECT_EQ(saved(), QList<QStringList>({{"1", "RSI", "Periods", "1", "9"}}));
    EXPECT_TRUE(Entry("RSI").Dirty());
    EXPECT_TRUE(Entry("SMA").Dirty());
}

// Saved inside a caller's transaction (the program's closing) that then rolls back, the entries
// are dirty again, so that the next save writes them.
TEST_F(ArgumentValues, ARolledBackSaveLeavesTheEntriesDirty)
{
    Entry("RSI").SetProperty("Periods", 14);
    {
        DBConnection::Transaction closing(Db());
        ASSERT_TRUE(closing.Active());
        ASSERT_TRUE(Catalogue().Save());
        EXPECT_FALSE(Entry("RSI").Dirty());
    }
    EXPECT_TRUE(Entry("RSI").Dirty());
    EXPECT_TRUE(saved().isEmpty());
    ASSERT_TRUE(Catalogue().Save());
    EXPECT_EQ(saved(), QList<QStringList>({{"1", "RSI", "Normalize", "7", "<null>"},
                                           {"1", "RSI", "Periods", "1", "14"}}));
    EXPECT_FALSE(Entry("RSI").Dirty());
}
