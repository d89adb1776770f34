/*
 * Drives the script editor window through its commands: choosing, editing, saving, renaming,
 * importing and removing modules, running typed commands and printing to the immediate window. The
 * fixture stores two modules and loads them into the script engine before it makes the window.
 * Tests queue the dialog answers before the call that asks for them, then compare the code box,
 * the module objects and the Script rows. The last test holds a write lock on the database to
 * check that commands which fail leave all three as they were.
 */
#include "scripting/frmScripting.h"
#include "scripting/frmScriptSearch.h"
#include "scripting/tests/ScriptingFixture.h"
#include "testing/DatabaseLocks.h"
#include "testing/WriteLockHolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace korvale;
using namespace korvale::testing;

namespace {

// Opens the editor on two stored modules, Global with one function and Utils with a Sub and a
// Function. The caret checks in the tests count characters in these texts, so changing a text here
// moves the expected positions.
class ScriptEditor : public ScriptingApp
{
protected:
    ScriptEditor()
    {
        AddModule(QStringLiteral("Global"), QStringLiteral("Function Twice(x)\r\n"
                                                           "  Twice = 2 * x\r\n"
                                                           "End Function"));
        AddModule(QStringLiteral("Utils"), QStringLiteral("Sub A()\r\nEnd Sub\r\n\r\n"
                                                          "Function B(y)\r\n  B = y\r\n"
                                                          "End Function"));
        // AddModule does not save, so the modules are saved here. The tests rely on both having
        // rows and on Global being unchanged when the window opens.
        for (const auto &entry : Modules())
            entry.value->Save();
        // The engine is set up first and then given the modules' code, so that typed commands can
        // call Twice and Utils.B.
        Host().SetupScriptControl();
        Modules().LoadScripts();
        editor = new frmScripting;
        editor->show();
    }
    // The window is deleted here, before the base class releases the script host that it works on.
    ~ScriptEditor() override { delete editor; }

    // The module choice, as a click in the list makes it.
    void choose(const QString &name)
    {
        // Setting the text alone switches nothing. ChooseModule acts on it, and asks first if the
        // current code has changes.
        editor->SetModuleText(name);
        editor->ChooseModule();
    }
    QStringList storedModules()
    {
        QStringList names;
        for (const QStringList &row : Rows(QStringLiteral("SELECT Name FROM Script ORDER BY Name")))
            names << row.first();
        return names;
    }

    // Owned by the fixture. Closing the window does not delete it, so a test can close it, show it
    // again and close it once more.
    frmScripting *editor = nullptr;
};

// ShortBusyWait comes first among the bases, so it is constructed before ScriptEditor with its
// database and destroyed after it.
class BusyScriptEditor : public ShortBusyWait, public ScriptEditor
{
protected:
    // A failed ASSERT leaves only this function, not the test that called it. The file is flushed
    // and closed when the QFile goes out of scope.
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QList<QStringList> storedTexts()
    {
        return Rows(QStringLiteral("SELECT Name, ScriptText FROM Script ORDER BY Name"));
    }
    // The module list in the order shown, which need not be the alphabetical order of storedTexts.
    QStringList listed()
    {
        QStringList names;
        for (int i = 0; i < editor->cboModule->count(); ++i)
            names << editor->cboModule->itemText(i);
        return names;
    }
};

} // namespace

