#include "indicators/CalculatorSupport.h"
#include "indicators/CompositeSeries.h"
#include "indicators/IndicatorFunctions.h"
#include "indicators/tests/IndicatorFixture.h"
#include "market/SeriesStatistics.h"

#include <cmath>

using namespace korvale;
using korvale::testing::IndicatorTest;

namespace {

class MathOperation : public IndicatorTest
{
protected:
    MathOperation()
    {
        AddSeries("P", {6, 9, 10, 7}, {4});
        AddSeries("Q", {2, 3, 0, 1}, {1});
    }
};

class KeltnerBand : public IndicatorTest
{
protected:
    KeltnerBand()
    {
        LoadPrices(3);
        Fake.Rep = 1;
        AddSeries("EMA(?.1,20)", {10, 12, 14}, {1});
        AddSeries("ATR(?,14,2)", {1, 2, 4});
    }
};

} // namespace

TEST_F(MathOperation, EachOperationCombinesThePointsOfBothInputs)
{
    struct Case
    {
        QString operation;
        QStringList values;
    };
    const QList<Case> cases = {
        {"0", {"x", "6", "10", "x"}}, {"1", {"x", "12", "10", "x"}}, {"2", {"x", "3", "x", "x"}},
        {"3", {"x", "27", "0", "x"}}, {" 1", {"x", "0", "0", "x"}},  {"4", {"x", "0", "0", "x"}},
    };
    for (const Case &c : cases) {
        const auto result = CalcMOPR("P", "Q", c.operation);
        ASSERT_TRUE(result);
        EXPECT_EQ(Values(*result), c.values) << c.operation.toStdString();
        EXPECT_EQ(result->Formula, "MOPR(P,Q," + c.operation + ")");
        EXPECT_EQ(result->Name(), result->Formula);
    }
    EXPECT_EQ(Formulas(), QStringList({"P", "Q"}));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(MathOperation, TheResultCarriesTheStatisticsOfItsValues)
{
    const auto result = CalcMOPR("P", "Q", "0");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Mean, 8.0);
    EXPECT_DOUBLE_EQ(result->StdDeviation, std::sqrt(8.0));
    EXPECT_EQ(result->Origin(), 0);
}

TEST_F(MathOperation, AMissingOrShorterInputIsReported)
{
    EXPECT_EQ(CalcMOPR("P", "Z", "0"), nullptr);
    ASSERT_EQ(Dialogs.Messages(),
              QStringList(
                  {"Cannot find one of the input data series.  Please check the input formulas."}));
    EXPECT_EQ(Dialogs.Prompts[0].style, MsgBox::Exclamation);

    Dialogs.Prompts.clear();
    AddSeries("Short", {1});
    EXPECT_EQ(CalcMOPR("P", "Short", "0"), nullptr);
    EXPECT_EQ(Dialogs.Messages(), QStringList({"Subscript out of range"}));
    EXPECT_EQ(Dialogs.Prompts[0].style, MsgBox::Critical);
}

