#include "core/SavedProperties.h"
#include "testing/TestApp.h"

using namespace korvale;

namespace {
std::shared_ptr<PropertyItem> item(const QString &name, const QVariant &value, int type)
{
    auto p = std::make_shared<PropertyItem>();
    p->Name = name;
    p->Value = value;
    p->DataType = type;
    return p;
}
} // namespace

class SavedProperties : public korvale::testing::TestApp
{
protected:
    QList<QStringList> stored()
    {
        return Rows("SELECT \"UserId\", \"ClassName\", \"ObjectKey\", \"PropertyName\", "
                    "\"DataType\", \"Value\" "
                    "FROM \"SavedProperty\" ORDER BY \"UserId\", \"PropertyName\"");
    }
};

TEST_F(SavedProperties, InsertsThenUpdatesOnlyTheValue)
{
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"SavedProperty\" VALUES (2, 'ReruZuvud', 'ReruZuvud', "
                              "'RepPrice', 1, '3')"),
              0);

    PropertyItems items;
    items.Add(item("RepPrice", 0, PropertyType::Choice), "RepPrice");
    items.Add(item("Caption", QStringLiteral("Dave's view"), PropertyType::Text), "Caption");
    ASSERT_TRUE(SaveSavedProperties("ReruZuvud", "ReruZuvud", items));
    EXPECT_EQ(stored(),
              (QList<QStringList>{{"1", "ReruZuvud", "ReruZuvud", "Caption", "0", "Dave's view"},
                                  {"1", "ReruZuvud", "ReruZuvud", "RepPrice", "5", "0"},
                                  {"2", "ReruZuvud", "ReruZuvud", "RepPrice", "1", "3"}}));

    items.Item("RepPrice")->Value = 4;
    items.Item("RepPrice")->DataType = PropertyType::Number; // the stored type stays
    items.Item("Caption")->Value = true;
    ASSERT_TRUE(SaveSavedProperties("ReruZuvud", "ReruZuvud", items));
    EXPECT_EQ(stored(),
              (QList<QStringList>{{"1", "ReruZuvud", "ReruZuvud", "Caption", "0", "True"},
                                  {"1", "ReruZuvud", "ReruZuvud", "RepPrice", "5", "4"},
                                  {"2", "ReruZuvud", "ReruZuvud", "RepPrice", "1", "3"}}));
}

TEST_F(SavedProperties, LoadsTheCurrentUsersItemsOfOneObject)
{
    ASSERT_EQ(
        Db().ExecuteSQL(
            "INSERT INTO \"SavedProperty\" VALUES (1, 'DSFunction', 'SMA', 'Periods', 1, '20'), "
            "(1, 'DSFunction', 'SMA', 'Smoothing', 5, '1'), "
            "(1, 'DSFunction', 'EMA', 'Periods', 1, '12'), "
            "(2, 'DSFunction', 'SMA', 'Periods', 1, '50')"),
        0);
    const auto items = LoadSavedProperties("DSFunction", "SMA");
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(items->Item(1)->Name, QStringLiteral("Periods"));
    EXPECT_EQ(items->Item(1)->Value.toString(), QStringLiteral("20"));
    EXPECT_EQ(items->Item("smoothing")->DataType, 5);

    const auto none = LoadSavedProperties("DSFunction", "RSI");
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->Count(), 0);
}

TEST_F(SavedProperties, AFailedSaveKeepsEveryStoredRow)
{
    PropertyItems items;
    items.Add(item("A", 1, PropertyType::Number), "A");
    ASSERT_TRUE(SaveSavedProperties("C", "K", items));
    ASSERT_EQ(Db().ExecuteSQL("CREATE TRIGGER refuse BEFORE INSERT ON \"SavedProperty\" WHEN "
                              "NEW.\"PropertyName\" = 'C' "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    items.Item("A")->Value = 2;
    items.Add(item("B", 2, PropertyType::Number), "B");
    items.Add(item("C", 3, PropertyType::Number), "C");
    EXPECT_FALSE(SaveSavedProperties("C", "K", items));
    EXPECT_EQ(stored(), (QList<QStringList>{{"1", "C", "K", "A", "1", "1"}}));
}

// Read again, an object's items are the same (the statement is kept between reads), its class
// matches without case, and a value stored as a number reads as its text. A table that can't
// be read gives nullopt and says so once, through the hook.
TEST_F(SavedProperties, ReadsAgainAlikeAndReportsAnUnreadableTable)
{
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"SavedProperty\" VALUES (1, 'DSFunction', 'SMA', "
                              "'Periods', 1, 20), (1, 'DSFunction', 'SMA', 'Name', 8, NULL)"),
              0);
    for (const char *className : {"DSFunction", "dsfunction", "DSFunction"}) {
        const auto items = LoadSavedProperties(className, "SMA");
        ASSERT_TRUE(items.has_value()) << className;
        ASSERT_EQ(items->Count(), 2) << className;
        EXPECT_EQ(items->Item("Periods")->Value, QVariant(QStringLiteral("20"))) << className;
        EXPECT_EQ(items->Item("Periods")->DataType, 1) << className;
        EXPECT_EQ(items->Item("Name")->Value, QVariant(QString())) << className;
        EXPECT_EQ(items->Item("Name")->DataType, 8) << className;
    }

    int unreadable = 0;
    G().SavedPropertiesUnreadable = [&unreadable] { ++unreadable; };
    ASSERT_EQ(Db().ExecuteSQL("DROP TABLE \"SavedProperty\""), 0);
    EXPECT_FALSE(LoadSavedProperties("DSFunction", "SMA").has_value());
    G().SavedPropertiesUnreadable = nullptr;
    EXPECT_EQ(unreadable, 1);
}

// Rows that can't be read are no difference of their own, but a save into them is tried and
// reported: it is not taken for rows that already hold the values.
TEST_F(SavedProperties, ASaveIntoAnUnreadableTableFails)
{
    PropertyItems items;
    items.Add(item("A", 1, PropertyType::Number), "A");
    ASSERT_EQ(Db().ExecuteSQL("DROP TABLE \"SavedProperty\""), 0);
    EXPECT_FALSE(SavedPropertiesDiffer("C", "K", items));
    EXPECT_FALSE(SaveSavedProperties("C", "K", items));
    // Each read says why it failed; the failed write is the caller's to tell.
    const QString unreadable = "no such table: SavedProperty Unable to execute statement";
    EXPECT_EQ(Dialogs.Messages(), (QStringList{unreadable, unreadable}));
}
