#include "workbench/tests/MainWindowFixture.h"

#include "core/CommandActions.h"
#include "platform/Error.h"
#include "platform/FormRegistry.h"
#include "scripting/GridForm.h"
#include "scripting/ScriptEngine.h"
#include "scripting/ScriptHost.h"
#include "scripting/frmScripting.h"
#include "webdata/NewsFeed.h"

#include <QAction>
#include <QCoreApplication>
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

// The windows scripts reach by name are loaded, hidden, when a script first uses them: the
// start-up, which sets the engine up, loads none of them.
TEST_F(ScriptingWindows, TheWindowsScriptsNameLoadAtAScriptsFirstUseOfThem)
{
    ASSERT_TRUE(Start());
    ScriptEngine &engine = *ScriptHost::Current()->Engine();
    for (const char *name : {"frmScripting", "GridForm", "MemoForm"})
        EXPECT_EQ(FindForm(name), nullptr) << name;

    EXPECT_EQ(engine.Eval("TypeName(GridForm)").toString(), QStringLiteral("GridForm"));
    auto *list = qobject_cast<GridForm *>(FindForm("GridForm"));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(FindForm("frmScripting"), nullptr);

    // A member of the editor made global loads the editor.
    engine.ExecuteStatement("DebugPrint 7");
    auto *editor = qobject_cast<frmScripting *>(FindForm("frmScripting"));
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->ImmediateText(), QStringLiteral("7\r\n"));
    EXPECT_EQ(engine.Eval("TypeName(MemoForm)").toString(), QStringLiteral("MemoForm"));
    EXPECT_NE(FindForm("MemoForm"), nullptr);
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

// The engine is handed its named objects at every start; the news window, which fetches at
// every symbol switch once loaded, is loaded only when a script first uses it, and hidden.
TEST_F(ScriptingWindows, TheNewsWindowLoadsAtAScriptsFirstUseOfIt)
{
    ASSERT_TRUE(Start());
    ScriptHost *host = ScriptHost::Current();
    ASSERT_TRUE(host->SetupScriptControl());
    ScriptEngine &engine = *host->Engine();
    EXPECT_EQ(FindForm("NewsFeed"), nullptr);
    EXPECT_EQ(engine.Eval("TypeName(NewsFeed)").toString(), QStringLiteral("NewsFeed"));
    EXPECT_EQ(FindForm("NewsFeed"), nullptr);

    EXPECT_EQ(engine.Eval("NewsFeed.AutoFilter").toBool(), true);
    auto *feed = qobject_cast<NewsFeed *>(FindForm("NewsFeed"));
    ASSERT_NE(feed, nullptr);
    EXPECT_FALSE(feed->isVisible());

    // Fields and members reach the same window, through the name or bare.
    engine.ExecuteStatement("NewsFeed.SortBy = 1");
    engine.ExecuteStatement("UpdateAll = True");
    engine.ExecuteStatement("StartFeed");
    EXPECT_EQ(feed->SortBy, 1);
    EXPECT_TRUE(feed->Model().UpdateAll);
    EXPECT_TRUE(feed->FeedRunning());
    EXPECT_EQ(engine.Eval("SortBy").toInt(), 1);
    // A new engine start finds the window loaded and keeps it.
    ASSERT_TRUE(host->SetupScriptControl());
    EXPECT_EQ(FindForm("NewsFeed"), feed);
    EXPECT_EQ(host->Engine()->Eval("NewsFeed.SortBy").toInt(), 1);
}

// The engine's Error event: once the failed statement has returned, the error it left is
// cleared while the global module holds a procedure, and kept while it holds none.
TEST_F(ScriptingWindows, TheEngineErrorIsClearedOnceTheGlobalModuleHoldsAProcedure)
{
    ASSERT_TRUE(Start());
    ScriptEngine &engine = *ScriptHost::Current()->Engine();
    for (const bool procedure : {false, true}) {
        SCOPED_TRACE(procedure ? "a procedure" : "none");
        if (procedure)
            engine.Module(ScriptEngine::GlobalModule).AddCode("Sub Quiet()\r\nEnd Sub\r\n");
        EXPECT_THROW(engine.ExecuteStatement("x = 1 / 0"), Error);
        EXPECT_EQ(engine.Error().Number, 11) << "the caller reads it first";
        Settle();
        EXPECT_EQ(engine.Error().Number, procedure ? 0 : 11);
    }
}

// Closing the program closes the script editor first: Cancel to its question about the changes
// keeps the program open, with the editor and its text; No lets both close.
TEST_F(ScriptingWindows, CancelToTheEditorsQuestionKeepsTheProgramOpen)
{
    ASSERT_TRUE(Start());
    Main->Commands().Action("mnuStdToolsScripting")->trigger();
    auto *editor = qobject_cast<frmScripting *>(FindForm("frmScripting"));
    ASSERT_NE(editor, nullptr);
    const QString text = QStringLiteral("Sub Changed()\r\nEnd Sub\r\n");
    editor->SetCodeText(text);
    Dialogs.Prompts.clear();
    Dialogs.Answer(MsgBox::Cancel);
    Main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Do you want to save changes?"});
    ASSERT_FALSE(Main.isNull());
    EXPECT_TRUE(Main->isVisible());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->CodeText(), text);

    Dialogs.Prompts.clear();
    Dialogs.Answer(MsgBox::No);
    Close();
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Do you want to save changes?"});
    EXPECT_TRUE(Main.isNull());
}
