#include "indicators/tests/IndicatorFixture.h"

using namespace korvale;
using korvale::testing::IndicatorTest;

namespace {

QStringList describe(const ParseTable &table)
{
    QStringList rows;
    for (const FormulaCall &call : table)
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(call.Parent)
                    .arg(call.Open)
                    .arg(call.Close ? QString::number(*call.Close) : QStringLiteral("-"))
                    .arg(call.CallText);
    return rows;
}

class Compiler : public IndicatorTest
{
protected:
    Compiler()
    {
        LoadPrices(3);
        AddSeries("A", {6, 8, 10}, {1});
        AddSeries("B", {2, 4, 5});
    }
    std::shared_ptr<DataSeries> compile(const QString &formula)
    {
        return compiler.Compile(formula);
    }
    DSCompiler compiler;
};

} // namespace

TEST(ParseTable, OneRowPerCallWithItsParentPositionsAndText)
{
    const auto table = DSCompiler::Parse("MOPR(EMA(?.1,10),EMA(?.1,20),0)");
    ASSERT_TRUE(table);
    EXPECT_EQ(describe(*table), QStringList({"0|0|-|", "0|5|31|MOPR(EMA(?.1,10),EMA(?.1,20),0)",
                                             "1|9|16|EMA(?.1,10)", "1|21|28|EMA(?.1,20)"}));

    const auto nested = DSCompiler::Parse("MOPR(SMA(EMA(?.1,5),20,0,0), EMA(?.1,10),0)");
    ASSERT_TRUE(nested);
    EXPECT_EQ(describe(*nested).mid(1),
              QStringList({"0|5|43|MOPR(SMA(EMA(?.1,5),20,0,0), EMA(?.1,10),0)",
                           "1|9|27|SMA(EMA(?.1,5),20,0,0)", "2|13|19|EMA(?.1,5)",
                           "1|33|40| EMA(?.1,10)"}));

    const auto source = DSCompiler::Parse("?.1");
    ASSERT_TRUE(source);
    EXPECT_EQ(describe(*source), QStringList({"0|0|-|", "0|1|3|?.1"}));
}

TEST(ParseTable, UnbalancedParenthesesGiveNoTable)
{
    for (const char *formula :
         {"EMA(?.1,10", "EMA?.1,10)", "EMA(?.1,10))", ")(", "MOPR(EMA(?.1,10),0"})
        EXPECT_FALSE(DSCompiler::Parse(formula)) << formula;
}

namespace {
// EMA(EMA(...EMA(?.1,5)...,5),5) with `depth` calls: seven characters a level.
QString nestedFormula(int depth)
{
    return QStringLiteral("EMA(").repeated(depth) + QStringLiteral("?.1") +
           QStringLiteral(",5)").repeated(depth);
}
} // namespace

TEST(ParseTable, CallsNestUpToTheBoundAndNoDeeper)
{
    const auto table = DSCompiler::Parse(nestedFormula(DSCompiler::MaxNesting));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), std::size_t(DSCompiler::MaxNesting + 1));
    const FormulaCall &innermost = table->back();
    EXPECT_EQ(innermost.Depth, DSCompiler::MaxNesting);
    EXPECT_EQ(innermost.Parent, DSCompiler::MaxNesting - 1);
    EXPECT_EQ(innermost.CallText, "EMA(?.1,5)");
    EXPECT_EQ((*table)[1].CallText, nestedFormula(DSCompiler::MaxNesting));
    EXPECT_EQ((*table)[1].Depth, 1);

    for (const int depth : {DSCompiler::MaxNesting + 1, 10000}) {
        auto why = DSCompiler::ParseFailure::Unbalanced;
        EXPECT_FALSE(DSCompiler::Parse(nestedFormula(depth), &why)) << depth;
        EXPECT_EQ(why, DSCompiler::ParseFailure::TooDeep) << depth;
    }
    auto why = DSCompiler::ParseFailure::TooDeep;
    EXPECT_FALSE(DSCompiler::Parse("EMA(?.1,10))", &why));
    EXPECT_EQ(why, DSCompiler::ParseFailure::Unbalanced);
}