TEST_F(ScriptEditor, OpensOnGlobalAndListsModulesAndProcedures)
{
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Script Editor"));
    EXPECT_EQ(editor->ModuleText(), QStringLiteral("Global"));
    EXPECT_EQ(editor->CurrentScript()->Name(), QStringLiteral("Global"));
    // Filling the code box on opening must not count as an edit.
    EXPECT_FALSE(editor->CurrentScript()->Dirty());
    QStringList modules;
    for (int i = 0; i < editor->cboModule->count(); ++i)
        modules << editor->cboModule->itemText(i);
    EXPECT_EQ(modules, (QStringList{"Global", "Utils"}));
    EXPECT_EQ(editor->StatusPanel(QStringLiteral("Language"))->text(), QStringLiteral("VBScript"));

    choose(QStringLiteral("Utils"));
    EXPECT_EQ(editor->cboProcedure->count(), 2);
    EXPECT_EQ(editor->cboProcedure->itemText(1), QStringLiteral("B"));
    editor->cboProcedure->setEditText(QStringLiteral("B"));
    editor->ShowProcedure(QStringLiteral("B"));
    EXPECT_EQ(editor->CodeCaret(), 20); // the keyword of "Function B(y)"
    EXPECT_EQ(editor->StatusPanel(QStringLiteral("ReturnsValue"))->text(), QStringLiteral("True"));
    EXPECT_EQ(editor->StatusPanel(QStringLiteral("Arguments"))->text(), QStringLiteral("1"));
}

TEST_F(ScriptEditor, AsksBeforeDroppingEditsAlsoForTheModuleShown)
{
    // Changing the text in the box is enough to mark the current module as changed.
    editor->txtScript->appendPlainText(QStringLiteral("' edited"));
    ASSERT_TRUE(editor->CurrentScript()->Dirty());
    Dialogs.Answer(MsgBox::Cancel);
    // Global is already shown, but choosing it again would still drop the edit, so the question
    // comes here too. Cancel keeps the text.
    choose(QStringLiteral("Global"));
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Do you want to save changes?"});
    EXPECT_TRUE(editor->CodeText().endsWith(QStringLiteral("' edited")));

    Dialogs.Answer(MsgBox::Yes);
    choose(QStringLiteral("Utils"));
    // The appended paragraph is stored with a "\r\n" break before it, like the lines that came
    // from the module.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ScriptText FROM Script WHERE Name = 'Global'")),
              (QList<QStringList>{{QStringLiteral("Function Twice(x)\r\n  Twice = 2 * x\r\n"
                                                  "End Function\r\n' edited")}}));
    EXPECT_EQ(editor->CurrentScript()->Name(), QStringLiteral("Utils"));
}

TEST_F(ScriptEditor, CommandLinePrintsRunsAndChecksProcedures)
{
    ASSERT_TRUE(editor->txtImmediate->isHidden());
    EXPECT_TRUE(editor->ExecuteCommand(QStringLiteral("?1+2")));
    EXPECT_EQ(editor->ImmediateText(), QStringLiteral("3\r\n"));
    // The value asked for is shown.
    EXPECT_FALSE(editor->txtImmediate->isHidden());
    EXPECT_TRUE(editor->ExecuteCommand(QStringLiteral("?Twice(4)")));
    // Run as a statement, so the function's value is not printed: the text holds only 3 from 1+2
    // and 8 from Twice(4).
    EXPECT_TRUE(editor->ExecuteCommand(QStringLiteral("Utils.B 1")));
    EXPECT_EQ(editor->ImmediateText(), QStringLiteral("3\r\n8\r\n"));

    // A plain call is refused before it runs if the editor does not find the procedure. The
    // command then returns false.
    EXPECT_FALSE(editor->ExecuteCommand(QStringLiteral("twice 1")));
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Procedure not defined twice"});
    EXPECT_EQ(Dialogs.Prompts.last().style, MsgBox::Exclamation);

    // A module the engine lacks: the statement's failure is shown, the command still ends.
    EXPECT_TRUE(editor->ExecuteCommand(QStringLiteral("Nowhere.Run(1)")));
    EXPECT_EQ(Dialogs.Messages().size(), 2);
    // A failing evaluation is shown and ends the command.
    EXPECT_FALSE(editor->ExecuteCommand(QStringLiteral("?1.5")));
    EXPECT_EQ(Dialogs.Messages().size(), 3);

    // The newest command comes first, and commands that failed or were refused are kept as well.
    EXPECT_EQ(editor->History().Entries().mid(0, 3),
              (QStringList{"?1.5", "Nowhere.Run(1)", "twice 1"}));
    // The refused procedure typed a blank into the shown immediate window.
    editor->DebugPrint(QStringLiteral("x"));
    EXPECT_TRUE(editor->ImmediateText().endsWith(QStringLiteral("8\r\n x\r\n")))
        << editor->ImmediateText().toStdString();
}

