/*
 * Checks a table of rows that describes an object's properties through small hooks. Items builds a
 * sheet from the rows' Get and Shape hooks, Set sends one edit through a row and then on to the
 * dirty mark, Changed and Store, and SetAll takes a whole sheet back. Gauge holds the values and a
 * Log that hooks write to, so tests can check the order in which hooks ran. The tests switch table
 * options to vary the dirty rule and error handling, and the last ones reuse rows for a derived
 * object and put a table behind a PropertySheet.
 */
#include "core/PropertyTable.h"
#include "platform/VBConvert.h"
#include "testing/TestHome.h"

using namespace korvale;

namespace {

// An object with a plain Dirty field, as the scriptable objects have, and a log of what the
// table's hooks did.
struct Gauge
{
    QString Name = QStringLiteral("RSI");
    qint32 Periods = 14;
    qint32 Style = 1;
    QString Tag;
    QString Sector; // a user-defined property
    bool Locked = false;
    bool Dirty = false;
    QStringList Log;
};

using Value = const QVariant &;

// Returns a new table per call, so a test can replace hooks or options without touching the
// others. The rows differ on purpose: Name can refuse a value and is shaped by Locked, Average has
// no Set, and Tag has no Get.
PropertyTable<Gauge> gaugeTable()
{
    // Periods has a Load that multiplies by ten, which tells the two ways in apart: 3 through
    // SetAll gives 30, while 21 through Set gives 21.
    return {.Rows = {{.Name = QStringLiteral("Name"),
                      .Help = QStringLiteral("Unique name."),
                      .Get = [](Gauge &g) -> QVariant { return g.Name; },
                      .Set =
                          [](Gauge &g, Value v) {
                              if (v.toString().isEmpty())
                                  throw Error(ErrorNumber::InvalidProcedureCall,
                                              QStringLiteral("A gauge needs a name."));
                              g.Name = v.toString();
                          },
                      .Shape = [](Gauge &g, PropertyItem &item) { item.ReadOnly = g.Locked; }},
                     {.Name = QStringLiteral("Periods"),
                      .Type = PropertyType::Number,
                      .Get = [](Gauge &g) -> QVariant { return g.Periods; },
                      .Set = [](Gauge &g, Value v) { g.Periods = vb::CLng(v); },
                      .Load = [](Gauge &g, Value v) { g.Periods = vb::CLng(v) * 10; }},
                     {.Name = QStringLiteral("Style"),
                      .Type = PropertyType::Choice,
                      .Get = [](Gauge &g) -> QVariant { return g.Style; },
                      .Set = [](Gauge &g, Value v) { g.Style = vb::CLng(v); },
                      .Options = NumberedChoices({QStringLiteral("Line"), QStringLiteral("Bar")}),
                      .Marked = true},
                     {.Name = QStringLiteral("Average"),
                      .Type = PropertyType::Number,
                      .Get = [](Gauge &g) -> QVariant { return g.Periods / 2; },
                      .ReadOnly = true,
                      .Marked2 = true},
                     {.Name = QStringLiteral("Tag"),
                      .Set = [](Gauge &g, Value v) { g.Tag = v.toString(); }}},
            .Changed = [](Gauge &g) { g.Log << QStringLiteral("changed"); }};
}

// The test framework builds a new fixture for each test, so G starts out as "RSI", 14, Style 1 and
// not dirty.
class PropertyTableTest : public korvale::testing::TestHome
{
protected:
    Gauge G;
};

} // namespace

