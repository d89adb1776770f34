/*
 * Checks how the host sets up a script engine in the language of the settings, publishes named
 * objects to it and loads the script modules into it. A set-up must come before loading, and
 * failures appear as a false result with a prompt. Objects kept in Application.Contents belong to
 * the host and outlive a set-up, while an object made on first use is asked for again afterwards.
 * The tests of ScriptSetup run in both languages, and the last one covers the window layers that
 * attach to a host when it is registered.
 */
#include "platform/Error.h"
#include "scripting/tests/ScriptingFixture.h"

using namespace korvale;
using namespace korvale::testing;

namespace {

// Runs its tests once for each language. ScriptingApp is already a test fixture, so the parameter
// comes from WithParamInterface; TestWithParam would bring in a second Test base.
class ScriptSetup : public ScriptingApp, public ::testing::WithParamInterface<const char *>
{
protected:
    // The parameter can be read here because it is set before the fixture is constructed. It has
    // to reach ScriptingApp as the language of the settings before the first set-up.
    ScriptSetup() : ScriptingApp(QString::fromLatin1(GetParam())) {}
    bool vb() const { return QLatin1String(GetParam()) == QLatin1String("VBScript"); }
};

// Keeps the engine's order, so a comparison checks the order of publishing as well as the names.
QStringList namesOf(const ScriptEngine &engine)
{
    QStringList names;
    for (const auto &named : engine.NamedObjects())
        names << named.Name;
    return names;
}

} // namespace

TEST_P(ScriptSetup, GivesTheEngineOfTheLanguageWithTheNamedObjectsInOrder)
{
    int finished = 0;
    // Set before the set-up, since the set-up itself makes the call.
    Host().SetupFinished = [&] { ++finished; };
    ASSERT_TRUE(Host().SetupScriptControl());
    EXPECT_EQ(Engine().Language(), QString::fromLatin1(GetParam()));
    EXPECT_EQ(Engine().Eval("1+2").toInt(), 3);
    EXPECT_EQ(namesOf(Engine()), (QStringList{"Application", "Views"}));
    EXPECT_TRUE(Engine().AllowUI());
    EXPECT_EQ(finished, 1);
    // Members are global: the recorder's method without its object's name.
    Engine().ExecuteStatement(vb() ? "Record \"bare\"" : "Record('bare')");
    EXPECT_EQ(recorder.Calls, QStringList{"bare"});
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

// An object published to be made on first use (a window) is made when a script first names it
// or one of its members, once for every module of the engine, and never by a set-up.
TEST_P(ScriptSetup, AnObjectMadeOnFirstUseIsMadeWhenAScriptFirstUsesIt)
{
    int made = 0;
    // The meta-object is given along with the function, so the members can be made global while
    // there is no object yet.
    Host().SetNamedObject(QStringLiteral("Views"), Recorder::staticMetaObject, [&]() -> QObject * {
        ++made;
        return &recorder;
    });
    ASSERT_TRUE(Host().SetupScriptControl());
    EXPECT_EQ(namesOf(Engine()), (QStringList{"Application", "Views"}));
    EXPECT_EQ(Engine().Eval("1+2").toInt(), 3);
    // Neither the set-up nor a script that doesn't mention the object has made it.
    EXPECT_EQ(made, 0);

    // A member made global reaches the object, made then.
    Engine().ExecuteStatement(vb() ? "Record \"bare\"" : "Record('bare')");
    EXPECT_EQ(made, 1);
    ScriptModule &other = Engine().AddModule("Other");
    other.ExecuteStatement(vb() ? "Views.Record \"named\"" : "Views.Record('named')");
    // Count, used bare in another module, sees both calls. That module therefore shares the object
    // made for the first one.
    EXPECT_EQ(other.Eval("Count").toInt(), 2);
    EXPECT_EQ(recorder.Calls, (QStringList{"bare", "named"}));
    EXPECT_EQ(made, 1);

    // The next set-up asks the source again, when a script uses the name.
    ASSERT_TRUE(Host().SetupScriptControl());
    EXPECT_EQ(made, 1);
    // The source returns the same recorder, so its two calls are still counted, while made rises
    // to 2 at this use.
    EXPECT_EQ(Engine().Eval("Views.Count").toInt(), 2);
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_P(ScriptSetup, ContentsOfApplicationOutliveSetupAndLoading)
{
    ASSERT_TRUE(Host().SetupScriptControl());
    // The two languages differ in syntax here: VBScript calls without brackets and can read an
    // entry through the default member, where the JScript code names Item.
    Engine().ExecuteStatement(vb() ? "Application.Contents.Add 42, \"answer\""
                                   : "Application.Contents.Add(42, 'answer')");
    // Both steps that renew the scripts come between storing the 42 and reading it.
    ASSERT_TRUE(Host().SetupScriptControl());
    ASSERT_TRUE(Modules().LoadScripts());
    EXPECT_EQ(
        Engine()
            .Eval(vb() ? "Application.Contents(\"answer\")" : "Application.Contents.Item('answer')")
            .toInt(),
        42);
    EXPECT_EQ(Host().Application().ContentsCollection().Count(), 1);
}

TEST_P(ScriptSetup, LoadingStopsAtTheModuleThatDoesNotCompile)
{
    AddModule("A", vb() ? "Function Twice(n)\nTwice = n * 2\nEnd Function"
                        : "function Twice(n) { return n * 2; }");
    // The parameter list is left open, which neither language can compile.
    AddModule("B", vb() ? "Sub Broken(\nEnd Sub" : "function Broken( {");
    AddModule("C", vb() ? "Sub Later()\nEnd Sub" : "function Later() {}");
    ASSERT_TRUE(Host().SetupScriptControl());
    EXPECT_FALSE(Modules().LoadScripts());
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].title, "Module; B");
    EXPECT_TRUE(Dialogs.Prompts[0].text.contains("Line 1"));
    // The modules before the failing one stay loaded and can be called: Twice(21) gives 42.
    EXPECT_EQ(Engine().Module("A").Run("Twice", {21}).toInt(), 42);
    EXPECT_EQ(Engine().ModuleCount(), 3); // Global, A and the module B was given
    // Loading stopped before C, so the engine has no module of that name.
    EXPECT_THROW(Engine().Module("C"), Error);
}

