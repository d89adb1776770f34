#include "core/CommandActions.h"

#include <QAction>
#include <gtest/gtest.h>

// Menu items and toolbar buttons by name: nothing is offered without a command.

using namespace korvale;

namespace {

class CommandActionsTest : public ::testing::Test
{
protected:
    CommandActionsTest()
    {
        actions.Add("mnuStdHelpAbout", new QAction("About", &actions), true);
        actions.Add("mnuStdHelp", new QAction("Help", &actions), false);
        auto *notes = new QAction("Notes", &actions);
        notes->setCheckable(true);
        actions.Add("mnuStdViewNotes", notes, true);
    }
    CommandActions actions;
};

TEST_F(CommandActionsTest, AnItemIsEnabledOnlyWithACommandAndItsOwnEnabled)
{
    QAction *about = actions.Action("mnuStdHelpAbout");
    EXPECT_FALSE(about->isEnabled());
    EXPECT_TRUE(actions.Enabled("mnuStdHelpAbout")) << "its own switch is on";
    EXPECT_TRUE(actions.Action("mnuStdHelp")->isEnabled()) << "a menu needs no command";
    EXPECT_FALSE(actions.Trigger("mnuStdHelpAbout"));

    int runs = 0;
    actions.SetCommand("mnuStdHelpAbout", [&runs] { ++runs; });
    EXPECT_TRUE(about->isEnabled());
    actions.SetEnabled("mnuStdHelpAbout", false);
    EXPECT_FALSE(about->isEnabled());
    EXPECT_FALSE(actions.Trigger("mnuStdHelpAbout"));
    actions.SetEnabled("mnuStdHelpAbout", true);
    EXPECT_TRUE(actions.Trigger("mnuStdHelpAbout"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(about->objectName(), QStringLiteral("mnuStdHelpAbout"));
}

// A key that stands for an item runs its command also while the item's menu, when it last
// opened, disabled the item; an item without a command still runs nothing.
TEST_F(CommandActionsTest, RunIgnoresTheEnabledTheMenuSetButNeedsACommand)
{
    EXPECT_FALSE(actions.Run("mnuStdHelpAbout"));
    int runs = 0;
    actions.SetCommand("mnuStdHelpAbout", [&runs] { ++runs; });
    actions.SetEnabled("mnuStdHelpAbout", false);
    EXPECT_TRUE(actions.Run("mnuStdHelpAbout"));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(actions.Run("mnuNothing"));
}

TEST_F(CommandActionsTest, ACheckMarkChangesOnlyWhenTheCommandSetsIt)
{
    QList<bool> seen;
    actions.SetCommand("mnuStdViewNotes", [this, &seen] {
        seen << actions.Checked("mnuStdViewNotes");
        actions.SetChecked("mnuStdViewNotes", !actions.Checked("mnuStdViewNotes"));
    });
    actions.Trigger("mnuStdViewNotes");
    actions.Trigger("mnuStdViewNotes");
    EXPECT_EQ(seen, QList<bool>({false, true}));
    EXPECT_FALSE(actions.Checked("mnuStdViewNotes"));

    actions.SetCommand("mnuStdViewNotes", [] {});
    actions.Trigger("mnuStdViewNotes");
    EXPECT_FALSE(actions.Checked("mnuStdViewNotes"));
}

TEST_F(CommandActionsTest, AnUnknownNameIsAFailedCheckNotACrash)
{
    EXPECT_EQ(actions.Action("mnuNothing"), nullptr);
    actions.SetEnabled("mnuNothing", true);
    EXPECT_FALSE(actions.Trigger("mnuNothing"));
}

} // namespace
