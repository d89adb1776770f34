// Random and mutated scripts through the lexer, parser and compiler, with a fixed seed and
// bounded sizes: each one compiles or is refused with the engine's error; nothing crashes,
// hangs or escapes as another exception. Last, mutated scripts also run, against program
// objects, each stopped by the host's stop request when it runs on.
#include "platform/Error.h"
#include "platform/TestDialogs.h"
#include "scripting/vbscript/Compiler.h"
#include "scripting/vbscript/Parser.h"
#include "scripting/vbscript/Runtime.h"
#include "scripting/vbscript/VBScriptEngine.h"
#include "scripting/vbscript/tests/TestObjects.h"

#include <gtest/gtest.h>
#include <random>

using namespace korvale;
using namespace korvale::vbscript;

namespace {

// Feeds generated text to the parser and compiler and sorts each outcome into compiled or refused.
// The compile tests go through compiles, which gives true for success and false for a
// korvale::Error, and lets another exception out to fail the test. Text comes from three sources:
// words drawn from vocabulary, seeds damaged by mutated, and hand-built texts that are huge or
// deeply nested. The last test hands damaged seeds to a full engine, which also runs them. The
// random tests each start their own generator from Seed, so a failing case comes back as long as
// the order of the draws is unchanged.
constexpr unsigned Seed = 20240611;

// Each entry goes into the text as it stands, so partial tokens such as a lone quote or # are
// useful members. The comment entries carry their own newline; without it a comment would swallow
// the words drawn after it. A word listed twice, such as Step, is drawn twice as often.
const char *const vocabulary[] = {
    "If",       "Then",       "Else",     "ElseIf", "End",    "Sub",     "Function",   "For",
    "Each",     "In",         "To",       "Step",   "Next",   "Do",      "Loop",       "While",
    "Until",    "Wend",       "Select",   "Case",   "With",   "Dim",     "ReDim",      "Preserve",
    "Const",    "Set",        "Let",      "Call",   "Exit",   "On",      "Error",      "Resume",
    "GoTo",     "Option",     "Explicit", "ByVal",  "ByRef",  "Public",  "Private",    "Not",
    "And",      "Or",         "Xor",      "Eqv",    "Imp",    "Mod",     "Is",         "Nothing",
    "Null",     "Empty",      "True",     "False",  "New",    "Class",   "x",          "y",
    "total",    "Err",        "Len",      "Array",  "UBound", "MsgBox",  "Now",        "(",
    ")",        ",",          ".",        "=",      "+",      "-",       "*",          "/",
    "\\",       "^",          "&",        "<",      ">",      "<>",      "<=",         ">=",
    "?",        ":",          "\n",       "\r\n",   " _\n",   "'note\n", "Rem note\n", "0",
    "1",        "32768",      "2.5",      "1E3",    "&HFF",   "&O7",     "\"s\"",      "\"a\"\"b\"",
    "\"",       "#1/2/2003#", "#",        "_",      "$",      "\t",      "   ",        "Class",
    "Property", "Get",        "Default",  "Me",     "RegExp", "Step",    "=>",         "=<",
    "><",       "&hi",        "&o",
};

// Valid scripts that the mutations start from.
const char *const seeds[] = {
    "Option Explicit\nDim a, b(3)\nConst Rate = 0.5\na = 1 + 2 * 3 ^ 2 - -1\n"
    "b(0) = \"x\" & a\nReDim Preserve b(5)\n",
    "Function Fact(n)\n  If n <= 1 Then\n    Fact = 1\n  ElseIf n > 100 Then\n    Fact = 0\n"
    "  Else\n    Fact = n * Fact(n - 1)\n  End If\nEnd Function\n?Fact(5)\n",
    "Sub Scan(ByVal n, ByRef out)\n  Dim i\n  For i = 1 To n Step 2\n    out = out & i\n"
    "  Next\nEnd Sub\nScan 10, s : Call Scan(3, s) : Scan (1), s\n",
    "For Each v In Array(1, 2, 3)\n  Select Case v\n    Case 1, 2: ?\"low\"\n"
    "    Case Else: ?\"high\"\n  End Select\nNext\n",
    "n = 0\nDo While n < 3 : n = n + 1 : Loop\nDo : n = n - 1 : Loop Until n = 0\n"
    "While n < 2\n  n = n + 1\nWend\n",
    "On Error Resume Next\nx = 1 / 0\nIf Err.Number <> 0 Then Err.Clear Else x = 2\n"
    "On Error GoTo 0\n' comment\nRem remark\ny = #1/2/2003# + _\n  1\n",
    "With Counter\n  .Total = .Total + 1\n  .Add 5\n  ?.Describe(\"a\", True)\nEnd With\n"
    "Set c = Counter : If c Is Nothing Then ?\"none\"\n",
    "s = Replace(Mid(\"trade\", 2), \"a\", \"A\") & Left(\"x\", 1)\n"
    "?FormatNumber(1234.5, 2) & DateAdd(\"d\", 1, Now) & TypeName(&HFFFF)\n",
    "Class Account\n  Private m_balance\n  Public Default Property Get Balance\n"
    "    Balance = m_balance\n  End Property\n  Public Property Let Balance(v)\n"
    "    m_balance = v\n  End Property\n  Private Sub Class_Terminate\n    n = n + 1\n"
    "  End Sub\n  Public Function Self()\n    Set Self = Me\n  End Function\nEnd Class\n"
    "Set a = New Account : a.Balance = -3^2 : ?a & CCur(1.5) & Hex(255)\nSet a = Nothing\n",
    "Set re = New RegExp\nre.Pattern = \"(\\w+)@(\\w+)\"\nre.Global = True\n"
    "For Each m In re.Execute(\"joe@home\") : ?m.SubMatches(1) : Next\n"
    "?re.Replace(\"a@b\", \"$2 at $1\") & (1 => 2) &hi\n",
    // Inputs that once exhausted the stack, the memory or the person's patience.
    "Do : x = Replace(Space(100000), \" \", \"ab\") : Loop\n",
    "a = Array() : For i = 1 To 1000000 : a = Array(a) : Next\n",
    "For i = 1 To 40 : a = Array(a, a) : Next\n",
    "s = \"x\" : Do : s = s & s : Loop\n",
};

// Compiles the code into a fresh module; true when it compiled.
bool compiles(const QString &code)
{
    // A new engine, runtime and module for each text keep the declarations of one from making the
    // next fail. They are destroyed in reverse order, so the module goes before the runtime and
    // engine it was built on.
    VBScriptEngine engine;
    Runtime rt(engine);
    ModuleScope module(rt, nullptr);
    auto text = std::make_shared<Source>();
    // The split is at the line feed alone, so a line that ended in "\r\n" keeps its carriage
    // return here.
    text->Lines = code.split(QLatin1Char('\n'));
    try {
        Compiler compiler(module, text);
        // The text is parsed and compiled but never run, which is why a seed that loops forever
        // can pass through here.
        compiler.CompileCode(Parser(code).ParseCode());
        return true;
    } catch (const korvale::Error &) {
        // Errors of the parser and of the compiler both end here, so false does not tell which of
        // them refused the text.
        return false;
    }
}

// The space after each word keeps neighbours from joining: "<" followed by "=" gives "< =", so
// two-character operators need entries of their own in the vocabulary.
QString randomScript(std::mt19937 &random)
{
    std::uniform_int_distribution<int> length(1, 300);
    // Both bounds of the distribution are inclusive, hence the size less one.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(vocabulary) - 1);
    QString code;
    for (int i = length(random); i > 0; --i) {
        code += QString::fromLatin1(vocabulary[pick(random)]);
        code += QLatin1Char(' ');
    }
    return code;
}

// Works on its own copy and applies one to eight edits, each to the result of the one before. An
// edit may leave the text as it was, or empty it; the loop then ends, because the edits need a
// valid index.
QString mutated(QString code, std::mt19937 &random)
{
    // The null character is appended as a QChar, so it counts in odd.size() and can be drawn like
    // the others.
    static const QString odd = QStringLiteral("\"#_:.()'\n\r\t\\&?=,\xe9\u20ac") + QChar(0);
    // Gives an index from 0 to size - 1. The max keeps the upper bound from falling to -1, which
    // the distribution does not allow; for size 0 the result 0 is still no valid index, so callers
    // pass something that is not empty.
    auto position = [&](qsizetype size) {
        return std::uniform_int_distribution<qsizetype>(0,
                                                        std::max<qsizetype>(size, 1) - 1)(random);
    };
    const int mutations = std::uniform_int_distribution<int>(1, 8)(random);
    for (int m = 0; m < mutations && !code.isEmpty(); ++m) {
        const qsizetype at = position(code.size());
        switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0: // delete a few characters
            // A count that reaches past the end removes just what is there.
            code.remove(at, std::uniform_int_distribution<int>(1, 6)(random));
            break;
        case 1: // insert a word of the language
            code.insert(
                at, QString::fromLatin1(vocabulary[position(qsizetype(std::size(vocabulary)))]));
            break;
        case 2: // replace a character by an unusual one
            code[at] = odd[position(odd.size())];
            break;
        case 3: { // repeat a piece
            const qsizetype length = std::uniform_int_distribution<qsizetype>(1, 40)(random);
            // mid returns a separate copy, cut off at the end of the text, so inserting it into
            // its own source is sound. With "abc", at 1 and length 40 the piece is "bc" and the
            // result "abcbc".
            code.insert(at, code.mid(at, length));
            break;
        }
        case 4: // cut the rest
            // A cut at 0 leaves an empty text, which is returned as a case of its own.
            code.truncate(at);
            break;
        default: { // swap two lines
            QStringList lines = code.split(QLatin1Char('\n'));
            // The two positions may be drawn in either order, but a swap gives the same result
            // both ways. Equal positions change nothing, and a text of one line stays whole.
            std::swap(lines[position(lines.size())], lines[position(lines.size())]);
            code = lines.join(QLatin1Char('\n'));
            break;
        }
        }
    }
    return code;
}

} // namespace

