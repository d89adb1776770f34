/*
 * Each test builds its own main window, switches tabs by index and reads the diagram's state
 * straight from the window's controls, without creating a strategy.
 */
#include "testing/TestHome.h"
#include "workbench/MainClientArea.h"
#include "workbench/tests/MainWindowFixture.h"
#include "workflow/control/Plexaran.h"

#include <QTabBar>

using namespace korvale;

class StrategyPage : public korvale::testing::TestHome
{
};

TEST_F(StrategyPage, TheStrategyTabShowsAnEmptyDiagramAndChartsTakesItAway)
{
    ReruZuvud main;
    main.resize(800, 600);
    // Qt reports a child of a hidden window as not visible, so the check after the switch to tab 1
    // needs this.
    main.show();
    QTabBar *tabs = main.Controls().TabStrip;
    plxr::Plexaran *diagram = main.Controls().Plexaran;
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(diagram->isVisible());

    // No events are processed before the checks, so the switch must take effect within this call.
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(diagram->isVisible());
    EXPECT_EQ(diagram->Workflow(), nullptr);
    EXPECT_EQ(diagram->BackColor(), 0xFFFFFF);
    EXPECT_GT(diagram->width(), 500);

    tabs->setCurrentIndex(0);
    EXPECT_FALSE(diagram->isVisible());
}

// A strategy is drawn with the diagram's own popups; its nodes take no drops and the Test
// command is hidden.
TEST_F(StrategyPage, TheDiagramOpensItsOwnPopupsTakesNoDropsAndHidesTest)
{
    ReruZuvud main;
    // The window stays hidden here, so only settings are checked, not visibility.
    main.Controls().TabStrip->setCurrentIndex(1);
    const plxr::Plexaran *diagram = main.Controls().Plexaran;
    EXPECT_TRUE(diagram->EnablePopups());
    EXPECT_TRUE(diagram->RestrictTesting());
    EXPECT_FALSE(diagram->ContentsEnabled());
}
