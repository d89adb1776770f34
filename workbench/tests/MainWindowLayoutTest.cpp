#include "workbench/tests/MainWindowFixture.h"

#include "core/Globals.h"
#include "core/PropertyGrid.h"
#include "market/DataSeries.h"
#include "testing/CaseName.h"
#include "testing/LayoutCheck.h"
#include "workbench/MainClientArea.h"
#include "workbench/ObjectHost.h"

#include <QRegularExpression>
#include <QTableWidget>

using namespace korvale;
using korvale::testing::ApplicationFontSize;
using korvale::testing::FontSize;
using korvale::testing::ShownLayoutProblems;

namespace {

// What the window's design puts there on purpose: the dividers lie over the chart page in the
// gaps between its panes, the explorer's splitter runs on under the window's right edge (it is
// as wide as the tree and the grid with the theme's allowance), and the status bar's panels,
// whose widths add up to more than a narrow window's width, run on under its right edge.
QStringList unintended(const QStringList &problems)
{
    static const QRegularExpression intended(
        QStringLiteral("^korvale::ChartWidget ChartPage overlaps korvale::SplitterBar HDivider$|"
                       "^korvale::SplitterBar HRDivider .* is cut off by korvale::MainClientArea|"
                       "^QLabel .* is cut off by korvale::MainStatusBar"));
    QStringList left;
    for (const QString &problem : problems)
        if (!intended.match(problem).hasMatch())
            left << problem;
    return left;
}

} // namespace

// The main window as a person meets it at the platform's font and at 12, 14 and 16 points:
// whole on the screen, no text cut, the property pane's names whole beside their values.
class MainWindowLayout : public korvale::testing::MainWindowTest,
                         public ::testing::WithParamInterface<FontSize>
{
protected:
    ApplicationFontSize font{GetParam().points};
};

TEST_P(MainWindowLayout, WithAnIndicatorInThePropertyPane)
{
    Follow("IBM", 60);
    ASSERT_TRUE(Start());
    const auto rsi = InsertRsi();
    ASSERT_NE(rsi, nullptr);
    Main->Objects().MakeCurrent(rsi.get());
    Settle();
    const PropertyGrid &grid = *Main->Controls().ctlProperties;
    ASSERT_GT(grid.Table->rowCount(), 0);
    EXPECT_EQ(unintended(ShownLayoutProblems(*Main)), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Fonts, MainWindowLayout,
                         ::testing::ValuesIn(korvale::testing::CheckedFontSizes),
                         korvale::testing::CaseName());