TEST(ParserFuzz, TheSeedsCompile)
{
    // A seed that no longer compiles would have the mutations start from broken text and seldom
    // get past the parser, so the seeds are checked unchanged.
    for (const char *seed : seeds)
        EXPECT_TRUE(compiles(QString::fromLatin1(seed))) << seed;
}

TEST(ParserFuzz, RandomWordSequencesCompileOrAreRefused)
{
    std::mt19937 random(Seed);
    int compiled = 0;
    const int runs = 20000;
    // The bool counts as 0 or 1 in the sum.
    for (int i = 0; i < runs; ++i)
        compiled += compiles(randomScript(random));
    // Nearly all of them are refused; the point is that every one comes back.
    EXPECT_LT(compiled, runs);
}

TEST(ParserFuzz, MutatedScriptsCompileOrAreRefused)
{
    // The offset gives this test another stream of draws than the random words have.
    std::mt19937 random(Seed + 1);
    int compiled = 0;
    int runs = 0;
    for (const char *seed : seeds) {
        // One generator runs through all the seeds, so adding or moving a seed changes the
        // mutations of those after it. The 14 seeds give 14000 texts.
        for (int i = 0; i < 1000; ++i, ++runs)
            compiled += compiles(mutated(QString::fromLatin1(seed), random));
    }
    // The two bounds guard the mutator itself: no text compiling would mean the damage is too
    // heavy, and all compiling that it does nothing.
    EXPECT_GT(compiled, 0);
    EXPECT_LT(compiled, runs);
}

