/*
 * Passes literal window entries, a window count and rights masks to the functions under test and
 * compares the whole results, so no main window is started. The permission cases share a helper
 * that turns each switch into text, which makes the order of the switches part of the check.
 */
#include "workbench/WindowList.h"
#include "workbench/UserPermissions.h"

#include "core/User.h"

#include <gtest/gtest.h>

// The Window menu's list and Cascade; the menu items the user's rights switch.

using namespace korvale;

namespace {

TEST(WindowList, VisibleWindowsInLoadOrderWithoutTheStartupWindow)
{
    // Two of the four drop out: frmSplash although it is visible, frmFilter because its flag is
    // false.
    const QList<WindowListEntry> entries = WindowListEntries({
        {"frmSplash", "Welcome", true},
        {"ReruZuvud", "Korvale Didorovo", true},
        {"frmFilter", "Follow List Filter", false},
        {"PortfolioForm", "Portfolio", true},
    });
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].Caption, QStringLiteral("Korvale Didorovo"));
    EXPECT_EQ(entries[0].Tag, QStringLiteral("ReruZuvud"));
    EXPECT_EQ(entries[1].Tag, QStringLiteral("PortfolioForm"));
}

TEST(WindowList, CascadeStepsBy420Twips)
{
    // Both axes advance together, so the third window sits at 2 * 420 = 840.
    EXPECT_EQ(CascadePositions(3), QList<QPointF>({{0, 0}, {420, 420}, {840, 840}}));
}

QStringList switches(bool multiUser, qint32 rights)
{
    QStringList out;
    // A permission counts as held when it shares at least one bit with `rights`.
    for (const PermissionSwitch &s : UserPermissionSwitches(
             multiUser, [rights](qint32 permission) { return (rights & permission) != 0; }))
        out << QStringLiteral("%1.%2=%3")
                   .arg(s.Item, s.Visible ? "Visible" : "Enabled", s.Value ? "1" : "0");
    return out;
}

TEST(UserPermissions, SingleUserOnlyHidesAdminister)
{
    // Even with no rights, nothing gets disabled.
    EXPECT_EQ(switches(false, 0), QStringList({"mnuStdAdminister.Visible=0"}));
}

TEST(UserPermissions, MultiUserFollowsEachRight)
{
    EXPECT_EQ(switches(true, User::AddSymbol | User::EditPriceData),
              QStringList({"mnuStdFileNewSymbol.Enabled=1", "mnuStdAdminister.Visible=0",
                           "mnuStdFileImport.Enabled=1", "mnuStdEditTickData.Enabled=1",
                           "mnuCrosshairTickData.Enabled=1", "mnuStdToolsUtilities.Enabled=1"}));
    // Administer doesn't imply the other rights: the five Enabled items go off.
    EXPECT_EQ(switches(true, User::Administer),
              QStringList({"mnuStdFileNewSymbol.Enabled=0", "mnuStdAdminister.Visible=1",
                           "mnuStdFileImport.Enabled=0", "mnuStdEditTickData.Enabled=0",
                           "mnuCrosshairTickData.Enabled=0", "mnuStdToolsUtilities.Enabled=0"}));
}

} // namespace
