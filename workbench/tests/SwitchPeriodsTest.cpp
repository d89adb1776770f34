#include "workbench/SwitchPeriods.h"

#include <gtest/gtest.h>

using namespace korvale;

TEST(ScrollRange, StartsAtTheFirstOfTheMostRecentPeriodsAndNeverBelowOne)
{
    EXPECT_EQ(ScrollMax(500, 250), 251);
    EXPECT_EQ(ScrollMax(250, 250), 1);
    EXPECT_EQ(ScrollMax(100, 250), 1);
    EXPECT_EQ(ScrollMax(0, 250), 1);
}

TEST(DisplayFit, AShortSymbolShowsItsBarsAndTheNextLongOneTheChosenCount)
{
    DisplayFit fit;
    EXPECT_EQ(fit.Fit(250, 100), 100);
    EXPECT_EQ(fit.Chosen(100), 250);
    EXPECT_EQ(fit.Fit(100, 500), 250);
    EXPECT_EQ(fit.Fit(250, 40), 40);
    EXPECT_EQ(fit.Fit(40, 60), 60) << "still short of the chosen 250";
    EXPECT_EQ(fit.Fit(60, 300), 250);
}

TEST(DisplayFit, ACountChangedInBetweenIsTheNewChoice)
{
    DisplayFit fit;
    EXPECT_EQ(fit.Fit(250, 100), 100);
    EXPECT_EQ(fit.Chosen(80), 80) << "zoomed in on the short symbol";
    EXPECT_EQ(fit.Fit(80, 500), 80);
}

TEST(DisplayFit, NoBarsLeavesTheCount)
{
    DisplayFit fit;
    EXPECT_EQ(fit.Fit(250, 0), 250);
    EXPECT_EQ(fit.Fit(250, 250), 250);
}
