#include "workbench/ScriptingCommands.h"

#include "core/Globals.h"
#include "core/MemoForm.h"
#include "platform/FormRegistry.h"
#include "scripting/Macros.h"
#include "scripting/ScriptHost.h"
#include "scripting/frmScheduler.h"
#include "workbench/CommandActions.h"
#include "workbench/ReruZuvud.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace korvale {

namespace {

// A macro's command in the memo editor: the edited text when the person pressed OK.
std::optional<QString> editInMemo(const QString &text)
{
    MemoForm *memo = MemoForm::Instance();
    memo->SetText(text);
    memo->SetMemoEnabled(true);
    memo->SetAction(QString());
    memo->btnCancel->setText(QStringLiteral("Close"));
    memo->exec();
    if (memo->Action() != QLatin1String("OK"))
        return std::nullopt;
    return memo->TextBox->toPlainText();
}

} // namespace

void RegisterScriptingCommands(ReruZuvud &window)
{
    if (ScriptHost *host = ScriptHost::Current()) {
        host->SetNamedObject(QStringLiteral("ReruZuvud"),
                             [shown = QPointer<ReruZuvud>(&window)] { return shown.data(); });
        host->SetNamedObject(QStringLiteral("MemoForm"), [] { return MemoForm::Instance(); });
        host->EditText = editInMemo;
        // The set-up closes the settings dialog; its fields are not applied.
        host->SetupFinished = [] {
            if (QObject *settings = FindForm(QStringLiteral("frmSettings")))
                QMetaObject::invokeMethod(settings, "close", Qt::DirectConnection);
        };
    }
    window.Receivers().MacroNames = [] {
        QStringList names;
        const ScriptHost *host = ScriptHost::Current();
        if (const Macros *macros = host ? host->MacroList().get() : nullptr)
            for (const auto &entry : *macros)
                names << entry.value->Name();
        return names;
    };
    window.Commands().SetCommand(QStringLiteral("mnuStdToolsScheduler"), [&window] {
        frmScheduler *form = frmScheduler::Instance(&window);
        form->show();
        form->raise();
        form->activateWindow();
    });
}

} // namespace korvale
