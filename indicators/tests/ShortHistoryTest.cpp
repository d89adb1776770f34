#include "indicators/tests/CalculatorFixture.h"

#include "indicators/DSCompiler.h"
#include "indicators/DSFunctions.h"
#include "testing/CaseName.h"

#include <functional>

using namespace korvale;
using namespace korvale::testing;

namespace {

// What a calculator gives over fewer points than its window.
enum class Outcome
{
    ExcludedPoints, // one excluded point per period, no value
    Nothing,        // no series
    RunTimeError,   // the error reaches the caller
};

struct ShortCase
{
    const char *name;
    std::function<SeriesPtr()> calculate;
    Outcome outcome;
    long error = 0;                // the run-time error's number
    const char *message = nullptr; // the message shown on the way, if any
};

void PrintTo(const ShortCase &c, std::ostream *os)
{
    *os << c.name;
}

class ShortHistory : public CalculatorTest, public ::testing::WithParamInterface<ShortCase>
{
protected:
    ShortHistory()
    {
        Globals.DSFunctions = std::make_shared<DSFunctions>();
        Globals.DSCompiler = std::make_shared<DSCompiler>();
    }
};

constexpr int Periods = 6; // one more than the data holds

// Every calculator with a window answers a window longer than its data as its description
// says: the windowed averages and regressions give nothing (the slope says so), a calculator
// that needs such an average fails with error 91, RNG has no bar to start from, and the rest
// give excluded points. None gives a value.
TEST_P(ShortHistory, AWindowLongerThanTheDataGivesNoValue)
{
    const ShortCase &c = GetParam();
    SetBars({{10.5f, 9.5f, 10, 100},
             {11.5f, 10, 11, 200},
             {12.5f, 11, 12, 300},
             {12, 10.5f, 11, 400},
             {13.5f, 12, 13, 500}});
    AddSeries("SRC", {10, 11, 12, 11, 13});
    switch (c.outcome) {
    case Outcome::ExcludedPoints: {
        const SeriesPtr series = c.calculate();
        ASSERT_TRUE(series);
        EXPECT_EQ(Values(*series), std::vector<std::optional<float>>(5, std::nullopt));
        break;
    }
    case Outcome::Nothing:
        EXPECT_EQ(c.calculate(), nullptr);
        break;
    case Outcome::RunTimeError:
        try {
            c.calculate();
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.Number, c.error);
        }
        break;
    }
    if (c.message) {
        ASSERT_EQ(Dialogs.Prompts.size(), 1);
        EXPECT_EQ(Dialogs.Prompts[0].text, QString::fromLatin1(c.message));
    } else {
        EXPECT_TRUE(Dialogs.Prompts.isEmpty()) << Dialogs.Prompts[0].text.toStdString();
    }
}

using enum Outcome;
constexpr long NotSet = ErrorNumber::ObjectVariableNotSet;

INSTANTIATE_TEST_SUITE_P(
    Calculators, ShortHistory,
    ::testing::Values(
        ShortCase{"SMA", [] { return CalcSMA("SRC", Periods, 0, 0); }, Nothing},
        ShortCase{"SMSD", [] { return CalcSMSD("SRC", Periods); }, Nothing},
        ShortCase{"LREGe", [] { return CalcLREGe("SRC", Periods, false); }, Nothing},
        ShortCase{"LREGr", [] { return CalcLREGr("SRC", Periods, false); }, Nothing},
        ShortCase{"LREGm", [] { return CalcLREGm("SRC", Periods, false); }, Nothing, 0,
                  "Too few periods to perform the operation."},
        ShortCase{"MACDLongAverage", [] { return CalcMACD("SRC", 2, Periods, 1, false); },
                  RunTimeError, NotSet},
        ShortCase{"MACDShortAverage", [] { return CalcMACD("SRC", Periods, 3, 1, false); },
                  RunTimeError, NotSet},
        ShortCase{"MACDhSignal", [] { return CalcMACDh("SRC", 2, 3, Periods, 1, false); },
                  RunTimeError, NotSet},
        ShortCase{"ATRSimple", [] { return CalcATR("?", Periods, 1); }, RunTimeError, NotSet},
        ShortCase{"RNG", [] { return CalcRNG("?", Periods, 0); }, RunTimeError,
                  ErrorNumber::SubscriptOutOfRange},
        ShortCase{"STOC", [] { return CalcSTOC("?", Periods, 3, 3); }, ExcludedPoints},
        ShortCase{"STOR", [] { return CalcSTOR("?", Periods, false); }, ExcludedPoints},
        ShortCase{"DSTOC", [] { return CalcDSTOC("SRC", Periods); }, ExcludedPoints},
        ShortCase{"RSI", [] { return CalcRSI("?", Periods, false); }, ExcludedPoints},
        ShortCase{"RVI", [] { return CalcRVI("?", Periods, 2); }, ExcludedPoints},
        ShortCase{"OBV", [] { return CalcOBV("?", Periods); }, ExcludedPoints},
        ShortCase{"TRIX", [] { return CalcTRIX("?", Periods); }, ExcludedPoints},
        ShortCase{"PRC", [] { return CalcPRC("SRC", Periods); }, ExcludedPoints},
        ShortCase{"ROC", [] { return CalcROC("SRC", Periods); }, ExcludedPoints},
        ShortCase{"CCI", [] { return CalcCCI("?", Periods); }, ExcludedPoints},
        ShortCase{"CMF", [] { return CalcCMF("?", Periods, 1); }, ExcludedPoints},
        ShortCase{"PCF", [] { return CalcPCF("?", Periods, 0); }, ExcludedPoints}),
    CaseName());

} // namespace
