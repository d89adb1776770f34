#include "workbench/tests/MainWindowFixture.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/PropertyGrid.h"
#include "core/SavedProperties.h"
#include "core/ctlHScroll.h"
#include "market/View.h"
#include "market/Views.h"
#include "workbench/MainClientArea.h"
#include "workbench/ObjectHost.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

using namespace korvale;
using namespace korvale::testing;

namespace {

PropertyItems itemsOf(const QList<std::pair<QString, QVariant>> &values)
{
    PropertyItems items;
    for (const auto &[name, value] : values)
        AddPropertyItem(items, name, PropertyType::Text, value);
    return items;
}

} // namespace

using WindowSettingsSheet = MainWindowTest;

TEST_F(WindowSettingsSheet, GivesTheNineteenItemsInOrderWithTheirTypeCodes)
{
    ASSERT_TRUE(Start());
    const PropertyItems items = Main->Settings().GetProperties();
    QStringList names;
    QList<int> types;
    for (const auto &entry : items) {
        names << entry.value->Name;
        types << entry.value->DataType;
        EXPECT_EQ(entry.key, entry.value->Name);
        EXPECT_TRUE(entry.value->Caption.isEmpty());
    }
    EXPECT_EQ(names,
              QStringList({"DisplayPeriods", "PLXRBackcolor", "LineColor", "LineWeight", "ViewGrid",
                           "Outlines", "Portfolio", "PriceScale", "BarInterval", "RepPrice",
                           "SettingsPrompt", "StudyPeriods", "Symbol", "TrendlineOffset",
                           "UseIntraday", "View", "ViewNotes", "ViewTrades", "ToolbarMacro"}));
    EXPECT_EQ(types, QList<int>({1, 17, 17, 1, 7, 7, 0, 1, 5, 1, 7, 1, 0, 1, 7, 0, 7, 7, 0}));
    EXPECT_EQ(items.Item("Portfolio")->Value, QString());
    EXPECT_TRUE(items.Item("Portfolio")->Marked);
    EXPECT_TRUE(items.Item("PLXRBackcolor")->Marked2);
    EXPECT_EQ(items.Item("Portfolio")->Description, "Current prtfolio in use.");
    EXPECT_EQ(items.Item("ToolbarMacro")->Options.Count(), 0);
    const PropertyItem &rep = *items.Item("RepPrice");
    ASSERT_EQ(rep.Options.Count(), 6);
    EXPECT_EQ(rep.Options.Item("Middle")->Value, 5);
    EXPECT_EQ(items.Item("ViewGrid")->Options.Item("No")->Value, false);
}

TEST_F(WindowSettingsSheet, StoredItemsAreAppliedWithoutSwitching)
{
    ASSERT_TRUE(Start());
    Main->Settings().SetDirty(true);
    Main->Settings().SetProperties(itemsOf({{"DisplayPeriods", 0},
                                            {"Symbol", "XYZ"},
                                            {"StudyPeriods", "oops"},
                                            {"UseIntraday", true},
                                            {"LineWeight", 3}}));
    EXPECT_EQ(Main->chart().State.DisplayPeriods, 100) << "a stored 0 reads as 100";
    EXPECT_EQ(Main->Symbol(), "XYZ");
    EXPECT_EQ(Main->chart().State.StudyPeriods, 250) << "a failing item is passed over";
    EXPECT_TRUE(Main->UseIntraday());
    EXPECT_EQ(Main->LineWeight(), 3);
    EXPECT_FALSE(Main->Settings().Dirty());
    EXPECT_TRUE(Dialogs.Messages().isEmpty());

    Main->Settings().SetProperties(itemsOf({{"DisplayPeriods", 250}}));
    EXPECT_EQ(Main->Controls().HScroll->LargeChange(), 249);
    Main->Settings().SetProperties(itemsOf({{"DisplayPeriods", 1}}));
    EXPECT_EQ(Main->chart().State.DisplayPeriods, 1);
    EXPECT_EQ(Main->Controls().HScroll->LargeChange(), 249);
}

