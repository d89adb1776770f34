/*
 * Checks how property items are filled by member name, cloned and compared, and how an editable
 * object takes a sheet of them. Sample keeps or refuses a value in its SetProperty, throwing an
 * Error to refuse. SetProperties and ApplyProperty call that method and turn the Error into a
 * message, so the protocol tests look both at the object and at the recorded Dialogs. The tests of
 * plain items need no such fixture.
 */
#include "core/PropertySheet.h"
#include "core/tests/ControlsTestSupport.h"
#include "platform/Error.h"
#include "testing/TestHome.h"

#include <QDate>

using namespace korvale;

namespace {

// A small editable object: a name that must not be empty, a number and the names it was
// asked to set, in order.
class Sample final : public PropertySheet
{
public:
    PropertyItems GetProperties() override
    {
        PropertyItems items;
        items.Add(NewPropertyItem("Name", PropertyType::Text, Name), "Name");
        items.Add(NewPropertyItem("Periods", PropertyType::Number, Periods), "Periods");
        return items;
    }
    QVariant SetProperty(const QString &name, const QVariant &value) override
    {
        // Logged before the checks, so a refused or unknown name shows up in Calls too.
        Calls << name;
        if (name == "Name") {
            // Throwing before the assignment keeps the old name and also skips the dirty mark at
            // the end.
            if (value.toString().isEmpty())
                throw Error(ErrorNumber::InvalidProcedureCall, "Name can't be empty.");
            Name = value.toString();
        } else if (name == "Periods") {
            Periods = value.toInt();
        }
        // Names that match neither branch get here as well, so an unknown name marks the object
        // changed without changing a value.
        m_dirty = true;
        return {};
    }
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }

    QString Name = "RSI";
    int Periods = 14;
    QStringList Calls;

private:
    bool m_dirty = false;
};

} // namespace

TEST(PropertyItem, SetPropertySetsTheMemberNamedAndIgnoresOthers)
{
    PropertyItem item;
    item.SetProperty("Value", 42);
    item.SetProperty("Name", "Periods");
    item.SetProperty("Caption", "Look-back");
    item.SetProperty("Description", "Bars in the average.");
    item.SetProperty("DataType", PropertyType::Number);
    item.SetProperty("Attributes", 6);
    item.SetProperty("Index", 3);
    item.SetProperty("Id", 77);
    item.SetProperty("ReadOnly", true);
    item.SetProperty("Marked", true);
    item.SetProperty("Marked2", true);
    item.SetProperty("Dirty", true);
    // An unknown member name is no error: the call returns an invalid QVariant and the members set
    // above keep their values.
    EXPECT_FALSE(item.SetProperty("Colour", 5).isValid());

    EXPECT_EQ(item.Value, QVariant(42));
    EXPECT_EQ(item.Name, "Periods");
    EXPECT_EQ(item.Caption, "Look-back");
    EXPECT_EQ(item.Description, "Bars in the average.");
    EXPECT_EQ(item.DataType, PropertyType::Number);
    EXPECT_EQ(item.Attributes, 6);
    EXPECT_EQ(item.Index, 3);
    EXPECT_EQ(item.Id, 77);
    EXPECT_TRUE(item.ReadOnly && item.Marked && item.Marked2 && item.Dirty);
}

TEST(PropertyItem, CloneHasItsOwnOptions)
{
    auto item = NewPropertyItem("Rating", PropertyType::Choice, 1, "How the stock looks.");
    item->AddOption("Positive", 1);
    item->AddOption("Neutral", 0);
    item->Id = 9;

    auto copy = item->Clone();
    // Changes one cloned option and then adds another, to tell a copied list of shared options
    // from a list whose options are copied too.
    copy->Options.Item("Neutral")->Prompt = "Flat";
    copy->AddOption("Negative", -1);

    EXPECT_EQ(copy->Name, "Rating");
    EXPECT_EQ(copy->Id, 9);
    EXPECT_EQ(copy->Description, "How the stock looks.");
    EXPECT_EQ(item->Options.Count(), 2);
    // AddOption was given no prompt, so the prompt is the option's own name; "Flat" must show up
    // in the copy alone.
    EXPECT_EQ(item->Options.Item("Neutral")->Prompt, "Neutral");
    // Options count from 1: two cloned and one added make the new one number 3, so the copy goes
    // on with the numbering.
    EXPECT_EQ(copy->Options.Item(3)->Index, 3);
}

