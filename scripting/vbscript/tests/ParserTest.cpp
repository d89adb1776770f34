// Faults in the code text: the compile error's number and line, and nothing run or declared.
#include "platform/Error.h"
#include "scripting/ScriptEngine.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

// Gives faulty texts to an engine and checks the error's number, its line and that the text left
// no trace. Rows of the faults table become test cases, codeOf turns a row into its text, and the
// shared test body appends an assignment to Marker and then looks whether Marker has a value. A
// separate test covers the other side: long flat code runs, while one overlong expression is
// refused.
struct Fault
{
    const char *name;
    const char *code;
    long number;
    int line;
};

// The test framework builds a new fixture for each row, so a name declared by one cannot turn up
// as a duplicate in another.
class CompileErrors : public ::testing::TestWithParam<Fault>
{
protected:
    std::unique_ptr<ScriptEngine> engine = CreateScriptEngine("VBScript");
};

const Fault faults[] = {
    {"UnterminatedText", "x = 1\ny = \"abc", 1033, 2},
    {"InvalidCharacter", "x = 1 $ 2", 1032, 1},
    {"InvalidNumber", "x = 1e999", 1031, 1},
    {"InvalidHexNumber", "x = &HFFFFFFFFF", 1031, 1},
    {"NotADate", "x = #13/45/2020#", 1002, 1},
    {"MissingCloseParenthesis", "x = (1 + 2", 1006, 1},
    {"MissingOperand", "x = 1 +", 1023, 1},
    {"TwoExpressions", "x = 1 2", 1025, 1},
    {"MissingThen", "If x\n  y = 1\nEnd If", 1017, 1},
    // A block left open is found at the end of the text (after the test's marker line).
    {"MissingEndIf", "If x Then\n  y = 1\n", 1014, 4},
    {"EndOfTheWrongBlock", "Sub A\nEnd Function", 1016, 2},
    {"MissingNext", "For i = 1 To 2\n  x = i\n", 1020, 4},
    {"MissingTo", "For i = 1 2\nNext", 1013, 1},
    {"LoopWithoutDo", "x = 1\nLoop", 1038, 2},
    {"StrayNext", "For i = 1 To 2\nNext\nNext", 1024, 3},
    {"MissingWend", "While x\n", 1018, 3},
    {"MissingLoop", "Do\n  x = 1\nEnd Sub", 1019, 3},
    {"TwoLoopTests", "Do While x\nLoop Until y", 1025, 2},
    {"MissingCase", "Select Case x\n  y = 1\nEnd Select", 1021, 2},
    {"MissingEndWith", "With x\n  .a = 1\n", 1014, 4},
    {"UnqualifiedMember", "x = 1\n.a = 1", 1002, 2},
    {"ExitForOutsideAFor", "Do\n  Exit For\nLoop", 1039, 2},
    {"ExitSubInAFunction", "Function F()\n  Exit Sub\nEnd Function", 1039, 2},
    {"DuplicateDim", "Dim a, b\nDim a", 1041, 2},
    {"DuplicateLocal", "Sub S(a)\n  Dim a\nEnd Sub", 1041, 2},
    {"OptionExplicitLate", "x = 1\nOption Explicit", 1042, 2},
    {"NestedProcedure", "Sub A\n  Sub B\n  End Sub\nEnd Sub", 1024, 2},
    {"VariableArrayBound", "n = 3\nDim a(n)", 1026, 2},
    {"ConstantFromAVariable", "n = 3\nConst c = n", 1045, 2},
    {"MissingIdentifier", "Dim 5", 1010, 1},
    {"LoopVariableNotAName", "For 1 = 1 To 2\nNext", 1040, 1},
    {"LoopCounterOfAnEnclosingLoop",
     "For i = 1 To 3\n  For j = 1 To 2\n    For I = 1 To 2\n"
     "    Next\n  Next\nNext",
     1040, 3},
    {"OnErrorGoToALabel", "On Error GoTo Handler", 1002, 1},
    {"ContinuedLinesCountInLines", "a = 1 + _\r\n  2\r\nb = )", 1023, 3},
    {"TooDeeplyNested", nullptr, 28, 1},
};

QString codeOf(const Fault &fault)
{
    if (fault.code)
        return QString::fromLatin1(fault.code);
    // The parentheses balance, 300 on each side, so depth is the sole fault.
    return QStringLiteral("x = ") + QString(300, QLatin1Char('(')) + QLatin1Char('1') +
           QString(300, QLatin1Char(')'));
}

} // namespace

TEST_P(CompileErrors, AreReportedWithTheirNumberAndLineAndRunNothing)
{
    const Fault &fault = GetParam();
    engine->AddCode("Dim Before");
    try {
        // The newline keeps the marker out of an unterminated text or an unfinished line before
        // it.
        engine->AddCode(codeOf(fault) + QStringLiteral("\nMarker = 1"));
        FAIL() << "no compile error";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, fault.number) << e.Description.toStdString();
    }
    // The number comes from the exception, the line from the error the engine keeps after the
    // throw.
    EXPECT_EQ(engine->Error().Line, fault.line);
    EXPECT_FALSE(engine->Eval("Marker").isValid()) << "nothing of the faulty code ran";
    EXPECT_TRUE(engine->Procedures().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faults, CompileErrors, ::testing::ValuesIn(faults),
                         [](const ::testing::TestParamInfo<Fault> &info) {
                             // The framework accepts letters, digits and underscores here, and
                             // each name must be unique.
                             return std::string(info.param.name);
                         });

TEST(Parsing, LongButFlatCodeIsFine)
{
    auto engine = CreateScriptEngine("VBScript");
    QString sum = QStringLiteral("x = 0");
    // 900 additions stay within the expression bound, and the 5000 statements below do not add up
    // towards it.
    for (int i = 0; i < 900; ++i)
        sum += QStringLiteral(" + 1");
    QString lines;
    for (int i = 0; i < 5000; ++i)
        lines += QStringLiteral("y = y + 1\n");
    engine->ExecuteStatement(sum + QLatin1Char('\n') + lines);
    EXPECT_EQ(engine->Eval("x").toInt(), 900);
    EXPECT_EQ(engine->Eval("y").toInt(), 5000);
    try {
        // The replace acts on the 200 plus signs alone, giving 900 + 200 = 1100 additions, which
        // is past the bound.
        engine->ExecuteStatement(sum + QString(200, QLatin1Char('+')).replace("+", " + 1"));
        FAIL() << "an overlong expression must be refused";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, 28);
        EXPECT_EQ(e.Description, QStringLiteral("Out of stack space: the expression is too long"));
    }
}
