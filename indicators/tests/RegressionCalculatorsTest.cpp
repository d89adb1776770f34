#include "indicators/tests/CalculatorFixture.h"
#include "testing/CaseName.h"

using namespace korvale;
using namespace korvale::testing;

namespace {

struct RegressionCase
{
    const char *name;
    const char *code;
    std::vector<float> source;
    int periods;
    std::vector<float> expected;
};

SeriesPtr regression(const QString &code, const QString &source, int periods, bool normalize)
{
    if (code == QLatin1String("LREGm"))
        return CalcLREGm(source, periods, normalize);
    return code == QLatin1String("LREGe") ? CalcLREGe(source, periods, normalize)
                                          : CalcLREGr(source, periods, normalize);
}

class RegressionTable : public CalculatorTest, public ::testing::WithParamInterface<RegressionCase>
{
};

TEST_P(RegressionTable, FitsTheWindowEndingAtEachPoint)
{
    const RegressionCase &c = GetParam();
    AddSeries("SRC", c.source);
    const QString code = QString::fromLatin1(c.code);
    SeriesPtr s = regression(code, "SRC", c.periods, false);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Formula, QStringLiteral("%1(SRC,%2,False)").arg(code).arg(c.periods));
    ExpectPoints(*s, c.expected);
}

// The line 2i + 5: slope 2, no error, full determination from point P + 1 on.
const std::vector<float> Line = {7, 9, 11, 13, 15, 17};
// After two excluded points, window 4-6: x 4, 5, 6, y 3, 2, 5: Sx 15, Sxx 77, Sy 10,
// Sxy 52, Syy 38. Slope (52 - 150/3)/(77 - 225/3) = 1; intercept 10/3 - 15/3 = -5/3;
// error 5 - (6 - 5/3) = 2/3; determination 2 x 1/(38 - 100/3) = 3/7.
const std::vector<float> Gapped = {X, X, 1, 3, 2, 5};

INSTANTIATE_TEST_SUITE_P(
    Cases, RegressionTable,
    ::testing::Values(
        RegressionCase{"SlopeOfALine", "LREGm", Line, 3, {X, X, X, 2, 2, 2}},
        RegressionCase{"ErrorOfALine", "LREGe", Line, 3, {X, X, X, 0, 0, 0}},
        RegressionCase{"DeterminationOfALine", "LREGr", Line, 3, {X, X, X, 1, 1, 1}},
        RegressionCase{"SlopeWithGaps", "LREGm", Gapped, 3, {X, X, X, X, X, 1}},
        RegressionCase{"ErrorWithGaps", "LREGe", Gapped, 3, {X, X, X, X, X, 2 / 3.0f}},
        RegressionCase{"DeterminationWithGaps", "LREGr", Gapped, 3, {X, X, X, X, X, 3 / 7.0f}},
        // Equal values: no slope, no error, and a determination that divides
        // by zero, so excluded.
        RegressionCase{"SlopeOfEqualValues", "LREGm", {4, 4, 4, 4}, 2, {X, X, 0, 0}},
        RegressionCase{"ErrorOfEqualValues", "LREGe", {4, 4, 4, 4}, 2, {X, X, 0, 0}},
        RegressionCase{"DeterminationOfEqualValues", "LREGr", {4, 4, 4, 4}, 2, {X, X, X, X}},
        // One period fits nothing: every point excluded.
        RegressionCase{"ErrorOfOnePeriod", "LREGe", {1, 2, 3}, 1, {X, X, X}},
        RegressionCase{"DeterminationOfOnePeriod", "LREGr", {1, 2, 3}, 1, {X, X, X}}),
    CaseName());

TEST_F(CalculatorTest, RegressionScalesAndNames)
{
    AddSeries("SRC", Gapped);
    struct Case
    {
        const char *code;
        double plainDeviation;
        int origin;
    };
    for (const Case &c :
         {Case{"LREGm", 30, 0}, Case{"LREGe", 30, 0}, Case{"LREGr", 100.0 / 6, 1}}) {
        const QString code = QString::fromLatin1(c.code);
        SeriesPtr plain = regression(code, "SRC", 3, false);
        SeriesPtr normalized = regression(code, "SRC", 3, true);
        EXPECT_EQ(normalized->Formula, QStringLiteral("%1(SRC,3,True)").arg(code));
        EXPECT_EQ(Values(*normalized), Values(*plain));
        EXPECT_EQ(plain->StdDeviation, c.plainDeviation) << c.code;
        EXPECT_DOUBLE_EQ(normalized->StdDeviation, 0) << c.code; // one included value
        EXPECT_EQ(plain->Origin(), c.origin);
        // Named after the chart's selection, of which there is none.
        EXPECT_EQ(plain->Name(), code);
    }
    SeriesPtr selected = AddSeries("OTHER", {1, 2});
    selected->SetName("Close");
    Fake.Selected = selected.get();
    EXPECT_EQ(CalcLREGm("SRC", 2, false)->Name(), QStringLiteral("LREGm(Close)"));
}

TEST_F(CalculatorTest, RegressionOfTooShortASource)
{
    AddSeries("SRC", {1, 2});
    EXPECT_FALSE(CalcLREGm("SRC", 3, false));
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].text, QStringLiteral("Too few periods to perform the operation."));
    EXPECT_EQ(Dialogs.Prompts[0].title, QStringLiteral("LREGm"));
    EXPECT_FALSE(CalcLREGe("SRC", 3, false));
    EXPECT_FALSE(CalcLREGr("SRC", 3, false));
    EXPECT_FALSE(CalcLREGe("missing", 3, false));
    EXPECT_EQ(Dialogs.Prompts.size(), 1);
}

TEST_F(CalculatorTest, SlopeOfOnePeriodShowsTheDivisionError)
{
    AddSeries("SRC", {1, 2, 3});
    EXPECT_FALSE(CalcLREGm("SRC", 1, false));
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Division by zero"});
    Dialogs.Prompts.clear();
    EXPECT_FALSE(CalcLREGm("missing", 2, false));
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Object variable or With block variable not set"});
}

TEST_F(CalculatorTest, RegressionFamilyOnALongHistory)
{
    const int n = UseLongHistory();
    ExpectSound(*CalcLREGm("CLOSE", 20, false), n, 20);
    ExpectSound(*CalcLREGe("CLOSE", 20, false), n, 20);
    SeriesPtr r = CalcLREGr("CLOSE", 20, false);
    ExpectSound(*r, n, 20);
    for (const DataPoint &p : r->DataPoints)
        EXPECT_LE(p.Value, 1.0f + 1e-5f);
    // A window inside the flat stretch has no determination.
    EXPECT_TRUE(r->Item(1539).Excluded());
}

} // namespace
