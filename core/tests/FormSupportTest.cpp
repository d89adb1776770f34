/*
 * Checks how a window is centred on its owner and then shifted to stay on the screen. Each table
 * row becomes its own test, named by the row, comparing position and size together, so a window
 * that was shrunk to fit would fail.
 */
#include "core/FormSupport.h"
#include "testing/CaseName.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

struct CentringCase
{
    const char *name;
    QRect owner;
    QSize size;
    QPoint topLeft;
};

void PrintTo(const CentringCase &c, std::ostream *out)
{
    *out << c.name;
}

const QRect Screen(0, 0, 1600, 1000);

// Second row: centring gives y = 600 + (400 - 500) / 2 = 550, but the bottom would reach 1050, so
// y becomes 1000 - 500 = 500.
const CentringCase CentringCases[] = {
    {"InTheMiddleOfTheOwner", QRect(100, 100, 800, 600), QSize(400, 250), QPoint(300, 275)},
    {"KeptAboveTheScreensBottom", QRect(800, 600, 800, 400), QSize(400, 500), QPoint(1000, 500)},
    {"KeptLeftOfTheScreensRight", QRect(1400, 100, 400, 300), QSize(400, 200), QPoint(1200, 150)},
    {"KeptRightOfTheScreensLeft", QRect(-300, -100, 400, 300), QSize(400, 200), QPoint(0, 0)},
    {"LargerThanTheScreenStartsAtItsCorner", QRect(0, 0, 1600, 1000), QSize(1700, 1100),
     QPoint(0, 0)},
};

class CentredOnOwnerTest : public ::testing::TestWithParam<CentringCase>
{
};

} // namespace

TEST_P(CentredOnOwnerTest, LiesOnTheOwnersCentreAndOnTheScreen)
{
    const CentringCase &c = GetParam();
    EXPECT_EQ(CentredOnOwner(c.owner, c.size, Screen), QRect(c.topLeft, c.size));
}

INSTANTIATE_TEST_SUITE_P(Windows, CentredOnOwnerTest, ::testing::ValuesIn(CentringCases),
                         korvale::testing::CaseName());
