#include "workbench/StartupForms.h"

#include "platform/Error.h"

#include <gtest/gtest.h>

// Reopening the windows of the last workspace by name.

using namespace korvale;

namespace {

struct SplitCase
{
    const char *Name;
    const char *Text;
    QStringList Expected;
};

class SplitOpenFormsCases : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitOpenFormsCases, NamesEndAtTheirCommas)
{
    EXPECT_EQ(SplitOpenForms(QString::fromLatin1(GetParam().Text)), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(StartupForms, SplitOpenFormsCases,
                         ::testing::Values(SplitCase{"Empty", "", {}},
                                           SplitCase{"AsWritten",
                                                     "ReruZuvud,NewsFeed,YahooReport,",
                                                     {"ReruZuvud", "NewsFeed", "YahooReport"}},
                                           SplitCase{"LastWithoutComma",
                                                     "NewsFeed,frmReport",
                                                     {"NewsFeed", "frmReport"}},
                                           SplitCase{"EmptyName", "A,,B,", {"A", "", "B"}}),
                         [](const ::testing::TestParamInfo<SplitCase> &info) {
                             return info.param.Name;
                         });

TEST(StartupForms, OpensTheRegisteredWindowsInListOrderAndPassesOverTheRest)
{
    StartupForms forms;
    QStringList opened;
    forms.Register("NewsFeed", [&] { opened << "NewsFeed"; });
    forms.Register("YahooReport", [&] { opened << "YahooReport"; });
    forms.Register("frmReport", [] { throw Error(ErrorNumber::ObjectRequired); });
    forms.Open("ReruZuvud,YahooReport,frmReport,IntradayChart,NewsFeed");
    EXPECT_EQ(opened, QStringList({"YahooReport", "NewsFeed"}));
}

} // namespace
