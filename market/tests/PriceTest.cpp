/*
 * Checks a single price bar without loading a series: the flag bits packed into Attributes, the
 * text key, and the one value that stands for open, high, low and close. The flag and key tests
 * need no fixture. The NominalPrice tests have one because the code is taken from Fake.Rep when
 * none is passed.
 */
#include "market/Price.h"
#include "market/tests/MarketFixture.h"

using namespace korvale;
using korvale::testing::D;

// Missing is 8 and excluded is 1, so 9 means both. Adding the bit instead of or-ing it would give
// 10 on the second call.
TEST(PriceBar, SettingAFlagTwiceLeavesItSetOnceAndClearingKeepsTheOtherBits)
{
    Price bar;
    bar.Attributes = PriceFlag::Missing;
    bar.SetExcluded(true);
    EXPECT_EQ(bar.Attributes, 9);
    bar.SetExcluded(true);
    EXPECT_EQ(bar.Attributes, 9);
    bar.SetExcluded(false);
    EXPECT_EQ(bar.Attributes, 8);
}

TEST(PriceBar, FlagsReadTheirBitsOfTheStoredWord)
{
    struct Case
    {
        qint32 attributes;
        bool excluded, hidden, flagged, missing, intraday;
    };
    const Case cases[] = {
        {3, true, true, false, false, false},
        {4 | 16, false, false, true, false, true},
        {8 | 64, false, false, false, true, false},
        {0, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        Price bar;
        bar.Attributes = c.attributes;
        EXPECT_EQ(bar.Excluded(), c.excluded) << c.attributes;
        EXPECT_EQ(bar.Hidden(), c.hidden) << c.attributes;
        EXPECT_EQ(bar.Flagged(), c.flagged) << c.attributes;
        EXPECT_EQ(bar.Missing(), c.missing) << c.attributes;
        EXPECT_EQ(bar.Intraday(), c.intraday) << c.attributes;
    }
    Price bar;
    bar.Attributes = 64; // a bit no flag names is kept
    bar.SetHidden(true);
    bar.SetFlagged(true);
    bar.SetMissing(true);
    bar.SetIntraday(true);
    EXPECT_EQ(bar.Attributes, 64 | 2 | 4 | 8 | 16);
    bar.SetIntraday(false);
    EXPECT_EQ(bar.Attributes, 64 | 2 | 4 | 8);
}

// Month and day have no leading zero. The end date takes no part, so bars with the same start
// share a key.
TEST(PriceBar, TheKeyIsThePeriodDateAsTheProgramWritesIt)
{
    Price a, b;
    a.PeriodDate = b.PeriodDate = D("2024-03-05");
    b.PeriodEndDate = D("2024-03-09");
    EXPECT_EQ(a.Key(), QStringLiteral("3/5/2024"));
    EXPECT_EQ(a.Key(), b.Key());
}

class NominalPrice : public korvale::testing::MarketTest
{
protected:
    static Price bar(float open, float high, float low, float close)
    {
        Price p;
        p.OpenPrice = open;
        p.HighPrice = high;
        p.LowPrice = low;
        p.ClosePrice = close;
        return p;
    }
};

TEST_F(NominalPrice, FollowsTheChartsRepresentativePriceCode)
{
    // The helper needs its class name here, because the new variable already hides it within its
    // own initializer.
    const Price bar = NominalPrice::bar(10, 15, 9, 11);
    // Code 4 is (10 + 15 + 9 + 11) / 4 = 11.25 and code 5 is (open + close) / 2 = 10.5; codes 7
    // and -1 give 0.
    const std::pair<qint16, float> cases[] = {{0, 11},     {1, 10},    {2, 15}, {3, 9},
                                              {4, 11.25f}, {5, 10.5f}, {7, 0},  {-1, 0}};
    for (const auto &[code, expected] : cases) {
        Fake.Rep = code;
        EXPECT_EQ(bar.NominalPrice(), expected) << code;
    }
    // The series' representative price takes high and low for Middle.
    EXPECT_EQ(RepresentativePrice(bar, 5), 12.0f);
    EXPECT_EQ(RepresentativePrice(bar, 4), 11.25f);
}

TEST_F(NominalPrice, AveragesAreSummedInDoublePrecision)
{
    const Price bar =
        NominalPrice::bar(16777216, 1, 1, 1);   // 2^24: adding 1 in single precision would lose it
    // The quotient 4194304.75 lies midway between two floats and rounds to the even one; a sum in
    // single precision would end at 4194304.
    EXPECT_EQ(bar.NominalPrice(4), 4194305.0f); // 16777219 / 4, rounded once to single
    EXPECT_EQ(bar.NominalPrice(5), 8388608.0f);
}

TEST_F(NominalPrice, TheSpecimenBarGivesTenAndAHalfForAverageAndMiddle)
{
    const Price bar = NominalPrice::bar(10, 12, 9, 11);
    EXPECT_EQ(bar.NominalPrice(4), 10.5f);
    EXPECT_EQ(bar.NominalPrice(5), 10.5f);
    EXPECT_EQ(bar.NominalPrice(7), 0.0f);
}