TEST(ParseTable, RootSymbolsNameTheSourcesOfTheInnermostCalls)
{
    const auto table = DSCompiler::Parse("MOPR(EMA(SMA(XYZ.2,5,0,0),10),EMA(?.1,20),0)");
    ASSERT_TRUE(table);
    EXPECT_EQ(DSCompiler::RootSymbols(*table), QStringList({"", "XYZ", "?"}));
    EXPECT_EQ(DSCompiler::RootSymbols(*DSCompiler::Parse("?.Volume")), QStringList({"", "?"}));
}

TEST_F(Compiler, InnermostCallsAreReusedAndTheOuterCallIsComputed)
{
    AddSeries("EMA(?.1,10)", {5, 6, 7});
    AddSeries("EMA(?.1,20)", {1, 2, 3});
    const auto result = compile("MOPR(EMA(?.1,10),EMA(?.1,20),0)");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Formula, QStringLiteral("MOPR(EMA(?.1,10),EMA(?.1,20),0)"));
    EXPECT_EQ(Values(*result), QStringList({"4", "4", "4"}));
    // The source of the innermost calls joins the view once, named by its formula.
    EXPECT_EQ(Formulas(),
              QStringList({"A", "B", "EMA(?.1,10)", "EMA(?.1,20)", "?.1", result->Formula}));
    const auto open = Series().Item("?.1");
    EXPECT_EQ(open->Name(), QStringLiteral("?.1"));
    EXPECT_EQ(Values(*open), QStringList({"10", "11", "12"}));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(Compiler, AnInnermostCallNotInTheViewIsComputedAndNotKept)
{
    const auto result = compile("MOPR(MOPR(A,B,1),B,0)");
    ASSERT_TRUE(result);
    EXPECT_EQ(Values(*result), QStringList({"x", "8", "10"}));
    const auto inner = Series().Item("MOPR(A,B,1)");
    ASSERT_TRUE(inner);
    EXPECT_EQ(Values(*inner), QStringList({"x", "12", "15"}));
    EXPECT_FALSE(inner->Keep);
    EXPECT_EQ(Formulas(), QStringList({"A", "B", "MOPR(A,B,1)", "MOPR(MOPR(A,B,1),B,0)"}));
}

TEST_F(Compiler, AnInnermostCallThatTheViewHoldsIsNotComputedAgain)
{
    AddSeries("MOPR(A,B,1)", {100, 200, 300});
    const auto result = compile("MOPR(MOPR(A,B,1),B,0)");
    ASSERT_TRUE(result);
    EXPECT_EQ(Values(*result), QStringList({"98", "196", "295"}));
}

TEST_F(Compiler, ASecondCompileComputesAgainButRegistersOnce)
{
    const auto first = compile("MOPR(A,B,3)");
    const auto second = compile("MOPR(A,B,3)");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(Series().Item("MOPR(A,B,3)"), first);
    EXPECT_EQ(Formulas(), QStringList({"A", "B", "MOPR(A,B,3)"}));
    // The innermost call of a single-level formula is taken from the view the second time.
    EXPECT_EQ(second, first);
    const auto outer = compile("MOPR(MOPR(A,B,3),B,1)");
    const auto again = compile("MOPR(MOPR(A,B,3),B,1)");
    EXPECT_NE(again, outer);
    EXPECT_EQ(Series().Item("MOPR(MOPR(A,B,3),B,1)"), outer);
}

TEST_F(Compiler, AnEmptySourceOrUnbalancedFormulaGivesNothingSilently)
{
    for (const char *formula : {"SMA(,20)", "MOPR(MOPR(,B,0),B,1)", "MOPR(A,B,0", "MOPR(A,B,0))"})
        EXPECT_EQ(compile(formula), nullptr) << formula;
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    EXPECT_EQ(Formulas(), QStringList({"A", "B"}));
}

TEST_F(Compiler, AFormulaNestedTooDeepIsRefusedWithAMessage)
{
    const QString formula = nestedFormula(10000);
    ASSERT_EQ(formula.size(), 70003);
    EXPECT_EQ(compile(formula), nullptr);
    EXPECT_EQ(Dialogs.Messages(), QStringList{"The formula " + formula.left(77) +
                                              "... nests its calls more than 100 deep."});
    EXPECT_EQ(Formulas(), QStringList({"A", "B"}));
}

