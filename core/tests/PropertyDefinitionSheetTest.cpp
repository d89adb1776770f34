/*
 * Checks the sheet that makes a property's definition editable as if the definition were an object
 * with properties of its own. GetProperties lists the definition's fields as items, and
 * SetProperty checks a value, converts it and writes it through to the shared definition. The
 * choices travel as text, one line for each, and are parsed on the way in and written out again by
 * OptionsText. A refused value is thrown as an Error before anything in the definition changes.
 */
#include "core/PropertyDefinitionSheet.h"
#include "core/tests/ControlsTestSupport.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

std::shared_ptr<PropertyItem> definition()
{
    auto d = NewPropertyItem("Sector", PropertyType::Choice, "1", "Industry group.");
    d->Caption = "Industry";
    // The Id is not among the fields shown, so a later test can check that edits leave it alone.
    d->Id = 12;
    d->Attributes = 4;
    d->AddOption("Energy", "1");
    d->AddOption("Utilities", "2");
    return d;
}

PropertyDefinitionSheet sheetFor(std::shared_ptr<PropertyItem> d)
{
    // The function tells the sheet which names are taken; here that is Rating alone.
    return PropertyDefinitionSheet(std::move(d),
                                   [](const QString &name) { return name == "Rating"; });
}

} // namespace

TEST(PropertyDefinitionSheet, ShowsEveryFieldOfTheDefinition)
{
    auto sheet = sheetFor(definition());
    const PropertyItems items = sheet.GetProperties();
    QStringList names;
    for (const auto &entry : items)
        names << entry.key;
    EXPECT_EQ(names, (QStringList{"Name", "Caption", "DataType", "Description", "Value", "Options",
                                  "Attributes"}));
    EXPECT_EQ(items.Item("Name")->Value, QVariant("Sector"));
    EXPECT_EQ(items.Item("Caption")->Value, QVariant("Industry"));
    EXPECT_EQ(items.Item("DataType")->Value.toInt(), PropertyType::Choice);
    EXPECT_EQ(items.Item("DataType")->Options.Item("Yes/No")->Value.toInt(), PropertyType::YesNo);
    EXPECT_EQ(items.Item("Description")->DataType, PropertyType::LongText);
    EXPECT_EQ(items.Item("Value")->Value, QVariant("1"));
    EXPECT_EQ(items.Item("Options")->Value, QVariant("Energy=1\nUtilities=2"));
    EXPECT_EQ(items.Item("Attributes")->Value.toInt(), 4);
}

TEST(PropertyDefinitionSheet, TakesEditsAndMarksItselfDirty)
{
    auto d = definition();
    auto sheet = sheetFor(d);
    sheet.SetProperty("Name", "  Branch ");
    sheet.SetProperty("DataType", PropertyType::ChoiceWithEmpty);
    // Four lines give three choices. "=0" has an empty prompt and the value 0, the spaces around
    // the equals sign of "Oil = 1" are dropped, the blank line is skipped, and "Gas" without an
    // equals sign is its own value.
    sheet.SetProperty("Options", "=0\nOil = 1\n\nGas");
    sheet.SetProperty("Attributes", 9);
    EXPECT_EQ(d->Name, "Branch");
    EXPECT_EQ(d->DataType, PropertyType::ChoiceWithEmpty);
    ASSERT_EQ(d->Options.Count(), 3);
    // Positions count from 1.
    EXPECT_EQ(d->Options.Item(1)->Prompt, "");
    EXPECT_EQ(d->Options.Item(1)->Value, QVariant("0"));
    EXPECT_EQ(d->Options.Item("Oil")->Value, QVariant("1"));
    EXPECT_EQ(d->Options.Item("Gas")->Value, QVariant("Gas"));
    EXPECT_EQ(d->Options.Item(3)->Index, 3);
    EXPECT_EQ(d->Attributes, 9);
    EXPECT_EQ(d->Id, 12);
    EXPECT_TRUE(sheet.Dirty());
    // The empty first prompt keeps its line when written back.
    EXPECT_EQ(PropertyDefinitionSheet::OptionsText(d->Options), "=0\nOil=1\nGas");
}

TEST(PropertyDefinitionSheet, RefusesAnEmptyOrTakenNameAndATwiceListedChoice)
{
    struct Case
    {
        const char *name;
        QVariant value;
        const char *message;
    };
    // Choices are compared without regard to case, so high clashes with High, and the message
    // gives the later spelling.
    const Case cases[] = {
        {"Name", "  ", "A property needs a name."},
        {"Name", "Rating", "A property named Rating already exists."},
        {"Options", "High\nLow\nhigh", "The choice high is listed twice."},
    };
    for (const Case &c : cases) {
        auto d = definition();
        auto sheet = sheetFor(d);
        try {
            sheet.SetProperty(c.name, c.value);
            // Reached only when SetProperty did not throw.
            ADD_FAILURE() << c.name << " was taken";
        } catch (const Error &e) {
            EXPECT_EQ(e.Description, c.message);
        }
        EXPECT_EQ(d->Name, "Sector");
        // Still the two choices of the definition: the new list is not put in piece by piece
        // before the duplicate is found.
        EXPECT_EQ(d->Options.Count(), 2);
        EXPECT_FALSE(sheet.Dirty());
    }
}

TEST(PropertyDefinitionSheet, KeepsItsOwnNameAndIgnoresUnknownNames)
{
    auto d = definition();
    auto sheet = sheetFor(d);
    sheet.SetProperty("Name", "Sector");
    sheet.SetProperty("Colour", 3);
    EXPECT_EQ(d->Name, "Sector");
    EXPECT_EQ(d->Caption, "Industry");
    // The sheet counts as changed although no field holds a different value.
    EXPECT_TRUE(sheet.Dirty());
}
