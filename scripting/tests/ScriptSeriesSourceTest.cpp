/*
 * Checks how the result of a script function becomes a data series. Evaluate takes a module and a
 * function name, refuses what is not a plain name, calls the function and converts what it
 * returns. An array gives the values, a series object is copied, null gives no series, and a text
 * raises an error. The fixture's JScript code supplies a function for each of these results and
 * counts the calls of its global Closes.
 */
#include "scripting/ScriptSeriesSource.h"
#include "market/DataSeries.h"
#include "platform/Error.h"
#include "scripting/ScriptEngine.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

// A series a script may hand back.
class SeriesMaker : public QObject
{
    Q_OBJECT
public:
    // Q_INVOKABLE lets a script call this by name. The mean of 3 and deviation of 2 don't fit the
    // one included value of 4, so a copy that worked them out afresh would be noticed. The formula
    // is one the copy must replace.
    Q_INVOKABLE QObject *Made()
    {
        auto *series = new DataSeries;
        series->SetName("Made by script");
        series->Formula = "ignored";
        series->Add(DataPoint::Included(4));
        series->Add(DataPoint::ExcludedPoint());
        series->Mean = 3;
        series->StdDeviation = 2;
        series->SetOrigin(1);
        return series;
    }
};

class ScriptSeries : public ::testing::Test
{
protected:
    ScriptSeries()
    {
        // The object is published under the name that the script's Made function uses.
        engine->AddObject("Maker", &maker);
        // The counter is raised by the global Closes, so a test can tell whether it was run.
        engine->AddCode("var calls = 0;\n"
                        "function Closes() { calls += 1; return [1, 2.5, null, 'x', 4]; }\n"
                        "function Nothing() { return null; }\n"
                        "function Word() { return 'text'; }\n"
                        "function Made() { return Maker.Made(); }");
        // The same function name with another result, 7, shows which module was asked.
        engine->AddModule("Tools").AddCode("function Closes() { return [7]; }");
    }
    // Writes an excluded point as -1, a value that none of the included points here has.
    std::vector<float> values(const DataSeries &s)
    {
        std::vector<float> v;
        for (const DataPoint &p : s.DataPoints)
            v.push_back(p.Excluded() ? -1.0f : p.Value);
        return v;
    }

    // The engine is declared before the source, which is constructed from it.
    std::shared_ptr<ScriptEngine> engine{CreateScriptEngine("JScript")};
    SeriesMaker maker;
    ScriptSeriesSource source{engine};
};

} // namespace

TEST_F(ScriptSeries, AnArrayOfNumbersBecomesTheSeriesValues)
{
    const auto series = source.Evaluate("", "Closes");
    ASSERT_TRUE(series);
    // Null and a text become excluded points instead of being left out, so the later values keep
    // their positions.
    EXPECT_EQ(values(*series), std::vector<float>({1, 2.5f, -1, -1, 4}));
    EXPECT_EQ(series->Formula, QStringLiteral("=Closes"));
    EXPECT_EQ(series->Name(), QStringLiteral("=Closes"));
    // Excluded points don't count: (1 + 2.5 + 4) / 3 = 2.5. The deviation divides by one less than
    // the number of values: the squares 2.25, 0 and 2.25 add up to 4.5, halved 2.25, root 1.5.
    EXPECT_DOUBLE_EQ(series->Mean, 7.5 / 3);
    EXPECT_DOUBLE_EQ(series->StdDeviation, 1.5);
    EXPECT_EQ(series->Origin(), 1);

    // Empty brackets after the name are allowed and stay in the formula.
    const auto fromModule = source.Evaluate("Tools", "Closes()");
    ASSERT_TRUE(fromModule);
    EXPECT_EQ(values(*fromModule), std::vector<float>({7}));
    EXPECT_EQ(fromModule->Formula, QStringLiteral("=Tools.Closes()"));
}

TEST_F(ScriptSeries, ADataSeriesIsCopiedUnderTheFormula)
{
    const auto series = source.Evaluate("", "Made");
    ASSERT_TRUE(series);
    EXPECT_EQ(values(*series), std::vector<float>({4, -1}));
    EXPECT_EQ(series->Formula, QStringLiteral("=Made"));
    // The series keeps the name the script gave it, whereas an array is named by its formula.
    EXPECT_EQ(series->Name(), QStringLiteral("Made by script"));
    EXPECT_EQ(series->Mean, 3);
    EXPECT_EQ(series->StdDeviation, 2);
    EXPECT_EQ(series->Origin(), 1);
}

TEST_F(ScriptSeries, NoObjectGivesNothingAndAnyOtherValueIsATypeMismatch)
{
    // Null is a valid answer meaning no series, so nothing is raised.
    EXPECT_EQ(source.Evaluate("", "Nothing"), nullptr);
    try {
        source.Evaluate("", "Word");
        FAIL() << "a text is not a series";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, ErrorNumber::TypeMismatch);
        EXPECT_EQ(e.Description, QStringLiteral("Type mismatch"));
    }
}

TEST_F(ScriptSeries, OnlyNamesAreAcceptedAndNothingElseRuns)
{
    struct Case
    {
        QString module, function;
    };
    // The first three would change calls if they were run. The others break the rule for names: a
    // dot or a blank inside, nothing at all, a digit in front or a newline at the end. The newline
    // has cases of its own because a pattern ending in $ also matches before a final one.
    for (const Case &c :
         {Case{"", "Closes(); calls = 100"}, Case{"", "Closes(1)"}, Case{"", "calls++"},
          Case{"Tools", "x.Closes"}, Case{"To ols", "Closes"}, Case{"", ""}, Case{"", "1Closes"},
          Case{"", "Closes\n"}, Case{"Tools\n", "Closes"}}) {
        try {
            source.Evaluate(c.module, c.function);
            ADD_FAILURE() << c.function.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.Number, ErrorNumber::InvalidProcedureCall);
            const QString formula =
                "=" + (c.module.isEmpty() ? c.function : c.module + "." + c.function);
            EXPECT_EQ(e.Description,
                      "The scripted series " + formula + " does not name a script function.");
        }
    }
    // Still 0, so the texts were refused before reaching the engine and not after running in part.
    EXPECT_EQ(engine->Eval("calls").toInt(), 0);
}

TEST_F(ScriptSeries, AMissingModuleOrFunctionRaises)
{
    EXPECT_THROW(source.Evaluate("Nowhere", "Closes"), Error);
    EXPECT_THROW(source.Evaluate("", "Absent"), Error);
    // The engine keeps the error of the last call after the exception has been caught.
    EXPECT_EQ(engine->Error().Description, QStringLiteral("Absent is not defined"));
}

#include "ScriptSeriesSourceTest.moc"