TEST_F(WindowSettingsSheet, AnEditAppliesItsEffectAndReportsAValueThatDoesNotConvert)
{
    Follow("AAA", 60);
    Follow("BBB", 80);
    ASSERT_TRUE(Start());
    Main->Settings().SetProperty("Symbol", "BBB");
    EXPECT_EQ(Main->Symbol(), "BBB");
    EXPECT_EQ(Current().PriceSeries()->Symbol(), "BBB");

    Main->Settings().SetDirty(false);
    Main->Settings().SetProperty("LineWeight", "thick");
    EXPECT_EQ(Dialogs.Messages(), QStringList({"Type mismatch"}));
    EXPECT_TRUE(Main->Settings().Dirty());

    Main->Settings().SetProperty("NoSuchName", 1);
    EXPECT_EQ(Dialogs.Messages().size(), 1);

    Main->Settings().SetProperty("ToolbarMacro", "Daily");
    EXPECT_EQ(Main->ToolbarMacro(), "Daily");
    EXPECT_EQ(Main->Commands().Action("Macro")->toolTip(), "Daily");
}

// An edit in the property grid of the window's settings has its follow-up: a new bar interval
// loads the symbol's bars anew (60 weekdays from Tuesday 2 January 2024 make 13 weeks, Sunday
// to Saturday).
TEST_F(WindowSettingsSheet, ABarIntervalChosenInThePropertyGridLoadsTheBarsOfThatInterval)
{
    // The bars of the data, past the padding and the excluded periods before it, as "first
    // period start - last period end: count".
    const auto loaded = [this] {
        const PriceSeries &series = *Current().PriceSeries();
        QList<const Price *> bars;
        for (int i = 1; i <= series.Count().toInt(); ++i)
            if (const Price *bar = series.Item(i);
                bar && !bar->Symbol.isEmpty() && !bar->Excluded())
                bars << bar;
        return bars.isEmpty() ? QString()
                              : QStringLiteral("%1 - %2: %3")
                                    .arg(bars.front()->PeriodDate.toString(Qt::ISODate),
                                         bars.back()->PeriodEndDate.toString(Qt::ISODate))
                                    .arg(bars.size());
    };
    Follow("AAA", 60);
    ASSERT_TRUE(Start());
    ASSERT_EQ(loaded(), "2024-01-02 - 2024-03-25: 60");
    Main->Objects().MakeWindowCurrent();
    const PropertySheetPtr subject = Main->Controls().ctlProperties->Subject();
    ASSERT_EQ(subject.get(), &Main->Settings());

    subject->SetProperty("BarInterval", 1);
    Main->Objects().ctlProperties_PropertyChanged("BarInterval", 0);

    EXPECT_EQ(loaded(), "2023-12-31 - 2024-03-30: 13");
}

TEST_F(WindowSettingsSheet, TheViewItemSwitchesToTheNamedView)
{
    Follow("AAA", 60);
    ASSERT_TRUE(Start());
    const auto other = Globals.Views->CreateNew("Other");
    ASSERT_TRUE(other->Save());
    Main->Settings().SetProperty("View", "Other");
    EXPECT_EQ(Current().View(), other);
    EXPECT_EQ(Main->Settings().GetProperties().Item("View")->Value, "Other");
    EXPECT_EQ(other->CurrentSymbol(), "AAA") << "the symbol was applied to the new view";
}

TEST_F(WindowSettingsSheet, TheSettingsAreStoredAtUnloadAndAppliedAtTheNextStart)
{
    Follow("AAA", 60);
    ASSERT_TRUE(Start());
    Main->Settings().SetProperty("LineWeight", 4);
    Main->Settings().SetProperty("ViewGrid", false);
    Close();

    ASSERT_TRUE(Start());
    EXPECT_EQ(Main->LineWeight(), 4);
    EXPECT_FALSE(Main->chart().State.ViewGrid);
    const auto stored = LoadSavedProperties("ReruZuvud", "ReruZuvud");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->Count(), 19);
    EXPECT_EQ(stored->Item("LineWeight")->Value.toInt(), 4);
    EXPECT_EQ(stored->Item("PLXRBackcolor")->DataType, PropertyType::Color);
    EXPECT_EQ(Main->Symbol(), "AAA");
}

TEST_F(WindowSettingsSheet, ViewSettingsSavesTheViewAndOpensTheSettingsDialog)
{
    ASSERT_TRUE(Start());
    Current().View()->SetDirty(true);
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            shown = dialog->objectName();
            dialog->reject();
        }
    });
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdViewSettings"));
    EXPECT_EQ(shown, "frmSettings");
    EXPECT_FALSE(Current().View()->Dirty());
    EXPECT_FALSE(Main.isNull()) << "no restart asked for";
}