TEST_F(ScriptEditor, ACommandThatRanStaysInTheCommandBox)
{
    // Execute takes its command from the box, while ExecuteCommand is handed one, so only this
    // path shows what becomes of the box's text.
    editor->cboCommand->setEditText(QStringLiteral("?Twice(4)"));
    editor->Execute();
    EXPECT_EQ(editor->ImmediateText(), QStringLiteral("8\r\n"));
    EXPECT_EQ(editor->cboCommand->currentText(), QStringLiteral("?Twice(4)"));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());

    // A failing command runs Tools > Reset, which empties the box.
    editor->cboCommand->setEditText(QStringLiteral("?1.5"));
    editor->Execute();
    EXPECT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(editor->cboCommand->currentText(), QString());
}

TEST_F(ScriptEditor, TabReachesEveryControlAndCtrlTabLeavesTheCodeBox)
{
    // Tab skips hidden widgets, so the immediate window must be shown to take its place in the
    // chain.
    editor->DebugShow();
    QApplication::setActiveWindow(editor);
    editor->cboModule->setFocus();
    const QList<QWidget *> controls{editor->cboModule,    editor->cboProcedure, editor->txtScript,
                                    editor->txtImmediate, editor->cboCommand,   editor->btnExecute};
    // Names the one of the six controls that has the focus, or gives an empty text if the focus is
    // anywhere else, which would show up as a gap in the chain.
    const auto focused = [&] {
        for (QWidget *control : controls)
            if (control->hasFocus())
                return control->objectName();
        return QString();
    };
    QStringList chain{focused()};
    // Six steps through six controls give seven names, the last equal to the first, which shows
    // that the chain closes.
    for (int i = 0; i < 6; ++i) {
        QWidget *at = QApplication::focusWidget();
        // The code box keeps a plain Tab as text, so leaving it takes Ctrl+Tab.
        QTest::keyClick(at, Qt::Key_Tab,
                        at == editor->txtScript ? Qt::ControlModifier : Qt::NoModifier);
        chain << focused();
    }
    EXPECT_EQ(chain, (QStringList{"cboModule", "cboProcedure", "txtScript", "txtImmediate",
                                  "cboCommand", "btnExecute", "cboModule"}));

    // Tab in the code box indents; Ctrl+Shift+Tab goes back to the procedure list.
    editor->txtScript->setFocus();
    const QString code = editor->CodeText();
    QTest::keyClick(editor->txtScript, Qt::Key_Tab);
    // One character more: the tab itself.
    EXPECT_EQ(editor->CodeText().size(), code.size() + 1);
    EXPECT_EQ(focused(), QStringLiteral("txtScript"));
    // Qt reports Shift+Tab as the key Backtab, so the test has to send that key along with the
    // modifiers.
    QTest::keyClick(editor->txtScript, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(focused(), QStringLiteral("cboProcedure"));
}

TEST_F(ScriptEditor, DebugPrintCutsAfterTheSelectionAndShowsAQuarterHigh)
{
    editor->DebugPrint(QStringLiteral("one"));
    editor->DebugPrint(QStringLiteral("two"));
    // The box holds "one" and "two" on two lines. With the caret at 2, printing keeps "on", drops
    // everything behind it and adds 42 with a line break, giving "on42".
    QTextCursor cursor = editor->txtImmediate->textCursor();
    cursor.setPosition(2);
    editor->txtImmediate->setTextCursor(cursor);
    editor->DebugPrint(42);
    EXPECT_EQ(editor->ImmediateText(), QStringLiteral("on42\r\n"));
    editor->DebugShow();
    EXPECT_FALSE(editor->txtImmediate->isHidden());
    // The divider above the immediate window is shown together with it.
    EXPECT_FALSE(editor->HDivider->isHidden());
    editor->DebugClear();
    EXPECT_EQ(editor->ImmediateText(), QString());
    editor->DebugHide();
    EXPECT_TRUE(editor->txtImmediate->isHidden());
}

TEST_F(ScriptEditor, NewFunctionAppendsItsDeclaration)
{
    const QString before = editor->CodeText();
    Dialogs.Answer(QStringLiteral("Total"));
    editor->NewProcedure(QStringLiteral("Function"));
    EXPECT_EQ(Dialogs.Prompts.first().text, QStringLiteral("Function name:"));
    EXPECT_EQ(Dialogs.Prompts.first().title, QStringLiteral("New Function"));
    // Two line breaks set the new function off from the old code, and its body is one empty line.
    EXPECT_EQ(editor->CodeText(),
              before + QStringLiteral("\r\n\r\nFunction Total()\r\n\r\nEnd Function"));
    EXPECT_TRUE(editor->CurrentScript()->Dirty());
    // The caret stays where the old code ended, ahead of the line breaks that were added.
    EXPECT_EQ(editor->CodeCaret(), before.size());
}

TEST_F(ScriptEditor, ExportWritesTheFileOnlyAndImportAppends)
{
    const QString file = Path(QStringLiteral("Utils.vbt"));
    choose(QStringLiteral("Utils"));
    const QString code = editor->CodeText();
    editor->ExportModuleFile(file);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file gets a closing line break that the module's own text does not have.
    EXPECT_EQ(QString::fromLocal8Bit(written.readAll()), code + QStringLiteral("\r\n"));
    EXPECT_EQ(editor->CurrentScript()->Name(), QStringLiteral("Utils"));
    EXPECT_EQ(editor->Action, QStringLiteral("Refresh"));
    EXPECT_EQ(storedModules(), (QStringList{"Global", "Utils"}));

    // Appended right after the module's last character.
    written.close();
    // The file now holds a different text, so that appending can be told from replacing.
    ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
    written.write("' tail\r\n");
    written.close();
    // The question offers appending, so Yes appends.
    Dialogs.Answer(MsgBox::Yes);
    editor->ImportModuleFile(file);
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"A module with the name Utils already exists. Would you rather append "
                          "it than replace it?"});
    // No break is put in between: the last line becomes "End Function' tail".
    const QString appended = code + QStringLiteral("' tail\r\n");
    EXPECT_EQ(editor->CodeText(), appended);
    // The import is stored at once, without a separate save.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ScriptText FROM Script WHERE Name = 'Utils'")),
              (QList<QStringList>{{appended}}));
}

