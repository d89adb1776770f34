#include "scripting/JScriptEngine.h"
#include "core/ScriptOwnership.h"
#include "platform/Error.h"
#include "scripting/HostObject.h"

#include <QJSEngine>
#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace korvale;

namespace {

// A program object as scripts see it: a property and a few methods.
class Counter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Total MEMBER Total)

public:
    int Total = 0;
    ScriptEngine *Engine = nullptr;
    QString ResetFailure;

    Q_INVOKABLE int Add(int amount) { return Total += amount; }
    // Asks the engine to reset while the calling script still runs.
    Q_INVOKABLE void ResetEngine()
    {
        try {
            Engine->Reset();
        } catch (const Error &e) {
            ResetFailure = e.Description;
        }
    }
};

// Hands scripts objects: new ones of their own, or one the program keeps.
class Shelf : public QObject
{
    Q_OBJECT

public:
    QObject Kept;
    QList<QPointer<QObject>> Given;

    Q_INVOKABLE QObject *Take()
    {
        auto *object = new QObject;
        SetScriptOwned(object);
        Given.append(object);
        return object;
    }
    Q_INVOKABLE QObject *Lend() { return ProgramOwned(&Kept); }
};

class JScript : public ::testing::Test
{
protected:
    std::unique_ptr<ScriptEngine> engine = CreateScriptEngine("JScript");
};

} // namespace

TEST(ScriptLanguages, JScriptIsKnownByNameAndOthersAreNot)
{
    ASSERT_TRUE(CreateScriptEngine("jscript"));
    EXPECT_EQ(CreateScriptEngine("JScript")->Language(), QStringLiteral("JScript"));
    EXPECT_EQ(CreateScriptEngine("Perl"), nullptr);
    EXPECT_EQ(CreateScriptEngine(""), nullptr);
}

TEST_F(JScript, TheGlobalModuleRunsCodeStatementsAndProcedures)
{
    ASSERT_EQ(engine->ModuleCount(), 1);
    EXPECT_EQ(engine->Module(1).Name(), QStringLiteral("Global"));
    engine->AddCode(
        "var hits = 0;\nfunction Scale(a, b) { return a * b; }\nfunction Tick() { hits += 1; }");
    engine->ExecuteStatement("Tick(); Tick();");
    EXPECT_EQ(engine->Eval("hits").toInt(), 2);
    EXPECT_EQ(engine->Run("Scale", {6, 7}).toInt(), 42);
    EXPECT_EQ(engine->Eval("[1, 2.5]").toList(), QVariantList({1, 2.5}));
    EXPECT_FALSE(engine->Eval("undefined").isValid());

    QStringList procedures;
    for (const ScriptProcedure &p : engine->Procedures())
        procedures << QStringLiteral("%1/%2/%3").arg(p.Name).arg(p.NumArgs).arg(p.HasReturnValue);
    EXPECT_EQ(procedures, QStringList({"Scale/2/1", "Tick/0/1"}));
}

TEST_F(JScript, ModulesKeepTheirDeclarationsApart)
{
    ScriptModule &prices = engine->AddModule("Prices");
    prices.AddCode("function Level() { return 5; }");
    engine->AddCode("function Level() { return 1; }");
    EXPECT_EQ(engine->Module("prices").Run("Level").toInt(), 5);
    EXPECT_EQ(engine->Module(2).Name(), QStringLiteral("Prices"));
    EXPECT_EQ(engine->Run("Level").toInt(), 1);
    EXPECT_THROW(engine->AddModule("PRICES"), Error);
    try {
        engine->Module("Missing");
        FAIL() << "a missing module must raise";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, ErrorNumber::InvalidProcedureCall);
    }
}

TEST_F(JScript, AFailureIsRecordedRaisedAndAnnounced)
{
    QSignalSpy announced(engine.get(), &ScriptEngine::ErrorRaised);
    struct Case
    {
        QString code;
        long number;
        QString description;
        int line;
        QString text;
    };
    const QList<Case> cases = {
        {"var a = 1;\nmissing();", ErrorNumber::UncaughtException, "missing is not defined", 2,
         "missing();"},
        {"var b = 2;\r\nvar c = (;", ErrorNumber::SyntaxError, "Expected token `)'", 2,
         "var c = (;"},
        {"throw 'stop'", ErrorNumber::UncaughtException, "stop", 0, ""},
    };
    for (const Case &c : cases) {
        try {
            engine->ExecuteStatement(c.code);
            ADD_FAILURE() << "no error from " << c.code.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.Number, c.number) << c.code.toStdString();
            EXPECT_EQ(e.Description, c.description);
        }
        EXPECT_EQ(engine->Error().Number, c.number);
        EXPECT_EQ(engine->Error().Description, c.description);
        EXPECT_EQ(engine->Error().Line, c.line) << c.code.toStdString();
        EXPECT_EQ(engine->Error().Text, c.text);
    }
    EXPECT_EQ(announced.count(), 3);
    engine->ClearError();
    EXPECT_EQ(engine->Error().Number, 0);
    EXPECT_THROW(engine->Run("NoSuchProcedure"), Error);
    EXPECT_EQ(engine->Error().Description, QStringLiteral("NoSuchProcedure is not defined"));
}

TEST_F(JScript, NamedObjectsReachEveryModuleAndTheirMembersCanBeGlobal)
{
    Counter counter;
    engine->AddObject("Counter", &counter, true);
    ScriptModule &later = engine->AddModule("Later");
    engine->ExecuteStatement("Counter.Add(2); Add(3); Total = Total + 10;");
    later.ExecuteStatement("Add(1)");
    EXPECT_EQ(counter.Total, 16);
    EXPECT_TRUE(engine->Procedures().isEmpty()); // published members are not the module's own
    EXPECT_THROW(engine->AddObject("Counter", &counter), Error);

    Counter plain;
    engine->AddObject("Plain", &plain);
    EXPECT_EQ(engine->Eval("typeof Plain.Add").toString(), QStringLiteral("function"));
    EXPECT_EQ(engine->Eval("typeof Total").toString(), QStringLiteral("number"));
}