TEST_F(KeltnerBand, TheBandIsTheAverageOffsetByTheTrueRange)
{
    const auto upper = CalcKLB("AAA", 20, 14, 1.5f);
    ASSERT_TRUE(upper);
    // Excluded inputs enter with their stored 0, and no point of the band is excluded.
    EXPECT_EQ(Values(*upper), QStringList({"1.5", "15", "20"}));
    EXPECT_EQ(upper->Formula, QStringLiteral("KLB(?,20,14,1.5)"));
    EXPECT_EQ(upper->Name(), QStringLiteral("Upper Keltner Band"));
    EXPECT_EQ(upper->Origin(), 1);
    EXPECT_EQ(upper->Mean, 0);
    EXPECT_EQ(upper->StdDeviation, 0);
    EXPECT_FALSE(upper->Keep);

    const auto lower = CalcKLB("AAA", 20, 14, -0.5f);
    ASSERT_TRUE(lower);
    EXPECT_EQ(Values(*lower), QStringList({"-0.5", "11", "12"}));
    EXPECT_EQ(lower->Formula, QStringLiteral("KLB(?,20,14,-0.5)"));
    EXPECT_EQ(lower->Name(), QStringLiteral("Lower Keltner Band"));

    const auto middle = CalcKLB("AAA", 20, 14, 0);
    ASSERT_TRUE(middle);
    EXPECT_EQ(Values(*middle), QStringList({"0", "12", "14"}));
    EXPECT_EQ(middle->Name(), QStringLiteral("Upper Keltner Band"));

    // The auxiliary series stay in the view; the band itself is not added.
    EXPECT_EQ(Formulas(), QStringList({"EMA(?.1,20)", "ATR(?,14,2)", "?.1"}));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(KeltnerBand, TheCaptionNamesTheSelectedSeries)
{
    const auto selected = AddSeries("B", {1, 1, 1});
    selected->SetName("Fast");
    Fake.Selected = selected.get();
    const auto band = CalcKLB("AAA", 20, 14, 2);
    ASSERT_TRUE(band);
    EXPECT_EQ(band->Name(), QStringLiteral("Upper Keltner Band(Fast)"));
}

TEST_F(KeltnerBand, ASourceOtherThanTheSymbolIsItsOwnKey)
{
    try {
        CalcKLB("XYZ", 20, 14, 2);
        FAIL() << "the average of an unknown overlay can't be made";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, 91);
    }
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"The base series in the formula EMA(XYZ.1,20) appears to have been "
                           "removed from the view's collection."}));
}

TEST(PCFPoints, LeadingPeriodsAreExcludedAndEachLaterPointCombinesBothMoves)
{
    DataSeries prc, vol;
    prc.DataPoints = {DataPoint::ExcludedPoint(), DataPoint::Included(2), DataPoint::Included(4),
                      DataPoint::Included(5)};
    vol.DataPoints = {DataPoint::ExcludedPoint(), DataPoint::Included(10), DataPoint::Included(12),
                      DataPoint::Included(11)};
    struct Case
    {
        qint32 periods;
        QStringList values;
    };
    for (const Case &c : {Case{1, {"x", "0", "24", "8"}}, Case{2, {"x", "x", "24", "8"}},
                          Case{4, {"x", "x", "x", "x"}}, Case{9, {"x", "x", "x", "x"}}}) {
        DataSeries result;
        result.DataPoints = PCFPoints(prc, vol, c.periods);
        EXPECT_EQ(IndicatorTest::Values(result), c.values) << c.periods;
    }
    EXPECT_THROW(PCFPoints(prc, vol, 0), Error);
    vol.DataPoints.pop_back();
    EXPECT_THROW(PCFPoints(prc, vol, 1), Error);
}

TEST_F(KeltnerBand, PCFOfAKeyTheViewDoesNotHoldRaises)
{
    try {
        CalcPCF("XYZ", 10, 1);
        FAIL() << "no price series XYZ";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, 91);
    }
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

// PCF compiles its two auxiliary series on the main series and combines them point by point.
TEST_F(IndicatorTest, PCFCombinesThePriceChangeAndTheVolumeAverageItCompiles)
{
    LoadPrices(20);
    const SeriesPtr pcf = CalcPCF("?", 5, 0);
    ASSERT_TRUE(pcf);
    EXPECT_EQ(pcf->Formula, QStringLiteral("PCF(?,5,0)"));
    EXPECT_EQ(pcf->Name(), QStringLiteral("PCF"));
    const SeriesPtr prc = SourceSeries("PRC(EMA(?.0,5),5)");
    const SeriesPtr volume = SourceSeries("EMA(?.Volume,5)");
    ASSERT_TRUE(prc && volume);
    EXPECT_FALSE(prc->Keep);
    DataSeries expected;
    expected.DataPoints = PCFPoints(*prc, *volume, 5);
    EXPECT_EQ(IndicatorTest::Values(*pcf), IndicatorTest::Values(expected));
    EXPECT_EQ(pcf->FirstIncludedPeriod(), 6);
    EXPECT_EQ(pcf->Mean, DSAvg(*pcf));
}