// The database in use is no module: it is not read, whose descriptor's close would release the
// locks SQLite holds on it, and nothing is stored.
TEST_F(ScriptEditor, TheDatabaseInUseIsNotImportedAsAModule)
{
    const QString database = Db().CurrentCatalog();
    const QStringList held = {"KorvaleDB.sqlite READ 1073741826-1073742335",
                              "KorvaleDB.sqlite-shm READ 128-128"};
    // The locks must be there beforehand, or finding the same list after the import would prove
    // nothing.
    ASSERT_EQ(DatabaseLocks(database), held);
    editor->ImportModuleFile(database);
    EXPECT_EQ(Dialogs.Messages(), QStringList{QDir::toNativeSeparators(database) +
                                              " is a file of the database in use"});
    EXPECT_EQ(DatabaseLocks(database), held);
    EXPECT_EQ(storedModules(), (QStringList{"Global", "Utils"}));
}

TEST_F(ScriptEditor, RemovesModulesButNotGlobal)
{
    // Global is refused outright: the message is the only prompt, with no question before it.
    editor->RemoveModule(QStringLiteral("Global"));
    EXPECT_EQ(Dialogs.Messages(), QStringList{"The Global module can not be removed."});
    Dialogs.Answer(MsgBox::No);
    editor->RemoveModule(QStringLiteral("Utils"));
    EXPECT_EQ(Dialogs.Messages().last(), QStringLiteral("Do you want to delete module Utils?"));
    EXPECT_EQ(Dialogs.Prompts.last().style, MsgBox::YesNo);
    EXPECT_EQ(storedModules(), (QStringList{"Global", "Utils"}));

    // Utils is made the current module, so removing it also has to empty the code box and the
    // module choice.
    choose(QStringLiteral("Utils"));
    Dialogs.Answer(MsgBox::Yes);
    editor->RemoveModule(QStringLiteral("Utils"));
    EXPECT_EQ(storedModules(), QStringList{"Global"});
    EXPECT_EQ(editor->CodeText(), QString());
    EXPECT_EQ(editor->ModuleText(), QString());
    EXPECT_EQ(editor->cboModule->count(), 1);
    EXPECT_FALSE(Modules().Contains(QStringLiteral("Utils")));
}

