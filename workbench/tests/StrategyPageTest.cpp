#include "testing/TestHome.h"
#include "workbench/MainClientArea.h"
#include "workbench/ReruZuvud.h"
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
    QTabBar *tabs = main.Controls().TabStrip;
    plxr::Plexaran *diagram = main.Controls().Plexaran;
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(diagram->isVisible());

    tabs->setCurrentIndex(1);
    EXPECT_TRUE(diagram->isVisible());
    EXPECT_EQ(diagram->Workflow(), nullptr);
    EXPECT_EQ(diagram->BackColor(), 0xFFFFFF);
    EXPECT_GT(diagram->width(), 500);

    tabs->setCurrentIndex(0);
    EXPECT_FALSE(diagram->isVisible());
}
