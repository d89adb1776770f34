/*
 * Checks how a macro's text is split into module, procedure and arguments, how its lines are run,
 * and how macros are named, edited and stored. The run tests add script modules, create a macro,
 * set up the engine and, except in the first, load the modules before Execute. The scripts report
 * to Views, and the tests read those reports back from recorder.Calls, so the order and number of
 * calls can be compared. The remaining tests need no engine and look at the macro, its list, the
 * prompts or the database rows.
 */
#include "core/Global.h"
#include "scripting/tests/ScriptingFixture.h"

using namespace korvale;
using namespace korvale::testing;

namespace {

// An input line with the three parts expected of it. Arguments keeps its leading blank or bracket,
// so "Tools.Scan 10" gives " 10".
struct LineCase
{
    const char *line;
    const char *module;
    const char *procedure;
    const char *arguments;
};

class MacroLines : public ::testing::TestWithParam<LineCase>
{
};

class Macros_ : public ScriptingApp
{
protected:
    // Tools.Scan and the global Scan record how they were called.
    void addScanners()
    {
        // The two Scans record different texts, which shows the module a line reached. Tools.Scan
        // also returns twice its argument, so the value that comes out of Execute can be traced to
        // it.
        AddModule("Global", "Sub Scan()\nViews.Record \"Global.Scan\"\nEnd Sub");
        AddModule("Tools", "Function Scan(n)\nViews.Record \"Tools.Scan \" & n\n"
                           "Scan = n * 2\nEnd Function\n"
                           "Function OnSignal(t)\nViews.Record \"OnSignal \" & t\n"
                           "OnSignal = t & \"!\"\nEnd Function");
    }
};

} // namespace

TEST_P(MacroLines, SplitIntoModuleProcedureAndArguments)
{
    const LineCase &c = GetParam();
    const MacroStatement s = ParseMacroLine(QString::fromLatin1(c.line));
    EXPECT_EQ(s.Module, c.module);
    EXPECT_EQ(s.Procedure, c.procedure);
    EXPECT_EQ(s.Arguments, c.arguments);
}

// The first dot ends the module, even inside a number: "Ratio 1.5" gives module "Ratio 1" and
// procedure "5". Without a dot the module is Global. A bracket starts the arguments and leaves a
// blank before it in the procedure, as in "Scan ".
INSTANTIATE_TEST_SUITE_P(Cases, MacroLines,
                         ::testing::Values(LineCase{"Tools.Scan 10", "Tools", "Scan", " 10"},
                                           LineCase{"Scan", "Global", "Scan", ""},
                                           LineCase{"Tools.Scan(10)", "Tools", "Scan", "(10)"},
                                           LineCase{"Tools.Scan (1, 2) x", "Tools", "Scan ",
                                                    "(1, 2) x"},
                                           LineCase{"Ratio 1.5", "Ratio 1", "5", ""},
                                           LineCase{"A.B.C", "A", "B.C", ""}));