TEST_F(ScriptEditor, RenameAndSaveAsRefuseANameInUse)
{
    choose(QStringLiteral("Utils"));
    // The module's own name counts as taken too, so confirming the suggested name unchanged is
    // refused.
    Dialogs.Answer(QStringLiteral("Utils"));
    editor->Rename();
    EXPECT_EQ(Dialogs.Messages(), QStringList{"That name is already in use.  Please try another."});
    EXPECT_EQ(Dialogs.Prompts.first().defaultText, QStringLiteral("Utils"));

    Dialogs.Answer(QStringLiteral("Tools"));
    editor->Rename();
    // The new name is in the table right after the rename.
    EXPECT_EQ(storedModules(), (QStringList{"Global", "Tools"}));
    EXPECT_EQ(editor->ModuleText(), QStringLiteral("Tools"));

    // Save As stores the stored text under the suggested name.
    editor->txtScript->appendPlainText(QStringLiteral("' unsaved"));
    Dialogs.Answer(QStringLiteral("Module"));
    // Save As asks for the name first and then whether to save the edit, so the answers are queued
    // in that order. No keeps the edit out of the copy, and both rows hold the same code.
    Dialogs.Answer(MsgBox::No);
    editor->SaveAs();
    // The name prompt is the last but one, because the question about saving follows it.
    EXPECT_EQ(Dialogs.Prompts.at(Dialogs.Prompts.size() - 2).defaultText, QStringLiteral("Module"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ScriptText FROM Script WHERE Name = 'Module'")),
              Rows(QStringLiteral("SELECT ScriptText FROM Script WHERE Name = 'Tools'")));
    EXPECT_EQ(editor->ModuleText(), QStringLiteral("Module"));
}

TEST_F(ScriptEditor, FindOpensOnTheCodeBoxSelection)
{
    QTextCursor cursor = editor->txtScript->textCursor();
    // "Function " takes 9 characters, so positions 9 to 14 cover the word Twice.
    cursor.setPosition(9);
    cursor.setPosition(14, QTextCursor::KeepAnchor);
    editor->txtScript->setTextCursor(cursor);
    // With false the dialog opens for finding only, and the replacement box stays hidden.
    editor->OpenSearch(false);
    frmScriptSearch *search = editor->SearchDialog();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->SearchText(), QStringLiteral("Twice"));
    EXPECT_EQ(search->StartPoint(), 9);
    EXPECT_TRUE(search->tbxReplacementText->isHidden());
    search->FindNext();
    // A text cursor counts a line break as one character: the first line takes 17 and its break 1,
    // and two blanks follow, so the next Twice is at 20. CodeCaret would count 21.
    EXPECT_EQ(editor->txtScript->textCursor().selectionStart(), 20);
}