TEST(ParserFuzz, HugeButFlatTextsCompile)
{
    const int n = 100000;
    // One text literal of a million characters: a single token, however long, adds no nesting.
    EXPECT_TRUE(
        compiles(QStringLiteral("x = \"") + QString(n * 10, QLatin1Char('a')) + QLatin1Char('"')));
    // 100000 empty statements, then as many continued lines, neither of which holds an expression.
    EXPECT_TRUE(compiles(QStringLiteral(":").repeated(n) + QStringLiteral(" _\n").repeated(n)));
    EXPECT_TRUE(compiles(QStringLiteral("x = 1\n").repeated(n)));
}

TEST(ParserFuzz, PathologicalTextsAreRefusedWithoutExhaustingTheStack)
{
    // Far beyond every nesting bound, small enough to stay quick under the sanitizers.
    const int n = 20000;
    // Some of these would be refused for a missing end alone. The chains of "-", "Not" and " + 1"
    // are complete expressions, so there the refusal has to come from a bound. The array of
    // 99999999 elements and the negated date are short texts, refused for their values.
    const QString texts[] = {
        QStringLiteral("x = ") + QString(n, QLatin1Char('(')) + QLatin1Char('1'),
        QStringLiteral("x = ") + QString(n, QLatin1Char('-')) + QLatin1Char('1'),
        QStringLiteral("x = ") + QStringLiteral("Not ").repeated(n) + QLatin1Char('1'),
        QStringLiteral("x = 1") + QStringLiteral(" + 1").repeated(n),
        QStringLiteral("x = a") + QStringLiteral(".b").repeated(n),
        QStringLiteral("x = a") + QStringLiteral("(1)").repeated(n),
        QStringLiteral("If x Then\n").repeated(n),
        QStringLiteral("If x Then ").repeated(n) + QStringLiteral("y = 1"),
        QStringLiteral("Do\n").repeated(n),
        QStringLiteral("With x\n").repeated(n),
        QStringLiteral("Select Case x\nCase 1\n").repeated(n),
        QStringLiteral("Sub A(") + QStringLiteral("p, ").repeated(n) +
            QStringLiteral("q)\nEnd Sub"),
        QStringLiteral("Dim a(") + QStringLiteral("1, ").repeated(n) + QStringLiteral("1)"),
        QStringLiteral("Dim a(99999999)"),
        QStringLiteral("Const c = -#1/1/100#"),
    };
    for (const QString &text : texts)
        EXPECT_FALSE(compiles(text)) << text.left(40).toStdString();
}

