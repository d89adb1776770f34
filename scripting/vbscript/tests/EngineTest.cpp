// The VBScript back end behind the script engine interface: modules, procedures, the error
// record and event, results and arguments at the edge, and the limits a host relies on.
#include "market/DataSeries.h"
#include "platform/Error.h"
#include "platform/TestDialogs.h"
#include "scripting/ScriptEngine.h"
#include "scripting/ScriptSeriesSource.h"
#include "scripting/vbscript/tests/TestObjects.h"
#include "testing/ScriptStopper.h"

#include <QDateTime>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace korvale;
using namespace korvale::testing;

namespace {

class VBScript : public ::testing::Test
{
protected:
    // The failure an operation raises, as "<number>: <description>".
    template <typename Operation> std::string failure(Operation &&operation)
    {
        try {
            operation();
        } catch (const Error &e) {
            return QStringLiteral("%1: %2").arg(e.Number).arg(e.Description).toStdString();
        }
        return "no failure";
    }

    TestDialogs dialogs;
    std::unique_ptr<ScriptEngine> engine = CreateScriptEngine("VBScript");
};

// Resets the engine from inside a running script.
class Resetter : public QObject
{
    Q_OBJECT
public:
    ScriptEngine *Engine = nullptr;
    QString Failure;
    Q_INVOKABLE void ResetEngine()
    {
        try {
            Engine->Reset();
        } catch (const Error &e) {
            Failure = e.Description;
        }
    }
};

} // namespace

TEST(ScriptLanguages, VBScriptIsKnownByName)
{
    for (const char *name : {"VBScript", "vbscript"}) {
        const auto engine = CreateScriptEngine(name);
        ASSERT_TRUE(engine) << name;
        EXPECT_EQ(engine->Language(), QStringLiteral("VBScript"));
    }
}

TEST(ScriptLanguages, BothLanguagesEvaluateOnePlusTwo)
{
    for (const char *name : {"VBScript", "JScript"}) {
        const QVariant three = CreateScriptEngine(name)->Eval("1+2");
        EXPECT_EQ(three.typeId(), QMetaType::Int) << name;
        EXPECT_EQ(three.toInt(), 3) << name;
    }
}

TEST_F(VBScript, ProceduresReportTheirArgumentsAndWhetherTheyReturnAValue)
{
    const QString code = "Function Total(a, b)\n  Total = a + b\nEnd Function\n"
                         "Sub Note(text)\nEnd Sub\nPrivate Sub Tick\nEnd Sub";
    engine->AddCode(code);
    QStringList procedures;
    for (const ScriptProcedure &p : engine->Procedures())
        procedures << QStringLiteral("%1/%2/%3").arg(p.Name).arg(p.NumArgs).arg(p.HasReturnValue);
    EXPECT_EQ(procedures, QStringList({"Total/2/1", "Note/1/0", "Tick/0/0"}));
    EXPECT_EQ(engine->Run("total", {2, 3}).toInt(), 5);
}

TEST_F(VBScript, AddingADefinitionAgainIsNameRedefinedAndAddsNothing)
{
    engine->AddCode("Function Total(a, b)\n  Total = a + b\nEnd Function");
    EXPECT_EQ(failure([&] { engine->AddCode("Dim Fresh\nFunction Total(a, b)\nEnd Function"); }),
              "1041: Name redefined: 'Total'");
    EXPECT_EQ(engine->Error().Line, 2);
    EXPECT_EQ(engine->Error().Text, QStringLiteral("Function Total(a, b)"));
    EXPECT_EQ(engine->Procedures().size(), 1);
    // The failed code declared nothing: Fresh is free, and so is a second Dim of it.
    engine->AddCode("Dim Fresh");
    EXPECT_EQ(failure([&] { engine->AddCode("Dim Fresh"); }), "1041: Name redefined: 'Fresh'");
    EXPECT_EQ(failure([&] { engine->AddCode("Sub A(x, x)\nEnd Sub"); }),
              "1041: Name redefined: 'x'");
}

TEST_F(VBScript, ModulesHaveTheirOwnScopeAndSeeTheGlobalModule)
{
    engine->AddCode("Dim Rate\nRate = 2\nFunction Level()\n  Level = 1\nEnd Function");
    ScriptModule &prices = engine->AddModule("Prices");
    prices.AddCode("Function Level()\n  Level = 5 * Rate\nEnd Function\n"
                   "Function Helper()\n  Helper = Later() + 1\nEnd Function");
    EXPECT_EQ(engine->Module(1).Name(), QStringLiteral("Global"));
    EXPECT_EQ(&engine->Module(2), &prices);
    EXPECT_EQ(engine->Module("PRICES").Run("Level").toInt(), 10);
    EXPECT_EQ(engine->Run("Level").toInt(), 1);
    // A Global procedure added after the module's code is found when the code first runs.
    engine->AddCode("Function Later()\n  Later = 41\nEnd Function");
    EXPECT_EQ(prices.Eval("Helper()").toInt(), 42);
    EXPECT_EQ(prices.Run("Later").toInt(), 41);
    // Module code runs in the module: its variables are not Global's.
    prices.ExecuteStatement("Dim Own : Own = 7");
    EXPECT_EQ(prices.Eval("Own").toInt(), 7);
    EXPECT_FALSE(engine->Eval("Own").isValid());
}