TEST_F(PropertyTableTest, ItemsFollowTheRowsAndLeaveOutRowsWithoutAValue)
{
    G.Locked = true;
    const PropertyItems items = gaugeTable().Items(G);

    // Five rows give four items, because Tag has no Get and so no value to show.
    ASSERT_EQ(items.Count(), 4);
    QStringList names;
    for (const auto &entry : items)
        names << entry.key;
    EXPECT_EQ(names, (QStringList{"Name", "Periods", "Style", "Average"}));
    const PropertyItem &name = *items.Item(QStringLiteral("Name"));
    EXPECT_EQ(name.Value, "RSI");
    EXPECT_EQ(name.Description, "Unique name.");
    EXPECT_TRUE(name.ReadOnly);
    const PropertyItem &style = *items.Item(QStringLiteral("Style"));
    EXPECT_EQ(style.DataType, PropertyType::Choice);
    EXPECT_TRUE(style.Marked);
    ASSERT_EQ(style.Options.Count(), 2);
    // The numbered choices have values from 0 but indexes from 1, so "Bar", the second, has Value
    // 1 and Index 2.
    EXPECT_EQ(style.Options.Item(QStringLiteral("Bar"))->Value, 1);
    EXPECT_EQ(style.Options.Item(QStringLiteral("Bar"))->Index, 2);
    const PropertyItem &average = *items.Item(QStringLiteral("Average"));
    // Get works this out as 14 / 2 = 7. The item is read-only by the row's own flag, whereas Name
    // became so through its Shape hook.
    EXPECT_EQ(average.Value, 7);
    EXPECT_TRUE(average.ReadOnly);
    EXPECT_TRUE(average.Marked2);
    EXPECT_FALSE(items.Item(QStringLiteral("Periods"))->ReadOnly);
}

TEST_F(PropertyTableTest, MoreItemsComeAfterTheRows)
{
    PropertyTable<Gauge> table = gaugeTable();
    // More adds items that have no row, such as user-defined properties. It runs after the rows,
    // so Sector is item 5, behind the four that have a Get.
    table.More = [](Gauge &, PropertyItems &items) {
        AddPropertyItem(items, QStringLiteral("Sector"), PropertyType::Text,
                        QStringLiteral("Tech"));
    };
    const PropertyItems items = table.Items(G);
    ASSERT_EQ(items.Count(), 5);
    EXPECT_EQ(items.Item(5)->Name, "Sector");
}

TEST_F(PropertyTableTest, AnEditGoesInThenMarksDirtyThenRunsChanged)
{
    const PropertyTable<Gauge> table = gaugeTable();
    table.Set(G, QStringLiteral("Periods"), QStringLiteral("21"));
    // A row without Get is missing from the sheet but can still be set by name.
    table.Set(G, QStringLiteral("Tag"), QStringLiteral("hidden rows take values"));

    EXPECT_EQ(G.Periods, 21);
    EXPECT_EQ(G.Tag, "hidden rows take values");
    EXPECT_TRUE(G.Dirty);
    EXPECT_EQ(G.Log, (QStringList{"changed", "changed"}));
}

TEST_F(PropertyTableTest, ARefusedValueChangesNothingAndGoesToTheCaller)
{
    const PropertyTable<Gauge> table = gaugeTable();
    // The conversion throws before Periods is assigned. The dirty mark and Changed come after the
    // row's Set, so neither happens, and without ShowErrors the Error reaches the caller instead
    // of a dialog.
    EXPECT_THROW(table.Set(G, QStringLiteral("Periods"), QStringLiteral("many")), Error);
    EXPECT_EQ(G.Periods, 14);
    EXPECT_FALSE(G.Dirty);
    EXPECT_TRUE(G.Log.isEmpty());
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
}

TEST_F(PropertyTableTest, ARefusedValueIsShownWhenTheTableShowsErrors)
{
    PropertyTable<Gauge> table = gaugeTable();
    table.ShowErrors = MsgBox::Exclamation;
    // With ShowErrors set, the Error ends in a dialog of that style and Set returns normally, so a
    // caller learns of the refusal from the object's state alone.
    table.Set(G, QStringLiteral("Name"), QString());

    EXPECT_EQ(G.Name, "RSI");
    EXPECT_FALSE(G.Dirty);
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].text, "A gauge needs a name.");
    EXPECT_EQ(Dialogs.Prompts[0].style, MsgBox::Exclamation);
}

