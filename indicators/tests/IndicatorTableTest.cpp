#include "indicators/IndicatorTable.h"
#include "indicators/tests/IndicatorFixture.h"

#include <set>
#include <string>

using namespace korvale;
using korvale::testing::IndicatorTest;

namespace {

using C = Conversion;

class TableDispatch : public IndicatorTest
{
};

} // namespace

TEST(IndicatorTable, EveryCalculatorTakesTheConversionsOfItsRow)
{
    for (const IndicatorDescriptor &row : IndicatorTable()) {
        if (row.calculator) {
            EXPECT_TRUE(row.calculator.Accepts(FormulaConversions(row))) << row.code;
        }
    }
}

TEST(IndicatorTable, CodesAreUniqueAndSharedArgumentsHaveAnOwner)
{
    std::set<std::string> codes;
    for (const IndicatorDescriptor &row : IndicatorTable()) {
        EXPECT_TRUE(codes.insert(row.code).second) << row.code;
        EXPECT_EQ(FindIndicator(QString::fromLatin1(row.code)), &row) << row.code;
        if (row.argumentsOf) {
            const IndicatorDescriptor &owner = ArgumentsRow(row);
            EXPECT_STREQ(owner.code, row.argumentsOf) << row.code;
            EXPECT_FALSE(owner.arguments.empty()) << row.code;
            EXPECT_TRUE(row.arguments.empty()) << row.code;
        }
    }
    EXPECT_EQ(FindIndicator("rsi"), nullptr);
    EXPECT_EQ(FindIndicator("TRG"), nullptr);
}

TEST(IndicatorTable, FormulaElementsFollowTheRow)
{
    const auto conversions = [](const char *code) {
        return FormulaConversions(*FindIndicator(QString::fromLatin1(code)));
    };
    EXPECT_EQ(conversions("RNG"), (std::vector<C>{C::Text, C::Long, C::Integer}));
    EXPECT_EQ(conversions("KLB"), (std::vector<C>{C::Text, C::Integer, C::Integer, C::Single}));
    // The set of ADX; the first series of MOPR and the command of Scripted are element 1.
    EXPECT_EQ(conversions("DIpos"), (std::vector<C>{C::Text, C::Integer}));
    EXPECT_EQ(conversions("MOPR"), (std::vector<C>{C::Text, C::Text, C::Text}));
    EXPECT_EQ(conversions("Scripted"), (std::vector<C>{C::Text}));
    // Normalize of PRC is shown in its set but not carried by its formulas.
    EXPECT_EQ(conversions("PRC"), (std::vector<C>{C::Text, C::Integer}));
}

TEST(IndicatorTable, ACalculatorAcceptsOnlyConversionsThatFitItsParameters)
{
    const IndicatorCalculator range(CalcRNG);
    EXPECT_TRUE(range.Accepts({C::Text, C::Long, C::Integer}));
    EXPECT_TRUE(range.Accepts({C::Text, C::Integer, C::Long}));
    EXPECT_FALSE(range.Accepts({C::Text, C::Single, C::Integer}));
    EXPECT_FALSE(range.Accepts({C::Integer, C::Long, C::Integer}));
    EXPECT_FALSE(range.Accepts({C::Text, C::Long}));
    EXPECT_FALSE(range.Accepts({C::Text, C::Long, C::Integer, C::Integer}));
    const IndicatorCalculator band(CalcKLB);
    EXPECT_TRUE(band.Accepts({C::Text, C::Integer, C::Integer, C::Single}));
    EXPECT_FALSE(band.Accepts({C::Text, C::Integer, C::Integer, C::Integer}));
    EXPECT_FALSE(IndicatorCalculator(CalcRSI).Accepts({C::Text, C::Integer, C::Integer}));
    EXPECT_FALSE(IndicatorCalculator());
}

TEST_F(TableDispatch, ALongArgumentTakesNumbersPastTheIntegerRange)
{
    LoadPrices(3);
    try {
        // Converted as a Long, 40000 reaches the calculator, which finds too few bars.
        Catalogue().GetSeries("RNG", {"", "?", "40000", "0"});
        FAIL() << "RNG of 40000 periods over 3 bars";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, ErrorNumber::SubscriptOutOfRange);
    }
    try {
        Catalogue().GetSeries("RNG", {"", "?", "3", "40000"});
        FAIL() << "an option of 40000 is no Integer";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, ErrorNumber::Overflow);
    }
}

TEST_F(TableDispatch, AFormulaOfPercentChangeCarriesNoNormalizeElement)
{
    AddSeries("P", {2, 3, 6});
    const auto prc = Catalogue().GetSeries("PRC", {"", "P", "1"});
    ASSERT_TRUE(prc);
    EXPECT_EQ(prc->Formula, QStringLiteral("PRC(P,1)"));
    EXPECT_EQ(Values(*prc), QStringList({"x", "0.5", "1"}));
    EXPECT_EQ(Formulas(), QStringList({"P", "PRC(P,1)"}));
}
