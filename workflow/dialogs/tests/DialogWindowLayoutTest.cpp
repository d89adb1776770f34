#include "testing/CaseName.h"
#include "testing/LayoutCheck.h"
#include "workflow/dialogs/FiringForm.h"
#include "workflow/dialogs/OutputForm.h"
#include "workflow/dialogs/TokenSelector.h"
#include "workflow/dialogs/frmSelector.h"
#include "workflow/dialogs/tests/DialogNet.h"
#include "workflow/model/Context.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace plxr;
using korvale::testing::ApplicationFontSize;
using korvale::testing::FontSize;
using korvale::testing::ShownLayoutProblems;

namespace {

// The library's windows as a person meets them at the platform's font and at 12, 14 and 16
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
    window.SetPrompt(QStringLiteral("Select workcase for consumption."));
    window.OptionList->addItems({QStringLiteral("WorkCase1"), QStringLiteral("WorkCase2")});
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
}

// Completing T of the output net: its places listed, the first one's token shown.
TEST_P(DialogWindowLayout, OutputWindow)
{
    plxr::testing::OutputNet net;
    OutputForm window;
    window.SetWorkflow(net.workflow.get());
    window.SetWorkCase(net.workCase);
    window.SetTransition(net.t.get());
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
    window.reject();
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