TEST_F(Compiler, AFormulaThatIsOnlyASourceAddsItOnce)
{
    const auto open = compile("?.1");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->Formula, QStringLiteral("?.1"));
    EXPECT_EQ(Series().Item("?.1"), open);
    EXPECT_EQ(compile("?.1"), nullptr);
    const auto volume = compile("?.Volume");
    ASSERT_TRUE(volume);
    EXPECT_EQ(Values(*volume), QStringList({"1000", "1001", "1002"}));
    EXPECT_EQ(compile("?"), nullptr);
    EXPECT_EQ(Formulas(), QStringList({"A", "B", "?.1", "?.Volume"}));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(Compiler, ASourceTheViewCannotSupplyIsReported)
{
    for (const char *formula : {".1", "XYZ.1", "MOPR(@Signal,B,0)", "MOPR(XYZ,B,0)"}) {
        Dialogs.Prompts.clear();
        EXPECT_EQ(compile(formula), nullptr);
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList({QStringLiteral("The base series in the formula ") + formula +
                               " appears to have been removed from the view's collection."}));
    }
    EXPECT_EQ(Formulas(), QStringList({"A", "B"}));
}

TEST_F(Compiler, ABlankBeforeANestedNameMakesItAnUnknownCalculation)
{
    EXPECT_EQ(compile("MOPR(A, MOPR(A,B,0),0)"), nullptr);
    EXPECT_EQ(Dialogs.Messages(),
              QStringList(
                  {"Can't find a calculation for  MOPR",
                   "Cannot find one of the input data series.  Please check the input formulas."}));
    EXPECT_EQ(Formulas(), QStringList({"A", "B"}));
}

TEST_F(Compiler, ConversionAndMissingArgumentErrorsReachTheCaller)
{
    struct Case
    {
        QString formula;
        long number;
    };
    for (const Case &c :
         {Case{"?.x", ErrorNumber::TypeMismatch}, Case{"(?.1)", ErrorNumber::TypeMismatch},
          Case{"KLB(A,20,x,1)", ErrorNumber::TypeMismatch},
          Case{"KLB(A,20,40000,1)", ErrorNumber::Overflow},
          Case{"KLB(A,20)", ErrorNumber::SubscriptOutOfRange}}) {
        try {
            compile(c.formula);
            ADD_FAILURE() << c.formula.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.Number, c.number) << c.formula.toStdString();
        }
    }
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    EXPECT_EQ(Formulas(), QStringList({"A", "B"}));
}

// A view compiles its formulas again for every symbol: the same text on new values gives the
// new values' results, and what a formula reports it reports each time.
TEST_F(Compiler, AFormulaCompiledAgainWorksOnTheValuesOfTheTime)
{
    const QString formula = QStringLiteral("MOPR(MOPR(A,B,1),B,0)");
    ASSERT_TRUE(compile(formula));
    for (const char *formula : {"A", "B", "MOPR(A,B,1)", "MOPR(MOPR(A,B,1),B,0)"})
        Series().Remove(QString::fromLatin1(formula));
    AddSeries("A", {1, 2, 3});
    AddSeries("B", {10, 20, 40}, {2});
    const auto again = compile(formula);
    ASSERT_TRUE(again);
    EXPECT_EQ(Values(*again), QStringList({"1", "x", "3"}));
    EXPECT_EQ(Values(*Series().Item("MOPR(A,B,1)")), QStringList({"11", "x", "43"}));

    for (int round = 1; round <= 2; ++round) {
        Dialogs.Prompts.clear();
        EXPECT_EQ(compile("MOPR(XYZ,B,0)"), nullptr);
        EXPECT_EQ(compile(nestedFormula(200)), nullptr);
        EXPECT_EQ(Dialogs.Messages().size(), 2) << round;
        try {
            compile("KLB(A,20,x,1)");
            ADD_FAILURE() << round;
        } catch (const Error &e) {
            EXPECT_EQ(e.Number, ErrorNumber::TypeMismatch) << round;
        }
    }
}