TEST_F(VBScript, OptionExplicitHoldsForItsModuleOnly)
{
    engine->AddModule("Strict").AddCode("Option Explicit\nSub Go()\n  y = 1\nEnd Sub");
    engine->AddModule("Loose").AddCode("Sub Go()\n  y = 1\nEnd Sub");
    engine->Module("Loose").Run("Go");
    EXPECT_EQ(failure([&] { engine->Module("Strict").Run("Go"); }),
              "500: Variable is undefined: 'y'");
    EXPECT_EQ(engine->Error().Line, 3);
    EXPECT_EQ(engine->Error().Text, QStringLiteral("  y = 1"));
}

TEST_F(VBScript, FailuresAreRecordedWithLineAndText)
{
    struct Case
    {
        QString code;
        std::string failure;
        int line;
        QString text;
    };
    const QList<Case> cases = {
        {"x = 1\r\ny = (2", "1006: Expected ')'", 2, "y = (2"},
        {"Sub Go()\n  Dim a(1)\n  a(5) = 1\nEnd Sub\nGo", "9: Subscript out of range", 3,
         "  a(5) = 1"},
        {"a = 1 + _\n  2\nb = a / 0", "11: Division by zero", 3, "b = a / 0"},
        {"Err.Raise 1000, \"Test\", \"my own\"", "1000: my own", 1,
         "Err.Raise 1000, \"Test\", \"my own\""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(failure([&] { engine->ExecuteStatement(c.code); }), c.failure);
        EXPECT_EQ(engine->Error().Line, c.line) << c.code.toStdString();
        EXPECT_EQ(engine->Error().Text, c.text);
    }
    engine->ClearError();
    EXPECT_EQ(engine->Error().Number, 0);
    EXPECT_EQ(failure([&] { engine->Run("Missing"); }),
              "35: Sub or Function not defined: 'Missing'");
    EXPECT_EQ(failure([&] { engine->Eval("1 +"); }), "1023: Expected expression");
    EXPECT_EQ(failure([&] { engine->Eval("1 2"); }), "1025: Expected end of statement");
}

TEST_F(VBScript, TheErrorEventComesBeforeTheCallerSeesTheFailure)
{
    engine->AddCode("Sub Work()\n  x = 1 / 0\nEnd Sub");
    QStringList order;
    QObject::connect(engine.get(), &ScriptEngine::ErrorRaised, [&] {
        order << QStringLiteral("event %1 line %2")
                     .arg(engine->Error().Number)
                     .arg(engine->Error().Line);
        // The failed operation has ended: the handler may set the engine up again.
        engine->Reset();
    });
    try {
        engine->Run("Work");
    } catch (const Error &e) {
        order << QStringLiteral("caller %1").arg(e.Number);
    }
    EXPECT_EQ(order, QStringList({"event 11 line 2", "caller 11"}));
    EXPECT_TRUE(engine->Procedures().isEmpty());
}

TEST_F(VBScript, ResetIsRefusedWhileAScriptRuns)
{
    Resetter resetter;
    resetter.Engine = engine.get();
    engine->AddObject("Resetter", &resetter);
    engine->AddCode("Sub Keep()\nEnd Sub");
    engine->ExecuteStatement("Resetter.ResetEngine");
    EXPECT_EQ(resetter.Failure,
              QStringLiteral("The script engine can't be reset while a script is running."));
    EXPECT_EQ(engine->Procedures().size(), 1);
    engine->Reset();
    EXPECT_TRUE(engine->Procedures().isEmpty());
    EXPECT_TRUE(engine->NamedObjects().isEmpty());
    EXPECT_EQ(failure([&] { engine->ExecuteStatement("Resetter.ResetEngine"); }),
              "424: Object required");
}

TEST_F(VBScript, ValuesCrossTheEdgeAsQVariants)
{
    EXPECT_FALSE(engine->Eval("Empty").isValid());
    const QVariant null = engine->Eval("Null");
    EXPECT_TRUE(null.isValid());
    EXPECT_TRUE(null.isNull());
    const QVariant nothing = engine->Eval("Nothing");
    EXPECT_TRUE(nothing.canConvert<QObject *>());
    EXPECT_EQ(nothing.value<QObject *>(), nullptr);
    EXPECT_EQ(engine->Eval("Array(1, \"a\", True)").toList(), QVariantList({1, "a", true}));
    EXPECT_EQ(engine->Eval("#3/4/2024 5:06:07 PM#").toDateTime(),
              QDateTime(QDate(2024, 3, 4), QTime(17, 6, 7)));
    EXPECT_EQ(engine->Eval("CSng(1.5)").typeId(), QMetaType::Float);
    EXPECT_EQ(engine->Eval("?\"text\"").toString(), QStringLiteral("text"));

    engine->AddCode("Function Describe(v)\n  Describe = TypeName(v) & \" \" & v\nEnd Function\n"
                    "Function Last(v)\n  Last = v(UBound(v))\nEnd Function");
    EXPECT_EQ(engine->Run("Describe", {QDate(2024, 1, 2)}).toString(),
              QStringLiteral("Date 1/2/2024"));
    EXPECT_EQ(engine->Run("Describe", {2.5}).toString(), QStringLiteral("Double 2.5"));
    const QVariantList list{1, "b"};
    EXPECT_EQ(engine->Run("Last", {QVariant(list)}).toString(), QStringLiteral("b"));
    EXPECT_EQ(failure([&] { engine->Run("Describe", {QVariant(list)}); }), "13: Type mismatch");
}

TEST_F(VBScript, ObjectsPassInAndOut)
{
    Basket basket;
    Counter counter;
    counter.Total = 4;
    engine->AddObject("Basket", &basket);
    engine->AddCode("Function Grow(c, n)\n  c.Add n\n  Set Grow = c\nEnd Function");
    const QVariant result = engine->Run("Grow", {QVariant::fromValue<QObject *>(&counter), 3});
    EXPECT_EQ(result.value<QObject *>(), &counter);
    EXPECT_EQ(counter.Total, 7);

    // An object the scripts own lives on after Eval hands it out, until the engine is reset.
    auto *made = qobject_cast<Counter *>(engine->Eval("Basket.Make(12)").value<QObject *>());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Total, 12);
    EXPECT_EQ(basket.Alive, 1);
    engine->Reset();
    EXPECT_EQ(basket.Alive, 0);
}

