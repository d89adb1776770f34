// The strategy's own windows as a person meets them at each checked font: no text is cut and
// no control lies on another.
#include "strategy/SubPlexaraner.h"
#include "strategy/frmCase.h"
#include "testing/CaseName.h"
#include "testing/LayoutCheck.h"
#include "testing/TestApp.h"
#include "workflow/control/Plexaran.h"

#include <gtest/gtest.h>

namespace korvale::testing {
namespace {

class StrategyWindowLayout : public TestApp, public ::testing::WithParamInterface<FontSize>
{
protected:
    ApplicationFontSize font{GetParam().points};
};

TEST_P(StrategyWindowLayout, CaseViewer)
{
    frmCase viewer;
    EXPECT_EQ(ShownLayoutProblems(viewer), QStringList());
}

TEST_P(StrategyWindowLayout, SubStrategyViewer)
{
    plxr::Plexaran diagram;
    SubPlexaraner viewer(diagram);
    EXPECT_EQ(ShownLayoutProblems(viewer), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Fonts, StrategyWindowLayout, ::testing::ValuesIn(CheckedFontSizes),
                         CaseName());

} // namespace
} // namespace korvale::testing