TEST_F(ScriptEditor, ClosingAsksOnlyForTheCurrentModuleAndSavesEveryChangedOne)
{
    // Utils has changes but is not the module shown, so closing does not ask about it.
    Modules().Item(QStringLiteral("Utils"))->SetDirty(true);
    editor->close();
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());

    editor->show();
    editor->txtScript->appendPlainText(QStringLiteral("' more"));
    Dialogs.Answer(MsgBox::Yes);
    editor->close();
    // One question covers the shown module, yet Utils is no longer marked as changed afterwards.
    EXPECT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts.first().title, QStringLiteral("Script Editor"));
    EXPECT_FALSE(Modules().Item(QStringLiteral("Utils"))->Dirty());
    EXPECT_TRUE(Rows(QStringLiteral("SELECT ScriptText FROM Script WHERE Name = 'Global'"))
                    .first()
                    .first()
                    .endsWith(QStringLiteral("' more")));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("frmScripting.bag"))));
}

TEST_F(ScriptEditor, ExecuteAsksFirstThenRunsTheTypedFunction)
{
    // The new code is set with plain "\n" breaks; the row checked below has "\r\n".
    editor->txtScript->setPlainText(
        QStringLiteral("Function Total(a, b)\nTotal = a + b\nEnd Function"));
    ASSERT_TRUE(editor->CurrentScript()->Dirty());
    editor->cboCommand->setEditText(QStringLiteral("?Total(2, 3)"));
    Dialogs.Answer(MsgBox::Yes);
    editor->Execute();
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"The current script has changed Do you want to save changes first?"});
    // The engine was loaded before Total existed, so the result 2 + 3 = 5 shows that saving also
    // gave it the new code.
    EXPECT_EQ(editor->ImmediateText(), QStringLiteral("5\r\n"));
    EXPECT_FALSE(editor->CurrentScript()->Dirty());
    EXPECT_EQ(Rows(QStringLiteral("SELECT ScriptText FROM Script WHERE Name = 'Global'")),
              (QList<QStringList>{{"Function Total(a, b)\r\nTotal = a + b\r\nEnd Function"}}));
    // The history list: the command, then the empty first entry.
    ASSERT_EQ(editor->cboCommand->count(), 2);
    EXPECT_EQ(editor->cboCommand->itemText(0), QStringLiteral("?Total(2, 3)"));
    EXPECT_EQ(editor->cboCommand->itemText(1), QString());
    EXPECT_EQ(editor->ModuleText(), QStringLiteral("Global"));
}