TEST_F(VBScript, AScriptedSeriesComesFromAVBScriptFunction)
{
    DataSeries chart;
    chart.SetName("Chart series");
    chart.Add(DataPoint::Included(7));
    std::shared_ptr<ScriptEngine> shared(CreateScriptEngine("VBScript"));
    shared->AddObject("Chart", &chart);
    shared->AddCode("Function Closes()\n  Closes = Array(1, 2.5, Null, \"x\", 4)\nEnd Function\n"
                    "Function Copied()\n  Set Copied = Chart\nEnd Function");
    ScriptSeriesSource source(shared);
    auto valuesOf = [](const DataSeries &series) {
        std::vector<float> values;
        for (const DataPoint &point : series.DataPoints)
            values.push_back(point.Excluded() ? -1.0f : point.Value);
        return values;
    };
    const auto closes = source.Evaluate("", "Closes");
    ASSERT_TRUE(closes);
    EXPECT_EQ(valuesOf(*closes), std::vector<float>({1, 2.5f, -1, -1, 4}));
    // A data series the function returns comes out as the object itself, and is copied.
    EXPECT_EQ(shared->Eval("Copied()").value<QObject *>(), &chart);
    const auto copied = source.Evaluate("", "Copied()");
    ASSERT_TRUE(copied);
    EXPECT_EQ(valuesOf(*copied), std::vector<float>({7}));
    EXPECT_EQ(copied->Name(), QStringLiteral("Chart series"));
}

TEST_F(VBScript, ScriptsCantReachOutsideTheProgram)
{
    for (const char *name :
         {"CreateObject", "GetObject", "LoadPicture", "Shell", "Kill", "FileCopy", "MkDir", "RmDir",
          "ChDir", "CurDir", "Environ", "SendKeys", "AppActivate"}) {
        const std::string expected =
            QStringLiteral("70: Permission denied: %1 is not available to scripts, which can't "
                           "create outside objects, use files or start programs")
                .arg(QLatin1String(name))
                .toStdString();
        EXPECT_EQ(
            failure([&] { engine->ExecuteStatement(QStringLiteral("x = %1(\"a\")").arg(name)); }),
            expected);
    }
    // New makes only the scripts' own classes and RegExp.
    EXPECT_EQ(failure([&] { engine->ExecuteStatement("Set x = New Thing"); }),
              "506: Class not defined: 'Thing'");
    EXPECT_EQ(failure([&] { engine->ExecuteStatement("Set x = New Scripting.FileSystemObject"); }),
              "506: Class not defined: 'Scripting'");
}

