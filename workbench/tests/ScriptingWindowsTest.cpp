#include "workbench/tests/MainWindowFixture.h"

#include "platform/FormRegistry.h"
#include "scripting/GridForm.h"
#include "scripting/ScriptEngine.h"
#include "scripting/ScriptHost.h"
#include "scripting/frmScripting.h"
#include "workbench/CommandActions.h"

#include <QAction>
#include <QTreeWidget>

// The script editor and the list window in the running program.

using namespace korvale;

namespace {

using ScriptingWindows = korvale::testing::MainWindowTest;

} // namespace

TEST_F(ScriptingWindows, ToolsScriptingOpensTheEditorAndScriptsReachTheWindowsByName)
{
    ASSERT_TRUE(Start());
    Main->Commands().Action("mnuStdToolsScripting")->trigger();
    auto *editor = qobject_cast<frmScripting *>(FindForm("frmScripting"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());

    ScriptHost *host = ScriptHost::Current();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->SetupScriptControl());
    ScriptEngine &engine = *host->Engine();
    EXPECT_EQ(engine.Language(), QStringLiteral("VBScript"));
    EXPECT_EQ(engine.Eval("TypeName(ScriptForm)").toString(), QStringLiteral("frmScripting"));
    EXPECT_EQ(engine.Eval("TypeName(ReruZuvud)").toString(), QStringLiteral("ReruZuvud"));
    EXPECT_EQ(engine.Eval("TypeName(GridForm)").toString(), QStringLiteral("GridForm"));
    // The editor's members are global.
    engine.ExecuteStatement("DebugPrint 42");
    EXPECT_EQ(editor->ImmediateText(), QStringLiteral("42\r\n"));
}

TEST_F(ScriptingWindows, TheListWindowFollowsTheSymbolAndShowsARowsSymbol)
{
    Follow("IBM", 30);
    Follow("MSFT", 30);
    ASSERT_TRUE(Start());
    ScriptHost *host = ScriptHost::Current();
    ASSERT_TRUE(host->SetupScriptControl());
    host->Engine()->AddCode("List.ColumnHeaders.Add \"Symbol\", \"Symbol\"\r\n"
                            "List.ListItems.Add \"IBM\"\r\n"
                            "List.ListItems.Add \"MSFT\"\r\n"
                            "GridForm.Show\r\n");
    auto *list = qobject_cast<GridForm *>(FindForm("GridForm"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());

    emit list->List->itemDoubleClicked(list->List->topLevelItem(1), 0);
    EXPECT_EQ(Main->Symbol(), QStringLiteral("MSFT"));
    Main->SetSymbol("IBM");
    EXPECT_EQ(list->CurrentSymbol(), QStringLiteral("IBM"));
    ASSERT_EQ(list->List->selectedItems().size(), 1);
    EXPECT_EQ(list->List->selectedItems().first()->text(0), QStringLiteral("IBM"));
}