TEST_F(JScript, ScriptsReachNothingButTheLanguageAndTheNamedObjects)
{
    for (const char *name : {"Qt", "XMLHttpRequest", "console", "print", "require", "process"})
        EXPECT_EQ(engine->Eval(QStringLiteral("typeof %1").arg(name)).toString(),
                  QStringLiteral("undefined"))
            << name;
}

TEST_F(JScript, ResetDropsEverythingButIsRefusedWhileAScriptRuns)
{
    Counter counter;
    counter.Engine = engine.get();
    engine->AddObject("Counter", &counter);
    engine->AddModule("Extra");
    engine->AddCode("function Keep() { return 1; }");
    engine->ExecuteStatement("Counter.ResetEngine()");
    EXPECT_EQ(counter.ResetFailure,
              QStringLiteral("The script engine can't be reset while a script is running."));
    EXPECT_EQ(engine->ModuleCount(), 2);

    engine->Reset();
    EXPECT_EQ(engine->ModuleCount(), 1);
    EXPECT_TRUE(engine->NamedObjects().isEmpty());
    EXPECT_EQ(engine->Eval("typeof Keep + typeof Counter").toString(),
              QStringLiteral("undefinedundefined"));
}

#include "JScriptEngineTest.moc"

TEST_F(JScript, ObjectsHandedToScriptsAreOwnedAsTheProgramMarkedThem)
{
    Shelf shelf;
    engine->AddObject("Shelf", &shelf);
    engine->ExecuteStatement("var taken = Shelf.Take(), lent = Shelf.Lend();");
    ASSERT_EQ(shelf.Given.size(), 1);
    EXPECT_EQ(QJSEngine::objectOwnership(shelf.Given[0]), QJSEngine::JavaScriptOwnership);
    // Left to itself, Qt's engine takes a parentless object that a method returns for its own.
    EXPECT_EQ(QJSEngine::objectOwnership(&shelf.Kept), QJSEngine::CppOwnership);
    // Once the engine is loaded it hears of each mark, whichever way the object then goes.
    QObject later;
    SetScriptOwned(&later);
    EXPECT_EQ(QJSEngine::objectOwnership(&later), QJSEngine::JavaScriptOwnership);
    SetScriptOwned(&later, false);
    EXPECT_EQ(QJSEngine::objectOwnership(&later), QJSEngine::CppOwnership);

    // The scripts' objects go with their engine; the program's stay.
    engine.reset();
    EXPECT_TRUE(shelf.Given[0].isNull());
    EXPECT_EQ(shelf.Kept.parent(), nullptr);
}

TEST(JScriptRuntime, IsLoadedWhenAModuleFirstRunsCode)
{
    int asked = 0;
    JScriptEngine engine([&asked](QString &failure) {
        ++asked;
        return JScriptEngine::ProgramRuntime(failure);
    });
    Counter counter;
    engine.AddObject("Counter", &counter, true);
    engine.AddModule("Later");
    EXPECT_TRUE(engine.Procedures().isEmpty());
    EXPECT_EQ(asked, 0);
    engine.ExecuteStatement("Add(2)");
    engine.Module("Later").ExecuteStatement("Counter.Add(3)");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(counter.Total, 5);
}

TEST(JScriptRuntime, AModuleThatCantBeLoadedGivesTheReason)
{
    QString failure;
    EXPECT_EQ(JScriptEngine::LoadRuntime({"/no/such/libkorvale_jscript.so"}, failure), nullptr);
    EXPECT_EQ(failure, QStringLiteral("/no/such/libkorvale_jscript.so: cannot open shared object "
                                      "file: No such file or directory"));
    EXPECT_EQ(JScriptEngine::LoadRuntime({"libm.so.6"}, failure), nullptr);
    EXPECT_EQ(failure, QStringLiteral("libm.so.6 is not a JScript module of this version of the "
                                      "program"));
    EXPECT_NE(JScriptEngine::LoadRuntime(
                  {"/no/such/libkorvale_jscript.so", "libkorvale_jscript.so"}, failure),
              nullptr);
}

TEST(JScriptRuntime, WithoutItEveryScriptFailsWithAClearMessage)
{
    JScriptEngine engine([](QString &failure) -> jscript::Runtime * {
        failure = QStringLiteral("libkorvale_jscript.so: cannot open shared object file");
        return nullptr;
    });
    Counter counter;
    engine.AddObject("Counter", &counter);
    QSignalSpy announced(&engine, &ScriptEngine::ErrorRaised);
    const QString message = QStringLiteral(
        "The JScript engine can't be loaded (libkorvale_jscript.so: cannot open shared object "
        "file). Choose VBScript as the script language in the settings, or install the program "
        "again.");
    const std::function<void()> uses[] = {[&] { engine.AddCode("var a = 1;"); },
                                          [&] { engine.Eval("1 + 1"); },
                                          [&] { engine.Run("Main"); }};
    for (const auto &use : uses) {
        try {
            use();
            ADD_FAILURE() << "a script ran without its engine";
        } catch (const Error &e) {
            EXPECT_EQ(e.Number, ErrorNumber::InvalidProcedureCall);
            EXPECT_EQ(e.Description, message);
        }
    }
    EXPECT_EQ(engine.Error().Description, message);
    EXPECT_EQ(announced.count(), 3);
    EXPECT_TRUE(engine.Procedures().isEmpty());
}
