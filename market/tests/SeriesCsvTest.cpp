/*
 * Pins down the exact bytes of the CSV text written for data series and price bars: quoted column
 * names, unquoted values, True or False for the flag, and CRLF after every line. A data series
 * holds no dates of its own, so DataSeriesCsv takes the bars as well and pairs points with periods
 * by position. The tests share threeBars and compare whole outputs, so a change to a column or
 * number format shows up here.
 */
#include "market/SeriesCsv.h"

#include "market/DataSeries.h"
#include "market/PriceBars.h"
#include "market/PriceSeries.h"

#include <gtest/gtest.h>

namespace korvale {
namespace {

// Three one-day bars from Monday 4 March 2024, the middle one excluded. Values such as 11.1f have
// no exact binary form and must still come out as 11.1, and the volumes need all seven digits.
PriceBars threeBars()
{
    std::vector<Price> bars;
    for (int i = 0; i < 3; ++i) {
        Price bar;
        bar.PeriodDate = QDate(2024, 3, 4 + i);
        bar.PeriodEndDate = QDate(2024, 3, 4 + i);
        bar.OpenPrice = 10.5f + float(i);
        bar.HighPrice = 12;
        bar.LowPrice = 9.25f;
        bar.ClosePrice = 11.1f;
        bar.ActualClose = 22.2f;
        bar.Volume = 1234567.0 + i;
        bar.SetExcluded(i == 1);
        bars.push_back(bar);
    }
    return PriceBars(std::move(bars));
}

// The Excluded column follows the point, not the bar: the second line says False although the
// second bar is excluded. An excluded point is written with the value 0.
TEST(SeriesCsv, DataSeriesHasTheHeaderAndOneLinePerPointWithItsPeriodDate)
{
    DataSeries series;
    series.Add(DataPoint::ExcludedPoint());
    series.Add(DataPoint::Included(1.5f));
    series.Add(DataPoint::Included(-0.1f));
    const PriceBars bars = threeBars();
    EXPECT_EQ(DataSeriesCsv(series, &bars),
              QByteArray("\"Index\",\"Date\",\"Value\",\"Excluded\"\r\n"
                         "1,3/4/2024,0,True\r\n"
                         "2,3/5/2024,1.5,False\r\n"
                         "3,3/6/2024,-0.1,False\r\n"));
}

// An empty collection and a null pointer give the same result, the header alone.
TEST(SeriesCsv, APointWithoutAPeriodIsLeftOut)
{
    DataSeries series;
    series.Add(DataPoint::Included(2));
    series.Add(DataPoint::Included(3));
    PriceBars bars;
    EXPECT_EQ(DataSeriesCsv(series, &bars),
              QByteArray("\"Index\",\"Date\",\"Value\",\"Excluded\"\r\n"));
    EXPECT_EQ(DataSeriesCsv(series, nullptr),
              QByteArray("\"Index\",\"Date\",\"Value\",\"Excluded\"\r\n"));
}

TEST(SeriesCsv, PriceSeriesHasEveryColumnOfItsBars)
{
    EXPECT_EQ(PriceSeriesCsv(threeBars()),
              QByteArray("\"Index\",\"Date\",\"EndDate\",\"Open\",\"High\",\"Low\",\"Close\","
                         "\"Volume\",\"ActualClose\",\"Excluded\"\r\n"
                         "1,3/4/2024,3/4/2024,10.5,12,9.25,11.1,1234567,22.2,False\r\n"
                         "2,3/5/2024,3/5/2024,11.5,12,9.25,11.1,1234568,22.2,True\r\n"
                         "3,3/6/2024,3/6/2024,12.5,12,9.25,11.1,1234569,22.2,False\r\n"));
}

TEST(SeriesCsv, PaddingBeforeTheFirstPriceIsNotWritten)
{
    // Two weekdays of padding before 3/4/2024 (a Monday): 2/29 and 3/1.
    PriceBars bars = threeBars();
    // Pads the bars in place; 5 is the total count afterwards, not the number added. The lines
    // written keep their position in the padded collection, so the first real bar has index 3.
    PriceSeries::PaddedPriceSeries(bars, 5);
    ASSERT_EQ(bars.Count(), 5);
    EXPECT_EQ(PriceSeriesCsv(bars),
              QByteArray("\"Index\",\"Date\",\"EndDate\",\"Open\",\"High\",\"Low\",\"Close\","
                         "\"Volume\",\"ActualClose\",\"Excluded\"\r\n"
                         "3,3/4/2024,3/4/2024,10.5,12,9.25,11.1,1234567,22.2,False\r\n"
                         "4,3/5/2024,3/5/2024,11.5,12,9.25,11.1,1234568,22.2,True\r\n"
                         "5,3/6/2024,3/6/2024,12.5,12,9.25,11.1,1234569,22.2,False\r\n"));
    // A data series over the same periods keeps its excluded points inside the history.
    DataSeries series;
    // Points 1 and 2 fall on the padding and are dropped with it; points 3 and 4 are just as
    // excluded but have real bars, so they are written.
    for (int i = 0; i < 4; ++i)
        series.Add(DataPoint::ExcludedPoint());
    series.Add(DataPoint::Included(7));
    EXPECT_EQ(DataSeriesCsv(series, &bars),
              QByteArray("\"Index\",\"Date\",\"Value\",\"Excluded\"\r\n"
                         "3,3/4/2024,0,True\r\n"
                         "4,3/5/2024,0,True\r\n"
                         "5,3/6/2024,7,False\r\n"));
}

} // namespace
} // namespace korvale