// Scripts reach the editor as "ScriptForm": GoToLine asks for a line and moves the code box's
// caret to its start; GetLineIndent reads a line's indentation.
TEST_F(ScriptEditor, ScriptsGoToALineOfTheCodeBoxAndReadALinesIndent)
{
    Host().SetNamedObject(QStringLiteral("ScriptForm"), [this]() -> QObject * { return editor; });
    // The engine is set up again because the fixture did so before this name was published.
    ASSERT_TRUE(Host().SetupScriptControl());
    // CodeCaret counts each break as two characters: 17 + 2 = 19 for the second line, and 19 + 15
    // + 2 = 36 for the third.
    ASSERT_EQ(editor->CodeText(), QStringLiteral("Function Twice(x)\r\n" // line 1 at 0
                                                 "  Twice = 2 * x\r\n"   // line 2 at 19
                                                 "End Function"));       // line 3 at 36
    // Numbers out of range go to the nearest line: 9 to the last, 0 and -4 to the first. 2.6 is
    // rounded to 3, and blanks around a number are ignored.
    const struct
    {
        QVariant Answer;
        int Caret;
    } cases[] = {
        {QStringLiteral("2"), 19},   {QStringLiteral("3"), 36}, {QStringLiteral("1"), 0},
        {QStringLiteral("9"), 36},   {QStringLiteral("0"), 0},  {QStringLiteral("-4"), 0},
        {QStringLiteral("2.6"), 36}, // rounded as CLng rounds
        {QStringLiteral(" 2 "), 19},
    };
    for (const auto &c : cases) {
        editor->SetCodeCaret(5);
        Dialogs.Prompts.clear();
        Dialogs.Answer(c.Answer);
        Engine().ExecuteStatement(QStringLiteral("ScriptForm.GoToLine"));
        EXPECT_EQ(editor->CodeCaret(), c.Caret) << c.Answer.toString().toStdString();
        ASSERT_EQ(Dialogs.Prompts.size(), 1);
        EXPECT_EQ(Dialogs.Prompts[0].kind, TestDialogs::Kind::Input);
        EXPECT_EQ(Dialogs.Prompts[0].text, QStringLiteral("Line:"));
        EXPECT_EQ(Dialogs.Prompts[0].title, ProgramTitle());
    }

    // An empty answer and a cancel leave the caret; a text that is no number fails the script.
    editor->SetCodeCaret(5);
    Dialogs.Answer(QString());
    // The method is also reachable without the object's name.
    Engine().ExecuteStatement(QStringLiteral("GoToLine"));
    // An invalid QVariant stands for a cancelled prompt, unlike the empty text above, which is an
    // answer.
    Dialogs.Answer(QVariant());
    Engine().ExecuteStatement(QStringLiteral("GoToLine"));
    EXPECT_EQ(editor->CodeCaret(), 5);
    Dialogs.Answer(QStringLiteral("two"));
    EXPECT_THROW(Engine().ExecuteStatement(QStringLiteral("GoToLine")), Error);
    EXPECT_EQ(Engine().Error().Description, QStringLiteral("Type mismatch"));
    EXPECT_EQ(editor->CodeCaret(), 5);

    // "If x" and its break take 6 characters, so position 12 lies in the second line, whose indent
    // is a tab and two blanks. The brackets make the blanks visible in the result.
    EXPECT_EQ(Engine()
                  .Eval(QStringLiteral("\"[\" & ScriptForm.GetLineIndent(\"If x\" & vbCrLf & "
                                       "vbTab & \"  y = 1\", 12) & \"]\""))
                  .toString(),
              QStringLiteral("[\t  ]"));
}