TEST(PropertyItem, NestedCollectionsTravelByReferenceAndCloneDeeply)
{
    auto definitions = std::make_shared<PropertyItems>();
    definitions->Add(NewPropertyItem("Sector", PropertyType::Text, "Energy"), "Sector");
    auto holder =
        NewPropertyItem("UserProperties", PropertyType::Definitions, ItemsToVariant(definitions));

    // Wrapping a collection in a QVariant keeps the pointer, so the very same collection comes
    // back.
    EXPECT_EQ(ItemsFromVariant(holder->Value), definitions);
    // A variant that holds something else gives null, which a caller has to check before using the
    // result.
    EXPECT_EQ(ItemsFromVariant(QVariant("text")), nullptr);

    PropertyItems outer;
    outer.Add(holder, "UserProperties");
    const PropertyItemsPtr copy = CloneItems(outer);
    const PropertyItemsPtr nestedCopy = ItemsFromVariant(copy->Item("UserProperties")->Value);
    ASSERT_NE(nestedCopy, nullptr);
    EXPECT_NE(nestedCopy, definitions);
    // If CloneItems copied just the outer level, both sheets would share the Sector item and this
    // would change "Energy" as well.
    nestedCopy->Item("Sector")->Value = "Utilities";
    EXPECT_EQ(definitions->Item("Sector")->Value, QVariant("Energy"));
}

TEST(PropertyItem, SameValueComparesAsThePersonSeesIt)
{
    auto nested = std::make_shared<PropertyItems>();
    EXPECT_TRUE(SamePropertyValue(5, "5"));
    EXPECT_TRUE(SamePropertyValue(true, "True"));
    // An unset value equals empty text, but 0 does not, since it reads as "0".
    EXPECT_TRUE(SamePropertyValue(QVariant(), QString()));
    EXPECT_FALSE(SamePropertyValue(0, QString()));
    EXPECT_FALSE(SamePropertyValue("abc", "ABC"));
    // Collections compare by identity: one pointer wrapped twice is equal, while two separate
    // collections differ even though both are empty.
    EXPECT_TRUE(SamePropertyValue(ItemsToVariant(nested), ItemsToVariant(nested)));
    EXPECT_FALSE(SamePropertyValue(ItemsToVariant(nested),
                                   ItemsToVariant(std::make_shared<PropertyItems>())));
}

class PropertySheetProtocol : public korvale::testing::TestHome
{
};

TEST_F(PropertySheetProtocol, SetPropertiesAppliesEachItemAndReportsAFailureWithoutStopping)
{
    Sample sample;
    PropertyItems items;
    // The refused item comes first, so the two after it prove that the loop goes on.
    items.Add(NewPropertyItem("Name", PropertyType::Text, QString()), "Name");
    items.Add(NewPropertyItem("Periods", PropertyType::Number, 21), "Periods");
    items.Add(NewPropertyItem("Unknown", PropertyType::Text, "x"), "Unknown");

    sample.SetProperties(items);

    EXPECT_EQ(sample.Calls, (QStringList{"Name", "Periods", "Unknown"}));
    EXPECT_EQ(sample.Name, "RSI");
    EXPECT_EQ(sample.Periods, 21);
    // The mark comes from Periods and Unknown, as the refused name threw before reaching it.
    EXPECT_TRUE(sample.Dirty());
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Name can't be empty."});
}

TEST_F(PropertySheetProtocol, ApplyPropertyTellsWhetherTheValueWentIn)
{
    Sample sample;
    EXPECT_TRUE(ApplyProperty(sample, "Name", "MACD"));
    // The Error is caught inside: the caller sees false, the dialog carries the message, and
    // "MACD" from the call before stays.
    EXPECT_FALSE(ApplyProperty(sample, "Name", ""));
    EXPECT_EQ(sample.Name, "MACD");
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].title, ProgramTitle());
}

TEST(PropertySheet, TheMessageForAPropertyAnObjectDoesNotHave)
{
    EXPECT_EQ(NoSuchPropertyMessage("Colour"), "Object doesn't have a property Colour.");
}