TEST(ScriptFuzz, MutatedScriptsRunOrFailWithAScriptError)
{
    // The vocabulary contains MsgBox, so a mutated script can ask for a dialog; this object stays
    // alive for all the runs.
    TestDialogs dialogs;
    std::mt19937 random(Seed + 2);
    int ran = 0;
    int runs = 0;
    for (int round = 0; round < 150; ++round) {
        for (const char *seed : seeds) {
            // New objects for each run keep a script that changes a total from affecting the next.
            // They are declared before the engine, which receives their addresses, and so are
            // destroyed after it.
            korvale::testing::Counter counter;
            korvale::testing::Counter first;
            korvale::testing::Quotes quotes;
            korvale::testing::Basket basket;
            quotes.Values = {1, 2.5, 4};
            basket.Items = {&first};
            VBScriptEngine engine;
            // Stopped early, and bounded tightly, so that the runaway seeds end soon.
            Limits limits;
            // Works with the handler set by SetPulse: the first pulse already asks for the stop,
            // so a looping script gets about one interval.
            limits.PulseMilliseconds = 5;
            // 4194304. The seed that doubles "x" reaches this length after 22 rounds, and the next
            // round would go past it.
            limits.MaxTextLength = 1 << 22;
            limits.MaxMemory = 256 << 20;
            engine.SetLimits(limits);
            engine.AddObject("Counter", &counter, true);
            engine.AddObject("Quotes", &quotes);
            engine.AddObject("Basket", &basket);
            // The handler holds a reference to the engine, which is valid because both belong to
            // this one round.
            engine.SetPulse([&engine] { engine.RequestStop(); });
            ++runs;
            try {
                // AddCode compiles and runs the text, so an error caught below may come from
                // either step. ran is raised after it returns and so counts the scripts that ended
                // without an error.
                engine.AddCode(mutated(QString::fromLatin1(seed), random));
                ++ran;
            } catch (const korvale::Error &) {
            }
        }
    }
    EXPECT_GT(ran, 0);
    EXPECT_LT(ran, runs);
}