// Every module command that can't get the database says so once, after its questions, and
// leaves the modules, the lists and the rows as they were; the code box keeps the edits.
TEST_F(BusyScriptEditor, ModuleCommandsThatCanNotGetTheDatabaseChangeNothing)
{
    choose(QStringLiteral("Utils"));
    // The object is kept to check later that the collection still holds this same module and not a
    // copy read anew.
    const auto utils = editor->CurrentScript();
    const QString stored = utils->ScriptText();
    editor->txtScript->appendPlainText(QStringLiteral("' edited"));
    ASSERT_TRUE(utils->Dirty());
    const QString edited = editor->CodeText();
    // Utils.vbt carries the name of an existing module and leads to the append question. Extra.vbt
    // would make a new module.
    writeFile(Path(QStringLiteral("Utils.vbt")), "' tail\r\n");
    writeFile(Path(QStringLiteral("Extra.vbt")), "Sub E()\r\nEnd Sub\r\n");
    // Taken before the lock is held, as the state that each failed command must leave behind.
    const QList<QStringList> rows = storedTexts();
    {
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        EXPECT_FALSE(editor->Save());
        // Rename asks about saving first and then for the new name.
        Dialogs.Answer(MsgBox::No);
        Dialogs.Answer(QStringLiteral("Tools"));
        editor->Rename();
        Dialogs.Answer(MsgBox::Yes);
        editor->RemoveModule(QStringLiteral("Utils"));
        // No declines saving the edit; Yes then chooses appending.
        Dialogs.Answer(MsgBox::No);
        Dialogs.Answer(MsgBox::Yes);
        editor->ImportModuleFile(Path(QStringLiteral("Utils.vbt")));
        Dialogs.Answer(MsgBox::No);
        editor->ImportModuleFile(Path(QStringLiteral("Extra.vbt")));
        // Each failure message stands after its command's questions and appears once. The name
        // prompt of Rename is an input box and is not in this list.
        EXPECT_EQ(
            Dialogs.Messages(),
            (QStringList{
                BusyMessage(QStringLiteral("The script module Utils was not saved")),
                QStringLiteral("Save current script first?"),
                BusyMessage(QStringLiteral("The script module Utils was not renamed")),
                QStringLiteral("Do you want to delete module Utils?"),
                BusyMessage(QStringLiteral("The script module Utils was not deleted")),
                QStringLiteral("Save changes to the current code?"),
                QStringLiteral("A module with the name Utils already exists. Would you rather "
                               "append it than replace it?"),
                BusyMessage(QStringLiteral("The script module Utils was not imported")),
                QStringLiteral("Save changes to the current code?"),
                BusyMessage(QStringLiteral("The script module Extra was not imported"))}));
        EXPECT_EQ(storedTexts(), rows);
        EXPECT_EQ(Modules().Count(), 2);
        EXPECT_EQ(Modules().Item(QStringLiteral("Utils")), utils);
        EXPECT_EQ(utils->Name(), QStringLiteral("Utils"));
        EXPECT_EQ(utils->ScriptText(), stored);
        EXPECT_TRUE(utils->Dirty());
        EXPECT_EQ(listed(), (QStringList{"Global", "Utils"}));
        EXPECT_EQ(editor->ModuleText(), QStringLiteral("Utils"));
        EXPECT_EQ(editor->CurrentScript(), utils);
        // The edit is still in the box although the stored text and the module's own text lack it.
        EXPECT_EQ(editor->CodeText(), edited);

        // Closing with changes that could not be saved keeps the window.
        Dialogs.Prompts.clear();
        // Yes asks for a save, which fails while the lock is held, so the window must not close
        // and lose the edit.
        Dialogs.Answer(MsgBox::Yes);
        editor->close();
        EXPECT_EQ(
            Dialogs.Messages(),
            (QStringList{QStringLiteral("Do you want to save changes?"),
                         BusyMessage(QStringLiteral("The script module Utils was not saved"))}));
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(storedTexts(), rows);
        // Released explicitly, so that a lock that does not go away stops the test here and not in
        // the commands below.
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    Dialogs.Prompts.clear();
    // The same commands now succeed. Saving first leaves no changes, so Rename goes straight to
    // the name prompt.
    EXPECT_TRUE(editor->Save());
    Dialogs.Answer(QStringLiteral("Tools"));
    editor->Rename();
    // The row of Global is untouched, and the renamed row holds the edited code.
    EXPECT_EQ(storedTexts(), (QList<QStringList>{rows.first(), {QStringLiteral("Tools"), edited}}));
    EXPECT_EQ(listed(), (QStringList{"Global", "Tools"}));
    Dialogs.Answer(MsgBox::Yes);
    editor->RemoveModule(QStringLiteral("Tools"));
    // Removing the current module emptied the code box, so the import has no changes to ask about.
    editor->ImportModuleFile(Path(QStringLiteral("Extra.vbt")));
    EXPECT_EQ(storedTexts(), (QList<QStringList>{{QStringLiteral("Extra"),
                                                  QStringLiteral("Sub E()\r\nEnd Sub\r\n")},
                                                 rows.first()}));
    // The rows above are sorted by name, with Extra first, while the editor's list has Global
    // ahead of it.
    EXPECT_EQ(listed(), (QStringList{"Global", "Extra"}));
    // The prompts were cleared after the lock was released, so this shows that the second round
    // asked only about the deletion and reported no failure.
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Do you want to delete module Tools?"});
}