TEST_F(Macros_, EachLineRunsOnceAsAStatementOfItsModule)
{
    addScanners();
    // The blanks around the first line and the empty second line must not matter: four lines of
    // text make three calls.
    const auto macro = AddMacro("Scanner", "  Tools.Scan 10 \r\n\r\nScan\r\nTools.Scan(10)");
    // Nothing is loaded yet: the first line fails, the engine is set up and loaded, and the
    // line runs again.
    ASSERT_TRUE(Host().SetupScriptControl());
    // Run without an argument, the lines are statements, so the value Tools.Scan returns is
    // dropped and the result is invalid.
    EXPECT_FALSE(macro->Execute().isValid());
    EXPECT_EQ(recorder.Calls, (QStringList{"Tools.Scan 10", "Global.Scan", "Tools.Scan 10"}));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(Macros_, WithAnArgumentEachLineCallsItsProcedureWithIt)
{
    addScanners();
    // The 5 written in the first line gives way to the argument of Execute, which is why OnSignal
    // is recorded with 3.
    const auto macro = AddMacro("Signals", "Tools.OnSignal 5\r\nTools.OnSignal\r\n Tools.Scan");
    ASSERT_TRUE(Host().SetupScriptControl());
    ASSERT_TRUE(Modules().LoadScripts());
    // The result is that of the last line, Scan(3) = 6. OnSignal would have given the text "3!",
    // which toInt turns into 0.
    EXPECT_EQ(macro->Execute(QVariant(3)).toInt(), 6);
    EXPECT_EQ(recorder.Calls, (QStringList{"OnSignal 3", "OnSignal 3", "Tools.Scan 3"}));
}

TEST_F(Macros_, ALineFailingTwiceEndsTheRunQuietly)
{
    addScanners();
    // The second line names a module "Ratio 1" that does not exist, so loading the scripts again
    // can't help it.
    const auto macro = AddMacro("Broken", "Scan\r\nRatio 1.5\r\nScan");
    ASSERT_TRUE(Host().SetupScriptControl());
    ASSERT_TRUE(Modules().LoadScripts());
    EXPECT_FALSE(macro->Execute().isValid());
    // One call shows two things: the retry repeats the failing line without the lines before it,
    // and the third line is not reached.
    EXPECT_EQ(recorder.Calls, QStringList{"Global.Scan"});
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(Macros_, EscStopsTheRunWithoutARetry)
{
    AddModule("Global", "Sub Spin()\nViews.Record \"start\"\nDo\nLoop\nEnd Sub");
    const auto macro = AddMacro("Spinner", "Spin\r\nSpin");
    ASSERT_TRUE(Host().SetupScriptControl());
    ASSERT_TRUE(Modules().LoadScripts());
    // The stop is requested from inside Record, just before Spin enters its endless loop. Without
    // it Execute would not return.
    recorder.OnCall = [&] { Engine().RequestStop(); };
    macro->Execute();
    // A second "start" would mean that the stopped line was tried again or that the next line was
    // run.
    EXPECT_EQ(recorder.Calls, QStringList{"start"});
}

TEST_F(Macros_, NewMacrosAreNamedFromMacro)
{
    const auto first = qobject_cast<Macro *>(MacroList().CreateNew());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Name(), "Macro");
    // With Macro and Macro3 in the list the next name is Macro4, although Macro2 is free.
    AddMacro("Macro3", "");
    EXPECT_EQ(qobject_cast<Macro *>(MacroList().CreateNew())->Name(), "Macro4");
    EXPECT_EQ(qobject_cast<Macro *>(MacroList().CreateNew("Mine"))->Name(), "Mine");
    EXPECT_EQ(MacroList().Count(), 4);
    EXPECT_EQ(MacroList().Description(), "");
    EXPECT_EQ(GetKeyFromPath(MacroList().Class()), "Macros");
}

TEST_F(Macros_, RenamingToAUsedNameIsRefused)
{
    const auto macro = AddMacro("Daily", "");
    // Names are compared without regard to case, and the macro's own name counts as used: Daily
    // can't become daily.
    macro->SetName("daily");
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"The name daily is already assigned.  Please try another name."});
    EXPECT_EQ(macro->Name(), "Daily");
    macro->SetName("Weekly");
    // A rename also moves the macro to its new key in the list, so the old name finds nothing.
    EXPECT_EQ(MacroList().Item("Weekly"), macro);
    EXPECT_FALSE(MacroList().Item("Daily"));
}

TEST_F(Macros_, ThePropertySheetEditsAndMarksChanges)
{
    const auto macro = AddMacro("Daily", "Scan");
    const PropertyItems items = macro->GetProperties();
    ASSERT_EQ(items.Count(), 4);
    EXPECT_EQ(items.KeyAt(1), "Name");
    EXPECT_EQ(items.Item("Command")->DataType, PropertyType::LongText);
    EXPECT_EQ(items.Item("Command")->Value.toString(), "Scan");
    EXPECT_EQ(items.Item("Tag")->Description, "Optional user's data.");

    macro->SetProperty("Command", "Tools.Scan 5");
    EXPECT_TRUE(macro->Dirty());
    EXPECT_EQ(macro->Command, "Tools.Scan 5");
    macro->SetDirty(false);
    // A name that is no property raises no error and still marks the macro as changed.
    macro->SetProperty("Unknown", 1);
    EXPECT_TRUE(macro->Dirty());

    PropertyItems changed = macro->GetProperties();
    changed.Item("Description")->Value = "Runs the scan";
    // The macro is still dirty from the unknown property, so it is applying the whole sheet that
    // leaves it clean.
    macro->SetProperties(changed);
    EXPECT_EQ(macro->Description(), "Runs the scan");
    EXPECT_FALSE(macro->Dirty());
}

TEST_F(Macros_, SaveAndReadKeepEveryFieldWithQuotes)
{
    const auto macro = AddMacro("It's mine", "Scan 'now'");
    macro->SetDescription("a \"quoted\" one");
    macro->Tag = "t'";
    // Tag is assigned directly, so the test marks the change itself. A successful Save takes the
    // mark away.
    macro->SetDirty(true);
    ASSERT_TRUE(macro->Save());
    EXPECT_FALSE(macro->Dirty());
    EXPECT_EQ(Rows("SELECT \"UserId\", \"Name\", \"Description\", \"Command\", \"Tag\" FROM "
                   "\"Macro\""),
              (QList<QStringList>{{"1", "It's mine", "a \"quoted\" one", "Scan 'now'", "t'"}}));

    // A second list is filled from the database, so the values compared are the stored ones and
    // not those still in memory.
    Macros read;
    read.Read();
    ASSERT_EQ(read.Count(), 1);
    const auto back = read.Item(1);
    EXPECT_EQ(back->RecId, macro->RecId);
    EXPECT_EQ(back->Command, "Scan 'now'");
    EXPECT_EQ(back->Tag, "t'");
    ASSERT_TRUE(back->Delete());
    EXPECT_TRUE(Rows("SELECT \"Id\" FROM \"Macro\"").isEmpty());
}
