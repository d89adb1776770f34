/*
 * Checks how script modules are filed in the global collection and stored in the Script table:
 * which code gets a row, how a module is found again, and how names are given or refused. Modules
 * are added in memory and reach the table only through Save, so the tests compare the objects with
 * rows selected directly.
 */
#include "scripting/tests/ScriptingFixture.h"

using namespace korvale;
using namespace korvale::testing;

namespace {

class ScriptModules : public ScriptingApp
{
protected:
    QList<QStringList> stored()
    {
        return Rows("SELECT \"UserId\", \"Name\", \"ScriptFileName\", \"ScriptText\" FROM "
                    "\"Script\" ORDER BY \"Id\"");
    }
    std::shared_ptr<Script> module(const QString &name, const QString &code)
    {
        AddModule(name, code);
        return Modules().Item(name);
    }
};

} // namespace

TEST_F(ScriptModules, AUserWithoutRowsHasOnlyAnEmptyGlobalModule)
{
    ASSERT_TRUE(Modules().Read());
    ASSERT_EQ(Modules().Count(), 1);
    const auto global = Modules().Item(1);
    EXPECT_EQ(global->Name(), "Global");
    EXPECT_EQ(global->RecId, 0);
    EXPECT_TRUE(global->ScriptText().isEmpty());
    EXPECT_EQ(global->Description(), "Script Global");
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(ScriptModules, CodeOfSpacesLeavesNoRowWhileLineBreaksAreCode)
{
    // Code made only of spaces counts as no code, so Save succeeds without writing a row and RecId
    // stays 0.
    const auto blank = module("Blank", "   ");
    EXPECT_TRUE(blank->Save());
    EXPECT_EQ(blank->RecId, 0);
    EXPECT_TRUE(stored().isEmpty());

    const auto breaks = module("Breaks", "\r\n");
    breaks->SetDirty(true);
    EXPECT_TRUE(breaks->Save());
    EXPECT_FALSE(breaks->Dirty());
    EXPECT_EQ(stored(), (QList<QStringList>{{"1", "Breaks", "", "\r\n"}}));
}

TEST_F(ScriptModules, EmptyingTheCodeDeletesTheRowAndNewCodeWritesItAgain)
{
    const auto tools = module("Tools", "Sub A()\r\nEnd Sub");
    ASSERT_TRUE(tools->Save());
    tools->SetScriptText(" ");
    ASSERT_TRUE(tools->Save());
    EXPECT_TRUE(stored().isEmpty());
    tools->SetScriptText("Sub B()\r\nEnd Sub");
    ASSERT_TRUE(tools->Save());
    EXPECT_EQ(stored(), (QList<QStringList>{{"1", "Tools", "", "Sub B()\r\nEnd Sub"}}));
}

TEST_F(ScriptModules, ANameWithAQuoteIsStoredAndReadBack)
{
    ASSERT_TRUE(module("O'Neil's", "x = 1")->Save());
    ASSERT_TRUE(Modules().Read());
    EXPECT_EQ(Modules().Count(), 2); // the module and "Global"
    // The lookup ignores letter case.
    ASSERT_TRUE(Modules().Item("o'neil's"));
    EXPECT_EQ(Modules().Item("O'Neil's")->ScriptText(), "x = 1");
}

TEST_F(ScriptModules, UnnamedModulesAreNamedFromScript)
{
    module("Script", "");
    module("Script3", "");
    auto unnamed = std::make_shared<Script>();
    Modules().Add(unnamed);
    // Script1 and Script2 are free but passed over; the number is one past Script3.
    EXPECT_EQ(unnamed->Name(), "Script4");
    EXPECT_EQ(Modules().Item("Script4"), unnamed);
}

TEST_F(ScriptModules, RenamingRefilesAndRefusesATakenName)
{
    const auto tools = module("Tools", "");
    module("Other", "");
    // Even a change of letter case is refused, since the lookup for "tools" finds the module
    // itself.
    tools->SetName("tools");
    tools->SetName("Other");
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"Name is already in use.", "Name is already in use."}));
    EXPECT_EQ(tools->Name(), "Tools");
    tools->SetName("Scanner");
    EXPECT_EQ(Modules().Item("Scanner"), tools);
    EXPECT_FALSE(Modules().Item("Tools"));
    // Renaming does not count as a change to the code.
    EXPECT_FALSE(tools->Dirty());
}
