#pragma once

#include "core/ChangeSaver.h"
#include "scripting/CommandHistory.h"
#include "scripting/frmScriptSearch.h"

#include <QMainWindow>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace korvale {

class Script;
class ScriptEngine;
class Scripts;

// "Script Editor": one script module at a time in the code box, the module and procedure
// lists above it, a command line that runs a statement or prints "?expression" in the
// immediate window, find and replace, and the File menu's module commands. One window for
// the run: closing it hides it and keeps the current module, the command history and the tab
// spacing. Scripts reach it as "ScriptForm".
//
// The code box shows lines apart with LF, as Qt's text boxes do; the editor hands the module
// text, the caret and every position to the scanners as CR LF text, the way it is stored.
class frmScripting : public QMainWindow, public ChangeHolder
{
    Q_OBJECT
    Q_PROPERTY(QObject *CurrentScript READ CurrentScriptObject WRITE SetCurrentScriptObject)
    Q_PROPERTY(QString Action MEMBER Action)
    Q_PROPERTY(QVariant DBConnection MEMBER DBConnection)

public:
    explicit frmScripting(QWidget *owner = nullptr);
    ~frmScripting() override;

    // The window of the run, made hidden and owned by `owner` when there is none yet.
    static frmScripting *Instance(QWidget *owner = nullptr);

    // Members for scripts.
    Q_INVOKABLE void ShowProcedure(const QString &pstrProcedureName);
    Q_INVOKABLE void RefreshForm();
    Q_INVOKABLE void DebugClear();
    Q_INVOKABLE void DebugPrint(const QVariant &pstrText);
    Q_INVOKABLE void DebugShow();
    Q_INVOKABLE void DebugHide();
    Q_INVOKABLE void LoadScriptFile(const QString &pstrFileName);
    // Asks "Line:" and puts the code box's caret at the start of that line (LineStart); an
    // empty answer does nothing, one that is not a number fails with "Type mismatch".
    Q_INVOKABLE void GoToLine();
    // The indentation of the line holding `position` in `text` (CodeNavigation.h).
    Q_INVOKABLE QString GetLineIndent(const QString &text, int position) const;

    const std::shared_ptr<Script> &CurrentScript() const { return m_current; }
    void SetCurrentScript(const std::shared_ptr<Script> &script);
    QObject *CurrentScriptObject() const;
    void SetCurrentScriptObject(QObject *script);

    // The code box's text and caret as CR LF text.
    QString CodeText() const;
    void SetCodeText(const QString &text);
    int CodeCaret() const;
    void SetCodeCaret(int caret);
    // The immediate window's text as CR LF text.
    QString ImmediateText() const;

    // The module list's text, and the choice of a module as a click in the list makes it.
    QString ModuleText() const;
    void SetModuleText(const QString &name);
    void ChooseModule();
    void FillModuleList();
    void FillProcedureList();
    // The command line: runs one command; false when the procedure check or a failure
    // stopped it.
    bool ExecuteCommand(const QString &command);
    // The Execute button (and Enter in the command box): asks first when the module changed.
    void Execute();
    const CommandHistory &History() const { return m_history; }
    void SetTabSpacing(int spacing);
    int TabSpacing() const { return m_tabSpacing; }
    // The status bar's panel of a key: "Message", "Language", "Line", "ReturnsValue",
    // "Arguments".
    QLabel *StatusPanel(const QString &key) const;

    // The File menu's module commands.
    std::shared_ptr<Script> NewModule();
    void NewProcedure(const QString &kind);
    void ImportModuleFile(const QString &fileName = {});
    void ExportModuleFile(const QString &fileName = {});
    void RemoveModule(const QString &name);
    void Rename();
    // Save takes the code box into the shown module and saves every changed module
    // (SaveAllModules) in one transaction; false, with the modules as they were, when they
    // were not saved (the message has said why).
    bool Save();
    void SaveAs();
    bool SaveAllModules();
    // Before the program's closing, which closes the window with the program: the code box is
    // taken into its module, and when that changed, "Do you want to save changes?" is asked.
    // False on Cancel. Yes leaves the changed modules to the closing, which stores them with
    // everything else the person changed; No gives the module's changes up, unless the closing
    // stores nothing (HeldChanges).
    bool AskBeforeTheClosing();
    // Gives the module declined before the closing its changes back, so that the next closing
    // asks again: when the person cancelled the closing, or it stored nothing (HeldChanges).
    void GiveBackDeclined();
    ChangeSaver HeldChanges() override;
    // Tools > Reset: the engine set up again, the modules loaded, the lists refilled.
    void ToolsReset();
    // Edit > Find and Edit > Replace.
    void OpenSearch(bool replacing);
    frmScriptSearch *SearchDialog() const { return m_search; }

    // Told when the window closes, so that the main window's Window menu follows.
    std::function<void()> Closed;

    QString Action;
    QVariant DBConnection;

    QComboBox *cboModule;
    QComboBox *cboProcedure;
    QPlainTextEdit *txtScript;
    QFrame *HDivider;
    QPlainTextEdit *txtImmediate;
    QGroupBox *frmCommand;
    QPushButton *btnExecute;
    QComboBox *cboCommand;
    QMenu *mnuEdit;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void load();
    void layoutControls();
    void updateEditMenu();
    void toggleCommandLine();
    void toggleImmediateWindow();
    void showProcedurePanels();
    void procedureAtCaret();
    void FillCommandHistory();
    void dragDivider(QEvent *event);
    ScriptEngine *engine() const;
    // The engine set up again with every module loaded into it; the lists stay as they are.
    void reloadEngine();
    Scripts *modules() const;
    // Runs the module choice for a name, as the module commands do.
    void chooseModuleNamed(const QString &name);
    // The code box taken into its module; when that changed, the answer to "Do you want to save
    // changes?".
    std::optional<int> askToSave();
    // The module name of a file: after its last folder separator, before its first ".".
    static QString moduleNameOf(const QString &fileName);
    // The text of a module file, read as a file the person chose (ReadWholeFile); nullopt with
    // `problem` saying why when it can't be read.
    static std::optional<QString> readModuleFile(const QString &path, QString &problem);

    std::shared_ptr<Script> m_current;
    std::shared_ptr<Script> m_declined; // before the program's closing
    CommandHistory m_history;
    int m_tabSpacing = 0;
    bool m_loaded = false;
    bool m_dragging = false;
    QAction *m_commandLineItem = nullptr;
    QAction *m_debugWindowItem = nullptr;
    QPointer<frmScriptSearch> m_search;
    QWidget *m_client;
};

} // namespace korvale
