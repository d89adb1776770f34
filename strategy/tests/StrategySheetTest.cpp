#include "strategy/tests/StrategyFixture.h"

#include <functional>

using namespace korvale;

namespace {

// "Name|type|value|description|prompt=value,..." of each item, in sheet order.
QStringList Items(const PropertyItems &sheet)
{
    QStringList items;
    for (const auto &entry : sheet) {
        const PropertyItem &item = *entry.value;
        EXPECT_EQ(entry.key, item.Name);
        EXPECT_FALSE(item.ReadOnly) << item.Name.toStdString();
        QStringList options;
        for (const auto &option : item.Options) {
            EXPECT_EQ(option.key, option.value->Prompt);
            options << option.value->Prompt + '=' + option.value->Value.toString();
        }
        items << QStringList{item.Name, QString::number(item.DataType), item.Value.toString(),
                             item.Description, options.join(',')}
                     .join('|');
    }
    return items;
}

} // namespace

class StrategySheet : public korvale::testing::StrategyTest
{
protected:
    std::shared_ptr<Strategy> Trend = AllStrategies().CreateNew("Trend");
};

TEST_F(StrategySheet, TenItemsFromNameToTag)
{
    Trend->SetDescription("Long");
    Trend->MinDuration = 2;
    Trend->SetStopLimit(1.5f);
    Trend->SetStopStrategy(2);
    Trend->Tag = "t";
    EXPECT_EQ(
        Items(Trend->GetProperties()),
        QStringList({
            "Name|0|Trend|User provided unique name.|",
            "Description|3|Long|Description.|",
            "MinDuration|5|2|Consecutive periods a signal must last before a position is taken.|",
            "IgnoreFirst|7|true|Determines whether the first signal will invoke a trade during "
            "back testing.|Yes=true,No=false",
            "StopLimit|1|1.5|Value used to set stop - either percent of price or multiple of "
            "ATR.|",
            "StopReversal|7|false|Reverse stopped position rather than wait for next signal.|"
            "Yes=true,No=false",
            "StopStrategy|5|2|Determines the type of stop loss strategy used in "
            "backtesting.|None=0,Fixed=1,Trailing=2,TrailingATR=3",
            "TradeExecution|5|0|Sets date and price of transactions when in "
            "backtesting.|CurrentClose=0,NextOpen=1",
            "UseCovers|7|false|Cover positions when buy/sell signal returns to neutral?|"
            "Yes=true,No=false",
            "Tag|0|t||",
        }));
}

TEST_F(StrategySheet, EditsLandInTheFieldsAndMarkTheStrategyChanged)
{
    struct Case
    {
        const char *name;
        QVariant value;
        std::function<QVariant(const Strategy &)> field;
    };
    const Case cases[] = {
        {"Description", "d", [](const Strategy &s) -> QVariant { return s.Description(); }},
        {"MinDuration", "3", [](const Strategy &s) -> QVariant { return s.MinDuration; }},
        {"IgnoreFirst", false, [](const Strategy &s) -> QVariant { return s.IgnoreFirst; }},
        {"StopLimit", "2.5", [](const Strategy &s) -> QVariant { return s.StopLimit(); }},
        {"StopReversal", true, [](const Strategy &s) -> QVariant { return s.StopReversal; }},
        {"StopStrategy", 2, [](const Strategy &s) -> QVariant { return s.StopStrategy(); }},
        {"TradeExecution", 7, [](const Strategy &s) -> QVariant { return s.TradeExecution(); }},
        {"UseCovers", true, [](const Strategy &s) -> QVariant { return s.UseCovers; }},
        {"Tag", "x", [](const Strategy &s) -> QVariant { return s.Tag; }},
        {"Name", "Momentum", [](const Strategy &s) -> QVariant { return s.Name(); }},
    };
    for (const Case &c : cases) {
        Trend->SetDirty(false);
        Trend->Cast = true;
        Trend->SetProperty(QString::fromLatin1(c.name), c.value);
        EXPECT_EQ(c.field(*Trend).toString(), c.value.toString()) << c.name;
        EXPECT_TRUE(Trend->Dirty()) << c.name;
        EXPECT_FALSE(Trend->Cast) << c.name;
    }
    EXPECT_EQ(AllStrategies().Item("Momentum"), Trend);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(StrategySheet, RefusedValuesKeepTheField)
{
    AllStrategies().CreateNew("Swing");
    Trend->MinDuration = 4;

    // A value that does not convert changes nothing, not even Dirty.
    const char *unconvertible[][2] = {
        {"MinDuration", "abc"}, {"MinDuration", "40000"}, {"StopStrategy", "x"}};
    for (const auto &[name, value] : unconvertible) {
        Dialogs.Prompts.clear();
        Trend->SetProperty(QString::fromLatin1(name), QString::fromLatin1(value));
        EXPECT_EQ(Dialogs.Prompts.size(), 1) << name << value;
        EXPECT_FALSE(Trend->Dirty()) << name << value;
    }
    EXPECT_EQ(Trend->MinDuration, 4);
    EXPECT_EQ(Trend->StopStrategy(), 0);

    // A name in use is refused by the name's own rule, and the strategy counts as changed;
    // so does a name the sheet does not have.
    Dialogs.Prompts.clear();
    Trend->SetProperty("Name", "Swing");
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Name is already in use."});
    EXPECT_EQ(Trend->Name(), QStringLiteral("Trend"));
    EXPECT_TRUE(Trend->Dirty());
    Trend->SetDirty(false);
    Trend->SetProperty("Colour", 3);
    EXPECT_TRUE(Trend->Dirty());
}

TEST_F(StrategySheet, SheetHandedBackLeavesTheStrategyUnchanged)
{
    korvale::testing::Net net(Library);
    net.Start();
    Trend->SetWorkflow(net.Workflow);
    PropertyItems sheet = Trend->GetProperties();
    sheet.Item("StopStrategy")->Value = 1;
    net.Workflow->SetDirty(true);

    Trend->SetProperties(sheet);
    EXPECT_EQ(Trend->StopStrategy(), 1);
    EXPECT_EQ(Trend->Name(), QStringLiteral("Trend"));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    EXPECT_FALSE(Trend->Dirty());
    EXPECT_FALSE(net.Workflow->Dirty());
}
