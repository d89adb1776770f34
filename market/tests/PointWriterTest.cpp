#include "market/PointWriter.h"
#include "market/DataSeries.h"
#include "market/SeriesStatistics.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvale;

TEST(PointWriter, StoresFiniteSinglesAndExcludesTheRest)
{
    std::vector<DataPoint> points;
    PointWriter out(points, 8);
    out.ExcludeUpTo(2);
    out.Value(1.5);
    out.Value(std::numeric_limits<double>::infinity());
    out.Value(std::numeric_limits<double>::quiet_NaN());
    out.Value(1e39); // past the largest Single
    out.Include(-2);
    const SeriesPoints result = out.Finish();
    ASSERT_EQ(result.points.size(), 8u);
    const bool excluded[8] = {true, true, false, true, true, true, false, true};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(result.points[std::size_t(i)].Excluded(), excluded[i]) << i;
        if (excluded[i]) {
            EXPECT_EQ(result.points[std::size_t(i)].Value, 0.0f) << i;
        }
    }
    EXPECT_EQ(result.points[2].Value, 1.5f);
    EXPECT_EQ(result.points[6].Value, -2.0f);
}

TEST(PointWriter, ExcludesNoFurtherThanTheCount)
{
    std::vector<DataPoint> points;
    PointWriter out(points, 3);
    out.ExcludeUpTo(10);
    EXPECT_EQ(out.Written(), 3);
    EXPECT_EQ(out.Finish().points.size(), 3u);
}

// The moments gathered while writing give, to the bit, the statistics of a pass over the
// points: excluded points (whatever value they keep) count for nothing.
TEST(PointWriter, ItsMomentsAreThoseOfTheIncludedPoints)
{
    std::vector<DataPoint> points;
    PointWriter out(points, 6);
    out.Include(0.1f);
    out.Append({7.25f, DataPoint::ExcludedBit});
    out.Value(1.0 / 3);
    out.Append({-0.0f, 0});
    out.Exclude();
    out.Include(12345.678f);
    const SeriesPoints result = out.Finish();
    DataSeries series;
    series.DataPoints = result.points;
    EXPECT_EQ(result.moments.Count, 4.0);
    EXPECT_EQ(result.moments.Mean(), DSAvg(series));
    EXPECT_EQ(result.moments.Deviation(), DSStdDev(series));
    EXPECT_EQ(DSAvg(series), (double(0.1f) + double(float(1.0 / 3)) + double(12345.678f)) / 4);
}

// A long series gives its storage to the next writer of the same length, which gets exactly
// the room it asks for and writes its own points over whatever the storage held.
TEST(PointWriter, ALongSeriesLeavesItsStorageToTheNextOfItsLength)
{
    const int count = int(SparePointsFrom) + 7;
    const DataPoint *storage = nullptr;
    {
        DataSeries series;
        PointWriter out(series.DataPoints, count);
        for (int i = 0; i < count; ++i)
            out.Include(float(i));
        series.DataPoints = out.Finish().points;
        storage = series.DataPoints.data();
    }
    std::vector<DataPoint> longer;
    PointWriter other(longer, count + 1);
    EXPECT_EQ(longer.capacity(), std::size_t(count) + 1);
    EXPECT_NE(longer.data(), storage);

    std::vector<DataPoint> points;
    PointWriter out(points, count);
    EXPECT_EQ(points.data(), storage);
    EXPECT_EQ(points.capacity(), std::size_t(count));
    out.Include(-1);
    const SeriesPoints result = out.Finish();
    ASSERT_EQ(result.points.size(), std::size_t(count));
    EXPECT_EQ(result.points[0].Value, -1.0f);
    EXPECT_TRUE(result.points[1].Excluded());
    EXPECT_TRUE(result.points.back().Excluded());
    EXPECT_EQ(result.moments.Count, 1.0);
}