TEST_P(ScriptSetup, AFailureInGlobalIsTitledGlobal)
{
    // Code that is wrong in the respective language, put into the module whose code is global. It
    // is reported in the same way as that of a named module.
    AddModule("Global", vb() ? "If Then" : "}");
    ASSERT_TRUE(Host().SetupScriptControl());
    EXPECT_FALSE(Modules().LoadScripts());
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].title, "Module; Global");
}

TEST_P(ScriptSetup, ASetupWhileAScriptRunsIsRefused)
{
    ASSERT_TRUE(Host().SetupScriptControl());
    // Starts as true, so a false afterwards proves that the set-up was tried during the script and
    // refused.
    bool during = true;
    // Record calls this while the statement is still being executed, which is what makes the
    // engine busy.
    recorder.OnCall = [&] { during = Host().SetupScriptControl(); };
    Engine().ExecuteStatement(vb() ? "Record \"x\"" : "Record('x')");
    EXPECT_FALSE(during);
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_EQ(Dialogs.Messages()[0], "The script engine can't be reset while a script is running.");
    // The engine the script ran in is still there and still works.
    EXPECT_EQ(Engine().Eval("2*3").toInt(), 6);
}

TEST_P(ScriptSetup, AMissingKeyOfContentsIsAScriptErrorTheScriptCanTrap)
{
    ASSERT_TRUE(Host().SetupScriptControl());
    // VBScript traps the error with On Error Resume Next and reads its number from Err; JScript
    // uses try and catch. Had the missing key raised nothing, the JScript probe would return 'no'.
    if (vb()) {
        Engine().AddCode("Function Probe()\nOn Error Resume Next\nDim v\n"
                         "v = Application.Contents(\"none\")\nProbe = Err.Number\nEnd Function");
        EXPECT_EQ(Engine().Run("Probe").toInt(), ErrorNumber::InvalidProcedureCall);
    } else {
        Engine().AddCode("function Probe() { try { Application.Contents.Item('none'); "
                         "return 'no'; } catch (e) { return 'caught'; } }");
        EXPECT_EQ(Engine().Run("Probe").toString(), "caught");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScriptSetup, ::testing::Values("VBScript", "JScript"));

class ScriptLanguage : public ScriptingApp
{
};

TEST_F(ScriptLanguage, AnEmptyOrUnknownLanguageFailsWithoutNamedObjects)
{
    // A working engine comes first, so the failing set-ups below also have to leave none of its
    // named objects behind.
    ASSERT_TRUE(Host().SetupScriptControl());
    for (const QString language : {"", "Python"}) {
        Dialogs.Prompts.clear();
        Globals.Settings.ScriptLanguage = language;
        int finished = 0;
        // SetupFinished is called after a failed set-up too, once for each attempt.
        Host().SetupFinished = [&] { ++finished; };
        EXPECT_FALSE(Host().SetupScriptControl());
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList{QStringLiteral("The script language \"%1\" is not known: choose "
                                             "VBScript or JScript in the settings.")
                                  .arg(language)});
        EXPECT_TRUE(Engine().NamedObjects().isEmpty());
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(ScriptLanguage, AChangedLanguageTakesEffectAtTheNextSetup)
{
    ASSERT_TRUE(Host().SetupScriptControl());
    EXPECT_EQ(Engine().Language(), "VBScript");
    // The name in the settings is matched without regard to case, and the engine reports it in its
    // own spelling, JScript.
    Globals.Settings.ScriptLanguage = "jscript";
    ASSERT_TRUE(Host().SetupScriptControl());
    EXPECT_EQ(Engine().Language(), "JScript");
    // The host and Globals must hold the same engine after the change, or callers of the one would
    // use a different engine from callers of the other.
    EXPECT_EQ(Host().Engine().get(), Globals.ScriptEngine.get());
}

TEST_F(ScriptLanguage, LoadingWithoutAnEngineSaysSo)
{
    // No set-up has been made here, so loading ends with a message instead of touching an engine.
    EXPECT_FALSE(Modules().LoadScripts());
    EXPECT_EQ(Dialogs.Messages(), QStringList{"A script interface is not detected."});
}

namespace {

class ScriptWindowLayer : public ScriptingApp
{
protected:
    // The window layers are static and outlast the test, while their functions refer to its local
    // variables. Emptying both parts keeps hosts registered later from calling them.
    ~ScriptWindowLayer() override
    {
        for (const char *part : {"First", "Second"})
            ScriptHost::SetWindowLayer(QString::fromLatin1(part), {});
    }
};

} // namespace

// The window layer comes in parts by name (the script windows, the news window): each part
// attaches to the current host at once and to every host registered later, in the order of the
// parts' names; a part set again replaces its former self, and a part set empty attaches nothing.
TEST_F(ScriptWindowLayer, EachPartAttachesToTheHostsAndAPartSetAgainReplacesItself)
{
    QStringList attached;
    ScriptHost::SetWindowLayer("Second", [&](ScriptHost &to) {
        EXPECT_EQ(&to, &Host());
        attached << "second";
    });
    ScriptHost::SetWindowLayer("First", [&](ScriptHost &) { attached << "first"; });
    // Attaching at once follows the order of the calls, so Second comes first here.
    EXPECT_EQ(attached, (QStringList{"second", "first"}));

    ScriptHost::SetWindowLayer("Second", [&](ScriptHost &) { attached << "second again"; });
    // Setting the part again has just attached it to the current host; that entry is dropped so
    // the list shows the registration alone.
    attached.clear();
    // Registering the same host again attaches all parts anew, now sorted by name.
    ScriptHost::Register(Globals, host);
    EXPECT_EQ(attached, (QStringList{"first", "second again"}));

    ScriptHost::SetWindowLayer("First", {});
    attached.clear();
    ScriptHost::Register(Globals, host);
    EXPECT_EQ(attached, QStringList{"second again"});
}
