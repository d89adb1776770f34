/*
 * Checks the explorer's decisions as plain functions of keys, class names and property values,
 * without starting the main window. The popup's state is worked out from a node's key, the object
 * behind it and the series involved, and the first group runs a table of keys with no objects at
 * all. The remaining tests cover new commands, storing, dragging and how a follow item looks.
 */
#include "workbench/ExplorerModel.h"

#include <gtest/gtest.h>

// The explorer's rules that need no window: the popup's items per node, what storing an
// edited object does, and which nodes may be dragged.

using namespace korvale;

namespace {

// A bare QObject in place of a real follow item. Its values are dynamic properties, which is
// enough because the rules are handed a QObject and find the values by name.
class Item : public QObject
{
public:
    Item(int rating, bool flag)
    {
        setProperty("Rating", rating);
        setProperty("Flag", flag);
    }
};

struct PopupCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and consist of
    // letters, digits or underscores.
    const char *name;
    QString key;
    // The rows below fill these by position, in this order; swapping two would still compile.
    bool run, add, open, del, edit;
};

class PopupRule : public ::testing::TestWithParam<PopupCase>
{
};

TEST_P(PopupRule, EnablesTheItemsOfTheSelectedNode)
{
    const PopupCase &c = GetParam();
    const ExplorerPopupState s = PopupStateFor(c.key, nullptr, nullptr, nullptr);
    EXPECT_EQ(s.Run, c.run);
    EXPECT_EQ(s.Add, c.add);
    EXPECT_EQ(s.Open, c.open);
    EXPECT_EQ(s.Delete, c.del);
    EXPECT_EQ(s.Edit, c.edit);
}

// A folder's key repeats the collection's name on both sides of the dot. The DataSeries key has
// another dot inside its formula, and the node must still be recognised as a series.
INSTANTIATE_TEST_SUITE_P(
    Nodes, PopupRule,
    ::testing::Values(
        PopupCase{"Macro", "Macro.Daily", true, false, false, true, true},
        PopupCase{"FuzzySet", "FuzzySet.Low", false, false, true, true, true},
        PopupCase{"View", "View.Main", false, false, true, true, false},
        PopupCase{"Function", "DSFunction.SMA", false, false, false, false, false},
        PopupCase{"DataSeries", "DataSeries.SMA(?.0,20)", false, false, false, true, false},
        PopupCase{"FolderViews", "Views.Views", false, true, false, false, false},
        PopupCase{"FolderWebLinks", "WebLinks.WebLinks", false, true, false, false, false},
        PopupCase{"FolderDSCollection", "DSCollection.DSCollection", false, false, false, false,
                  false},
        PopupCase{"FolderDSFunctions", "DSFunctions.DSFunctions", false, false, false, false,
                  false},
        PopupCase{"Other", "Symbol.IBM", false, false, true, false, false}),
    [](const ::testing::TestParamInfo<PopupCase> &info) { return std::string(info.param.name); });

TEST(ExplorerPopup, ChecksTheRatingAndFlagOfAFollowItem)
{
    // Rating 2 is the neutral one, so of the three ratings just Neutral is checked; the flag is
    // checked independently of it.
    const Item item(2, true);
    const ExplorerPopupState s = PopupStateFor("FollowItem.IBM", &item, nullptr, nullptr);
    EXPECT_TRUE(s.NeutralChecked);
    EXPECT_TRUE(s.FlagChecked);
    EXPECT_FALSE(s.PositiveChecked);
    EXPECT_FALSE(s.NegativeChecked);
    EXPECT_TRUE(s.Open && s.Delete && s.Positive && s.Neutral && s.Negative && s.Flag);
    EXPECT_FALSE(s.Run || s.Add || s.Edit);
}

TEST(ExplorerPopup, TheChartedPriceSeriesCanNotBeDeleted)
{
    // The last two arguments are the node's series and the charted one. Delete is withheld when
    // they are the same object, so two distinct objects are enough to show both outcomes.
    const QObject charted, overlay;
    EXPECT_FALSE(PopupStateFor("PriceSeries.?", nullptr, &charted, &charted).Delete);
    EXPECT_TRUE(PopupStateFor("PriceSeries.MSFT", nullptr, &overlay, &charted).Delete);
}

TEST(ExplorerRules, NewCommandsByFolder)
{
    EXPECT_EQ(NewCommandForFolder("FollowList"), "mnuStdFileNewSymbol");
    // The lower-case s is part of this command's id; ExplorerTest triggers it with the same
    // spelling.
    EXPECT_EQ(NewCommandForFolder("Macros"), "mnustdFileNewMacro");
    EXPECT_EQ(NewCommandForFolder("DSCollection"), "");
}

TEST(ExplorerRules, StoringAnEditedObjectByClass)
{
    EXPECT_EQ(ApplyActionFor("FollowItem"), ApplyAction::SaveFollowItem);
    // An edited view is not stored at once, and an edited price series marks the view as changed
    // instead of being saved itself.
    EXPECT_EQ(ApplyActionFor("View"), ApplyAction::Nothing);
    EXPECT_EQ(ApplyActionFor("PriceSeries"), ApplyAction::MarkViewDirty);
    EXPECT_EQ(ApplyActionFor("WebLink"), ApplyAction::Save);
    EXPECT_EQ(ApplyActionFor("Report"), ApplyAction::SaveDef);
    EXPECT_EQ(ApplyActionFor("Portfolio"), ApplyAction::RenameNode);
    EXPECT_EQ(ApplyActionFor("User"), ApplyAction::Ask);
}

TEST(ExplorerRules, DraggingDependsOnThePage)
{
    // The last argument is the page in front: 0 is the chart, 1 the strategy page. A series can be
    // dragged on the strategy page and a follow item on the chart, not the other way round.
    EXPECT_FALSE(MayDragNode("DataSeries", "DSCollection", 0));
    EXPECT_TRUE(MayDragNode("DataSeries", "DSCollection", 1));
    EXPECT_TRUE(MayDragNode("FollowItem", "FollowList", 0));
    EXPECT_FALSE(MayDragNode("FollowItem", "FollowList", 1));
}

TEST(ExplorerRules, FollowItemLook)
{
    Item item(1, false);
    item.setProperty("Symbol", "IBM");
    item.setProperty("CurrentSignal", "Buy");
    const FollowItemLook look = LookOfFollowItem(item);
    EXPECT_EQ(look.Text, "Buy - IBM");
    // The number holds the green part in its middle byte: 0xCA is 202, the QColor(0, 202, 0) that
    // ExplorerTest sees on the node for rating 1.
    EXPECT_EQ(look.Color, 0x00CA00);
    EXPECT_EQ(look.ImageKey, "Symbol");
}

} // namespace
