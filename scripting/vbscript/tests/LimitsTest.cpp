// The bounds that keep a script stoppable and its memory finite: the stop request seen by the
// clock and inside long built-ins, arrays nested without end, and texts and heaps that grow
// without end.
#include "platform/Error.h"
#include "scripting/vbscript/VBScriptEngine.h"
#include "scripting/vbscript/tests/TestObjects.h"

#include <gtest/gtest.h>

using namespace korvale;
using namespace korvale::testing;

namespace {

class Limits : public ::testing::Test
{
protected:
    // The failure of adding the code, as "<number>: <description>".
    std::string failure(const QString &code)
    {
        try {
            engine.AddCode(code);
        } catch (const Error &e) {
            return QStringLiteral("%1: %2").arg(e.Number).arg(e.Description).toStdString();
        }
        return "no failure";
    }

    // Stops the script the first time the host's pulse runs, as Esc does.
    void stopOnFirstPulse()
    {
        engine.SetPulse([this] {
            ++pulses;
            engine.RequestStop();
        });
    }

    VBScriptEngine engine;
    int pulses = 0;
};

} // namespace

TEST_F(Limits, ASlowLoopSeesTheStopRequestByTheClock)
{
    stopOnFirstPulse();
    EXPECT_EQ(failure("n = 0\nDo\n  x = Replace(Space(100000), \" \", \"ab\")\n  n = n + 1\nLoop"),
              "18: The script was stopped");
    // Looked at only every 4,096 passes, a pass of this loop would keep the script running for
    // about 40 seconds after the request. How many passes end before the clock's first look
    // depends on the machine's speed (none, on a busy one: the look inside Replace comes first).
    EXPECT_EQ(pulses, 1);
    EXPECT_LT(engine.Eval("n").toInt(), 4096);
}

TEST_F(Limits, ALongBuiltInSeesTheStopRequestWhileItWorks)
{
    vbscript::Limits limits;
    limits.PulseMilliseconds = 0; // the pulse runs at the first look
    engine.SetLimits(limits);
    stopOnFirstPulse();
    Counter counter;
    counter.Label = QString(8 << 20, QLatin1Char('a')) + QLatin1Char('b');
    engine.AddObject("Counter", &counter);
    QStringList printed;
    QObject::connect(&engine, &ScriptEngine::Printed,
                     [&](const QString &text) { printed << text; });
    // No loop and no call before it: the only look at the stop request is inside InStr, and
    // one inside each of the others.
    for (const char *code :
         {"x = InStr(1, Counter.Label, \"B\", vbTextCompare)", "x = InStrRev(Counter.Label, \"c\")",
          "x = Replace(Counter.Label, \"a\", \"c\")", "x = UCase(Counter.Label)",
          "x = Split(Counter.Label, \"a\")", "x = StrReverse(Counter.Label)",
          "x = Space(9000000)"}) {
        pulses = 0;
        EXPECT_EQ(failure(QString::fromLatin1(code) + QStringLiteral("\n?\"done\"")),
                  "18: The script was stopped")
            << code;
        EXPECT_EQ(pulses, 1) << code;
    }
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(Limits, ArraysNestedAMillionDeepAreMadeAndFreedWithoutRecursion)
{
    engine.AddCode("a = Array()\nFor i = 1 To 1000000\n  a = Array(a)\nNext\n"
                   "b = a\nb(0) = 1\nc = a(0)(0)(0)");
    EXPECT_EQ(engine.Eval("UBound(a) & IsArray(a(0)) & IsArray(c) & b(0)").toString(),
              "0TrueTrue1");
    // Handed to the program they would be a list nested a million deep.
    EXPECT_EQ(failure("Dim kept : kept = a(0)(0)(0)(0)"), "no failure");
    try {
        engine.Eval("a");
        ADD_FAILURE() << "a million levels handed over";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, ErrorNumber::OutOfStackSpace);
    }
    engine.ExecuteStatement("a = Empty : b = Empty : c = Empty : kept = Empty");
}

TEST_F(Limits, AnArrayOfItselfDoubledFortyTimesCostsNoMemory)
{
    engine.AddCode("a = Empty\nFor i = 1 To 40\n  a = Array(a, a)\nNext");
    EXPECT_EQ(engine.Eval("UBound(a) & UBound(a(1)(0)(1))").toString(), "11");
    // Written out for the program it would be 2^40 values.
    try {
        engine.Eval("a");
        ADD_FAILURE() << "2^40 values handed over";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, ErrorNumber::OutOfMemory);
    }
}

TEST_F(Limits, ATextDoubledWithoutEndRunsOutOfMemory)
{
    vbscript::Limits limits;
    limits.MaxTextLength = 1 << 22;
    engine.SetLimits(limits);
    // Both ways of joining texts: a new text from two, and one appended to in place.
    EXPECT_EQ(failure("s = \"x\"\nDo\n  s = s & s\nLoop"), "7: Out of memory");
    EXPECT_EQ(engine.Eval("Len(s)").toInt(), 1 << 22);
    EXPECT_EQ(failure("Dim t\nt = \"x\"\nFor i = 1 To 40\n  t = t & t & \"y\"\nNext"),
              "7: Out of memory");
    EXPECT_EQ(engine.Eval("Len(t)").toInt(), (1 << 22) - 1);
    EXPECT_EQ(failure("u = Space(4194304) & \"z\""), "7: Out of memory");
    EXPECT_EQ(failure("u = String(4194305, \"z\")"), "7: Out of memory");
}

TEST_F(Limits, AScriptsHeapIsBounded)
{
    vbscript::Limits limits;
    limits.MaxMemory = 64 << 20;
    engine.SetLimits(limits);
    EXPECT_EQ(failure("ReDim a(1000)\nFor i = 0 To 1000\n  a(i) = Space(100000) & i\nNext"),
              "7: Out of memory");
    EXPECT_LT(engine.Eval("i").toInt(), 1000);
    // The memory is the script's again once it let go of what it held.
    engine.ExecuteStatement("a = Empty");
    EXPECT_EQ(failure("ReDim a(100)\nFor i = 0 To 100\n  a(i) = Space(100000) & i\nNext"),
              "no failure");
}