TEST_F(PropertyTableTest, ANameNoRowHasGoesToOtherOrChangesOnlyDirty)
{
    PropertyTable<Gauge> table = gaugeTable();
    // With no Other hook, a name without a row still counts as an edit: it marks dirty and runs
    // Changed.
    table.Set(G, QStringLiteral("Colour"), 5);
    EXPECT_TRUE(G.Dirty);
    EXPECT_EQ(G.Log, QStringList{"changed"});

    // Clears Dirty and the Log left by the first edit, or the check for a clean object below would
    // fail.
    G = Gauge();
    table.ShowErrors = MsgBox::OKOnly;
    // Other gets the names that no row has. An Error from it is handled like a row's refusal:
    // shown, and no dirty mark.
    table.Other = [](Gauge &, const QString &name, Value) {
        throw Error(ErrorNumber::NoSuchMember, NoSuchPropertyMessage(name));
    };
    table.Set(G, QStringLiteral("Colour"), 5);
    EXPECT_FALSE(G.Dirty);
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Object doesn't have a property Colour."});
}

// An object whose edits are stored at once: an edit that could not be stored stays in the object,
// rows and user-defined properties alike, and the object stays changed for a later store; an
// edit a close takes (StoringLater) is not stored at all.
TEST_F(PropertyTableTest, AnEditThatCouldNotBeStoredStaysChanged)
{
    PropertyTable<Gauge> table = gaugeTable();
    table.More = [](Gauge &g, PropertyItems &items) {
        AddPropertyItem(items, QStringLiteral("Sector"), PropertyType::Text, g.Sector);
    };
    table.Other = [](Gauge &g, const QString &, Value v) { g.Sector = v.toString(); };
    bool storable = false;
    // The hook itself clears Dirty, and only when storing worked; that is how a failed store
    // leaves the object changed.
    table.Store = [&storable](Gauge &g) {
        g.Log << QStringLiteral("store");
        if (storable)
            g.Dirty = false;
    };
    const auto shown = [this] {
        return QStringList{G.Name, QString::number(G.Style), G.Sector,
                           G.Dirty ? QStringLiteral("dirty") : QStringLiteral("clean")};
    };
    // One text row, one choice row and one name that only Other handles, so the rule is checked
    // for rows and user-defined properties.
    const QList<std::pair<QString, QVariant>> edits = {
        {QStringLiteral("Name"), QStringLiteral("MACD")},
        {QStringLiteral("Style"), 0},
        {QStringLiteral("Sector"), QStringLiteral("Energy")}};
    for (const auto &[name, value] : edits)
        table.Set(G, name, value);
    EXPECT_EQ(shown(), (QStringList{"MACD", "0", "Energy", "dirty"}));
    // Changed runs before Store for each edit, and a store that failed does not keep the next edit
    // from trying again.
    EXPECT_EQ(G.Log, (QStringList{"changed", "store", "changed", "store", "changed", "store"}));

    G.Log.clear();
    {
        // Works through its lifetime: while it exists, Set leaves out Store. The braces end it
        // here, so the last edit below is stored again.
        const StoringLater byTheClose;
        table.Set(G, QStringLiteral("Name"), QStringLiteral("ADX"));
    }
    EXPECT_EQ(shown(), (QStringList{"ADX", "0", "Energy", "dirty"}));
    EXPECT_EQ(G.Log, QStringList{"changed"});

    storable = true;
    // One successful store cleans the whole object, including the name "ADX" that was set earlier
    // without being stored.
    table.Set(G, QStringLiteral("Style"), 2);
    EXPECT_EQ(shown(), (QStringList{"ADX", "2", "Energy", "clean"}));
}

