#include "testing/CaseName.h"
#include "testing/LayoutCheck.h"
#include "workflow/dialogs/FiringForm.h"
#include "workflow/dialogs/TokenSelector.h"
#include "workflow/dialogs/frmSelector.h"
#include "workflow/model/Context.h"

#include <gtest/gtest.h>

using namespace plxr;
using korvale::testing::ApplicationFontSize;
using korvale::testing::FontSize;
using korvale::testing::ShownLayoutProblems;

namespace {

// The library's windows as a person meets them at the platform's font and at 12 and 16
// points: no text is cut and no control lies on another.
class DialogWindowLayout : public ::testing::TestWithParam<FontSize>
{
protected:
    ApplicationFontSize font{GetParam().points};
};

TEST_P(DialogWindowLayout, TokenSelector)
{
    TokenSelector window;
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
}

TEST_P(DialogWindowLayout, Selector)
{
    frmSelector window;
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
}

TEST_P(DialogWindowLayout, FiringWindow)
{
    FiringForm window(std::make_shared<Context>());
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Fonts, DialogWindowLayout,
                         ::testing::ValuesIn(korvale::testing::CheckedFontSizes),
                         korvale::testing::CaseName());

} // namespace
