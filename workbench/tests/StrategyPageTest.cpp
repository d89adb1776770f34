#include "testing/TestHome.h"
#include "workbench/ReruZuvud.h"
#include "workflow/control/DiagramCanvas.h"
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
    main.show();
    ASSERT_EQ(main.TabStrip->count(), 2);
    EXPECT_EQ(main.TabStrip->tabText(0), "Charts");
    EXPECT_EQ(main.TabStrip->tabToolTip(0), "View Technical Charts");
    EXPECT_EQ(main.TabStrip->tabText(1), "Strategy");
    EXPECT_EQ(main.TabStrip->tabToolTip(1), "View Stratgey");
    EXPECT_EQ(main.TabStrip->currentIndex(), 0);
    EXPECT_FALSE(main.DiagramControl->isVisible());

    main.TabStrip->setCurrentIndex(1);
    EXPECT_TRUE(main.DiagramControl->isVisible());
    EXPECT_EQ(main.DiagramControl->Workflow(), nullptr);
    EXPECT_EQ(main.DiagramControl->ChartArea()->BackColor(), 0xFFFFFF);
    EXPECT_GT(main.DiagramControl->width(), 700);

    main.TabStrip->setCurrentIndex(0);
    EXPECT_FALSE(main.DiagramControl->isVisible());
}