TEST_F(PropertyTableTest, DirtyRulesBeforeSetAndNever)
{
    PropertyTable<Gauge> table = gaugeTable();
    table.Dirty = DirtyRule::BeforeSet;
    // The mark is made before the row's Set runs, so even a value that is then refused leaves the
    // object dirty.
    EXPECT_THROW(table.Set(G, QStringLiteral("Periods"), QStringLiteral("many")), Error);
    EXPECT_TRUE(G.Dirty);

    G = Gauge();
    table.Dirty = DirtyRule::Never;
    // A single edit uses the row's Set and not its Load, so Periods is 30 and not 300.
    table.Set(G, QStringLiteral("Periods"), 30);
    EXPECT_EQ(G.Periods, 30);
    EXPECT_FALSE(G.Dirty);
}

TEST_F(PropertyTableTest, SetAllLoadsQuietlyReportsFailedEditsAndGoesOn)
{
    PropertyTable<Gauge> table = gaugeTable();
    table.LoadClearsDirty = true;
    PropertyItems items;
    AddPropertyItem(items, QStringLiteral("Name"), PropertyType::Text, QString());
    // Name has no Load and goes through Set, whose refusal is shown. Periods goes through its
    // Load, whose failure stays quiet. That is why one prompt is expected for two bad values, and
    // Style is still applied after them.
    AddPropertyItem(items, QStringLiteral("Periods"), PropertyType::Number, QStringLiteral("x"));
    AddPropertyItem(items, QStringLiteral("Style"), PropertyType::Choice, 0);

    table.SetAll(G, items);
    EXPECT_EQ(G.Name, "RSI");
    EXPECT_EQ(G.Periods, 14);
    EXPECT_EQ(G.Style, 0);
    // LoadClearsDirty leaves the object clean although Style has changed and Name was refused.
    EXPECT_FALSE(G.Dirty);
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].text, "A gauge needs a name.");
    EXPECT_EQ(Dialogs.Prompts[0].style, MsgBox::Exclamation);

    // Periods was 14 and becomes 3 * 10 = 30, which shows that SetAll took the Load hook.
    items.Item(QStringLiteral("Periods"))->Value = 3;
    table.SetAll(G, items);
    EXPECT_EQ(G.Periods, 30);
}

// A table that shows refused edits under its own title, yet lets the Errors of building the
// items and of a sheet handed back whole reach the caller.
TEST_F(PropertyTableTest, ShownErrorsTakeTheTitleAndOthersCanStopSetAll)
{
    PropertyTable<Gauge> table = gaugeTable();
    table.ShowErrors = MsgBox::OKOnly;
    table.ErrorTitle = QStringLiteral("Gauges");
    // RaiseItemErrors lets an Error thrown while building items leave Items; StopAtError makes
    // SetAll end at a failed Load instead of going on.
    table.RaiseItemErrors = true;
    table.StopAtError = true;
    table.Set(G, QStringLiteral("Name"), QString());
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].text, "A gauge needs a name.");
    EXPECT_EQ(Dialogs.Prompts[0].title, "Gauges");

    // Rows[0] is the Name row, so building the sheet fails at its first item.
    table.Rows[0].Shape = [](Gauge &, PropertyItem &) { throw Error(ErrorNumber::NoSuchMember); };
    EXPECT_THROW(table.Items(G), Error);

    PropertyItems items;
    AddPropertyItem(items, QStringLiteral("Name"), PropertyType::Text, QString());
    AddPropertyItem(items, QStringLiteral("Periods"), PropertyType::Number, QStringLiteral("x"));
    AddPropertyItem(items, QStringLiteral("Style"), PropertyType::Choice, 0);
    // The order of items matters: the empty name is shown and passed over, then "x" fails in the
    // Load of Periods and ends the call before Style is reached.
    EXPECT_THROW(table.SetAll(G, items), Error);
    EXPECT_EQ(Dialogs.Prompts.size(), 2); // the refused name, shown
    EXPECT_EQ(G.Periods, 14);
    EXPECT_EQ(G.Style, 1); // after the Load that failed: not applied
}