TEST_F(VBScript, RunawayRecursionEndsWithOutOfStackSpace)
{
    engine->AddCode("Function Deep(n)\n  Deep = Deep(n + 1)\nEnd Function\n"
                    "Function Depth(n)\n  On Error Resume Next\n  Depth = n\n"
                    "  Depth = Depth(n + 1)\nEnd Function");
    EXPECT_EQ(failure([&] { engine->Run("Deep", {1}); }),
              "28: Out of stack space: procedures call each other too deeply");
    EXPECT_EQ(engine->Error().Line, 2);
    // Caught on every level, the innermost call that could not be made ends the recursion.
    const int depth = engine->Run("Depth", {1}).toInt();
    EXPECT_GT(depth, 100);
    EXPECT_LE(depth, 1000);
    EXPECT_EQ(engine->Eval("1 + 1").toInt(), 2);
}

TEST_F(VBScript, TheHostCanStopARunningScript)
{
    int pulses = 0;
    engine->SetPulse([&] {
        if (++pulses == 2)
            engine->RequestStop();
    });
    engine->AddCode("Sub Forever()\n  On Error Resume Next\n  Do\n    n = n + 1\n  Loop\nEnd Sub");
    EXPECT_EQ(failure([&] { engine->Run("Forever"); }), "18: The script was stopped");
    EXPECT_EQ(pulses, 2);
    // The request is spent: the next script runs.
    EXPECT_EQ(engine->Eval("2 * 3").toInt(), 6);

    // A request from another thread stops the script as well.
    engine->SetPulse({});
    const ScriptStopper stopper(*engine, std::chrono::milliseconds(50));
    EXPECT_EQ(failure([&] { engine->Run("Forever"); }), "18: The script was stopped");
}

TEST_F(VBScript, DialogsGoThroughTheDialogServiceWhenAllowed)
{
    dialogs.Answer(MsgBox::Cancel);
    EXPECT_EQ(engine->Eval("MsgBox(\"Sell?\", vbOKCancel + vbExclamation, \"Order\")").toInt(),
              MsgBox::Cancel);
    dialogs.Answer(QStringLiteral("12"));
    EXPECT_EQ(engine->Eval("InputBox(\"How many?\", \"Order\", \"5\")").toString(),
              QStringLiteral("12"));
    // An argument left out between commas takes its default.
    engine->ExecuteStatement("MsgBox \"Saved\", , \"Order\"");
    ASSERT_EQ(dialogs.Prompts.size(), 3);
    EXPECT_EQ(dialogs.Prompts[0].text, QStringLiteral("Sell?"));
    EXPECT_EQ(dialogs.Prompts[0].title, QStringLiteral("Order"));
    EXPECT_EQ(dialogs.Prompts[0].style, MsgBox::OKCancel + MsgBox::Exclamation);
    EXPECT_EQ(dialogs.Prompts[1].text, QStringLiteral("How many?"));
    EXPECT_EQ(dialogs.Prompts[2].text, QStringLiteral("Saved"));
    EXPECT_EQ(dialogs.Prompts[2].title, QStringLiteral("Order"));
    EXPECT_EQ(dialogs.Prompts[2].style, MsgBox::OKOnly);

    engine->SetAllowUI(false);
    EXPECT_EQ(failure([&] { engine->ExecuteStatement("MsgBox \"hidden\""); }),
              "70: Permission denied: this script may not show dialogs");
    EXPECT_EQ(dialogs.Prompts.size(), 3);
}

TEST_F(VBScript, TheImmediateFormPrintsItsValue)
{
    QSignalSpy printed(engine.get(), &ScriptEngine::Printed);
    engine->ExecuteStatement("?1 + 2 : ? Null : ?\"a\" & \"b\"");
    ASSERT_EQ(printed.count(), 3);
    EXPECT_EQ(printed[0][0].toString(), QStringLiteral("3"));
    EXPECT_EQ(printed[1][0].toString(), QStringLiteral("Null"));
    EXPECT_EQ(printed[2][0].toString(), QStringLiteral("ab"));
}

TEST_F(VBScript, ADeletedProgramObjectReadsAsNothing)
{
    auto *counter = new Counter;
    engine->AddObject("Counter", counter);
    engine->ExecuteStatement("Set Kept = Counter");
    delete counter;
    EXPECT_TRUE(engine->Eval("Kept Is Nothing").toBool());
    EXPECT_EQ(failure([&] { engine->ExecuteStatement("Kept.Add 1"); }),
              "91: Object variable not set");
}

#include "EngineTest.moc"
