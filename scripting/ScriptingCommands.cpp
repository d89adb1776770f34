#include "scripting/ScriptingCommands.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/MemoForm.h"
#include "market/LiveWorkbench.h"
#include "platform/FormRegistry.h"
#include "scripting/GridForm.h"
#include "scripting/Macros.h"
#include "scripting/ScriptHost.h"
#include "scripting/frmScheduler.h"
#include "scripting/frmScripting.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace korvale {

namespace {

// A macro's command in the memo editor: OK hands the edited text to `take`.
void editInMemo(const QString &text, const std::function<bool(const QString &)> &take)
{
    MemoForm *memo = MemoForm::Instance();
    memo->SetText(text);
    memo->SetMemoEnabled(true);
    memo->SetAction(QString());
    memo->btnCancel->setText(QStringLiteral("Close"));
    memo->ShowModal([memo, &take] { return take(memo->TextBox->toPlainText()); });
}

// The list window of the run; its symbol link shows a row's symbol on the main window.
GridForm *listWindow(WorkbenchHost &window)
{
    GridForm *form = GridForm::Instance(&window.MainWidget());
    form->ShowSymbol = [shown = LiveWorkbench(window)](const QString &symbol) {
        WorkbenchHost *main = shown.get();
        if (main && main->MainWidget().isVisible())
            main->ShowFollowedSymbol(symbol);
    };
    return form;
}

frmScripting *scriptEditor(WorkbenchHost &window)
{
    frmScripting *editor = frmScripting::Instance(&window.MainWidget());
    editor->Closed = [shown = LiveWorkbench(window)] {
        if (WorkbenchHost *main = shown.get())
            main->RefreshWindowsMenu();
    };
    return editor;
}

} // namespace

void RegisterScriptingCommands(WorkbenchHost &window)
{
    // The host is made by the start-up, after this window: it gets these when it registers.
    ScriptHost::SetWindowLayer(
        QStringLiteral("Scripting"), [shown = LiveWorkbench(window)](ScriptHost &host) {
            host.SetNamedObject(QStringLiteral("ReruZuvud"), [shown] { return shown.widget(); });
            // The windows are loaded when a script first uses them.
            host.SetNamedObject(QStringLiteral("MemoForm"), MemoForm::staticMetaObject,
                                [] { return MemoForm::Instance(); });
            host.SetNamedObject(QStringLiteral("ScriptForm"), frmScripting::staticMetaObject,
                                [shown]() -> QObject * {
                                    WorkbenchHost *main = shown.get();
                                    return main ? scriptEditor(*main) : nullptr;
                                });
            host.SetNamedObject(QStringLiteral("GridForm"), GridForm::staticMetaObject,
                                [shown]() -> QObject * {
                                    WorkbenchHost *main = shown.get();
                                    return main ? listWindow(*main) : nullptr;
                                });
            host.EditText = editInMemo;
            // The set-up closes the settings dialog; its fields are not applied.
            host.SetupFinished = [] {
                if (QObject *settings = FindForm(QStringLiteral("frmSettings")))
                    QMetaObject::invokeMethod(settings, "close", Qt::DirectConnection);
            };
        });
    // Edit on a macro: its command in the memo editor.
    window.SetEditor(QStringLiteral("Macro"), [](QObject &object) {
        if (auto *macro = qobject_cast<Macro *>(&object))
            macro->Edit();
    });
    window.FollowSymbol([](const QString &ticker) {
        if (auto *form = qobject_cast<GridForm *>(FindForm(QStringLiteral("GridForm"))))
            form->SetCurrentSymbol(ticker);
    });
    window.Commands().SetCommand(QStringLiteral("mnuStdToolsScripting"), [&window] {
        frmScripting *editor = scriptEditor(window);
        editor->show();
        editor->raise();
        editor->activateWindow();
        editor->RefreshForm();
    });
    window.Commands().SetCommand(QStringLiteral("mnuStdToolsScheduler"), [&window] {
        frmScheduler *form = frmScheduler::Instance(&window.MainWidget());
        form->show();
        form->raise();
        form->activateWindow();
    });
}

QStringList MacroNames()
{
    QStringList names;
    const ScriptHost *host = ScriptHost::Current();
    if (const Macros *macros = host ? host->MacroList().get() : nullptr)
        for (const auto &entry : *macros)
            names << entry.value->Name();
    return names;
}

} // namespace korvale