namespace {

struct BigGauge : Gauge
{
    qint32 Scale = 2;
};

} // namespace

TEST_F(PropertyTableTest, ADerivedClassTakesItsBaseRowsWhereItShowsThem)
{
    using Big = PropertyTable<BigGauge>;
    // Turns rows written for Gauge into rows for BigGauge, so the base hooks work on the derived
    // object unchanged.
    std::vector<Big::Row> rows = Big::Inherited(gaugeTable().Rows);
    // Sheet order is row order, so inserting after the first row shows Scale second, right behind
    // Name.
    rows.insert(rows.begin() + 1, {.Name = QStringLiteral("Scale"),
                                   .Type = PropertyType::Number,
                                   .Get = [](BigGauge &g) -> QVariant { return g.Scale; },
                                   .Set = [](BigGauge &g, Value v) { g.Scale = vb::CLng(v); }});
    const Big table{.Rows = rows};
    BigGauge gauge;
    gauge.Locked = true;

    const PropertyItems items = table.Items(gauge);
    // Four base rows with a Get plus Scale make five; Tag stays hidden in the derived table too.
    ASSERT_EQ(items.Count(), 5);
    EXPECT_EQ(items.Item(2)->Name, "Scale");
    EXPECT_TRUE(items.Item(QStringLiteral("Name"))->ReadOnly);
    EXPECT_EQ(items.Item(QStringLiteral("Style"))->Options.Count(), 2);
    table.Set(gauge, QStringLiteral("Scale"), 3);
    table.Set(gauge, QStringLiteral("Periods"), 9);
    EXPECT_EQ(gauge.Scale, 3);
    EXPECT_EQ(gauge.Periods, 9);
    // Average has no Set hook, and setting it must still return without throwing.
    table.Set(gauge, QStringLiteral("Average"), 1);
    EXPECT_TRUE(gauge.Dirty);
}

namespace {

// A grid object: its sheet comes from its table alone.
class Dial final : public TablePropertySheet<Dial>
{
public:
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }
    qint32 Level = 0;

private:
    const PropertyTable<Dial> &Properties() const override
    {
        // Built on the first call and then shared by all Dials, so the hooks must work on the Dial
        // passed in and keep no state of their own. Being static, it also outlives the call, which
        // returning a reference needs.
        static const PropertyTable<Dial> table{
            .Rows = {{.Name = QStringLiteral("Level"),
                      .Type = PropertyType::Number,
                      .Get = [](Dial &d) -> QVariant { return d.Level; },
                      .Set = [](Dial &d, Value v) { d.Level = vb::CLng(v); }}},
            .LoadClearsDirty = true};
        return table;
    }

    bool m_dirty = false;
};

} // namespace

TEST_F(PropertyTableTest, ATableSheetAnswersThePropertySheetProtocol)
{
    Dial dial;
    // The calls go through the base class, so they prove that the table alone answers
    // GetProperties, SetProperties and ApplyProperty.
    PropertySheet &sheet = dial;
    EXPECT_TRUE(ApplyProperty(sheet, QStringLiteral("Level"), 4));
    EXPECT_EQ(dial.Level, 4);
    EXPECT_TRUE(sheet.Dirty());
    // The failed conversion becomes false and a message, and Level stays 4, as the sheet read
    // below shows.
    EXPECT_FALSE(ApplyProperty(sheet, QStringLiteral("Level"), QStringLiteral("high")));
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Type mismatch"});

    PropertyItems items = sheet.GetProperties();
    EXPECT_EQ(items.Item(QStringLiteral("Level"))->Value, 4);
    items.Item(QStringLiteral("Level"))->Value = 9;
    // Level has no Load, so the 9 goes in through Set. The dial was dirty from the first edit, and
    // LoadClearsDirty leaves it clean.
    sheet.SetProperties(items);
    EXPECT_EQ(dial.Level, 9);
    EXPECT_FALSE(sheet.Dirty());
}
