/*
 * Checks the per-field arrays that PriceBars derives from its bars. Columns() builds them on the
 * first read and hands out the same ones until an edit, so the tests read, edit and read again to
 * catch columns left over from before the edit. Copies are held to the same rule, each following
 * its own edits.
 */
#include "market/PriceBars.h"
#include "market/tests/MarketFixture.h"

using namespace korvale;
using korvale::testing::D;

namespace {

// The other prices are offsets from the close, so a mixed-up column shows: a close of 10 gives
// open 9, high 11 and low 8.
Price barOn(const char *day, float close, double volume, bool excluded = false)
{
    Price bar;
    bar.PeriodDate = bar.PeriodEndDate = D(day);
    bar.OpenPrice = close - 1;
    bar.HighPrice = close + 1;
    bar.LowPrice = close - 2;
    bar.ClosePrice = close;
    bar.Volume = volume;
    bar.SetExcluded(excluded);
    return bar;
}

std::vector<float> closes(const PriceBars &bars)
{
    return bars.Columns().close;
}

} // namespace

TEST(PriceColumns, HoldEachValueOfTheBarsInOrder)
{
    const PriceBars bars({barOn("2024-03-01", 10, 100), barOn("2024-03-04", 12, 200, true)});
    const PriceColumns &c = bars.Columns();
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.open, (std::vector<float>{9, 11}));
    EXPECT_EQ(c.high, (std::vector<float>{11, 13}));
    EXPECT_EQ(c.low, (std::vector<float>{8, 10}));
    EXPECT_EQ(c.close, (std::vector<float>{10, 12}));
    EXPECT_EQ(c.volume, (std::vector<double>{100, 200}));
    EXPECT_EQ(c.excluded, (std::vector<std::uint8_t>{0, 1}));
    // Built once: a second read hands out the same columns.
    EXPECT_EQ(&bars.Columns(), &c);
}

// Every way of changing the bars is followed by the columns read after it.
TEST(PriceColumns, FollowEveryEdit)
{
    PriceBars bars({barOn("2024-03-04", 10, 100)});
    // Reading before the first edit matters: it builds the columns that the edit must then make
    // obsolete.
    EXPECT_EQ(closes(bars), (std::vector<float>{10}));
    bars.Add(barOn("2024-03-05", 11, 100));
    EXPECT_EQ(closes(bars), (std::vector<float>{10, 11}));
    bars.Prepend({barOn("2024-03-01", 9, 100)});
    EXPECT_EQ(closes(bars), (std::vector<float>{9, 10, 11}));
    // Positions count from 1, so this changes the 10 in {9, 10, 11}. The write goes through the
    // returned reference, after Item has already returned.
    bars.Item(2).ClosePrice = 20;
    EXPECT_EQ(closes(bars), (std::vector<float>{9, 20, 11}));
    bars.Item(3).SetExcluded(true);
    EXPECT_EQ(bars.Columns().excluded, (std::vector<std::uint8_t>{0, 0, 1}));
    bars.Remove(1);
    EXPECT_EQ(closes(bars), (std::vector<float>{20, 11}));
    bars.Remove(D("2024-03-05"));
    EXPECT_EQ(closes(bars), (std::vector<float>{20}));
}

// A copy shares the columns until either is edited.
TEST(PriceColumns, ACopyKeepsItsOwnAfterAnEdit)
{
    PriceBars bars({barOn("2024-03-04", 10, 100)});
    // Builds the columns first, so that the copy is taken from bars that already have them.
    bars.Columns();
    PriceBars copy = bars;
    copy.Item(1).ClosePrice = 30;
    EXPECT_EQ(closes(copy), (std::vector<float>{30}));
    EXPECT_EQ(closes(bars), (std::vector<float>{10}));
}
