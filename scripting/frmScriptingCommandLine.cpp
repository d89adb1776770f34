// The script editor's command line and immediate window: a statement run in a module, or
// "?expression" printed, always on freshly loaded modules.
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/VB.h"
#include "scripting/CodeNavigation.h"
#include "scripting/Script.h"
#include "scripting/ScriptEngine.h"
#include "scripting/frmScripting.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>

namespace korvale {

void frmScripting::FillCommandHistory()
{
    cboCommand->clear();
    cboCommand->addItems(m_history.Entries());
    cboCommand->setEditText(QString());
}

void frmScripting::Execute()
{
    const QString command = cboCommand->currentText();
    if (m_current->Dirty()) {
        const int answer = MsgBoxShow(
            QStringLiteral("The current script has changed Do you want to save changes first?"),
            MsgBox::YesNoCancel);
        if (answer == MsgBox::Cancel) {
            SetModuleText(m_current->Name());
            return;
        }
        if (answer == MsgBox::Yes) {
            m_current->SetScriptText(CodeText());
            reloadEngine();
        }
    }
    ExecuteCommand(command);
}

bool frmScripting::ExecuteCommand(const QString &command)
{
    // The person typing commands keeps typing them: the reset's refresh does not take the
    // focus away from the command box.
    const QPointer<QWidget> focused = focusWidget();
    const auto keepFocus = qScopeGuard([&] {
        if (focused && isVisible())
            focused->setFocus();
    });
    QString text = StripControlChars(command);
    if (m_history.Add(text))
        FillCommandHistory();
    cboCommand->setEditText(m_history.Newest());
    const bool evaluation = text.startsWith(u'?');
    if (evaluation)
        text = TrimBlanks(text.mid(1));
    QString module;
    QString statement = text;
    if (const qsizetype dot = text.indexOf(u'.'); dot >= 0) {
        module = text.left(dot);
        statement = text.mid(dot + 1);
    }
    statement = StripControlChars(statement);
    // The procedure a statement names: the word before its first blank or "(".
    QString procedure = statement;
    if (const qsizetype blank = statement.indexOf(u' '); blank >= 0) {
        const qsizetype paren = statement.indexOf(u'(');
        procedure = statement.left(paren >= 0 && paren < blank ? paren : blank);
    }
    ScriptEngine *running = engine();
    try {
        if (m_current->Dirty()) {
            // A module that could not be saved (the message has said why) runs nothing.
            if (!m_current->Save())
                return false;
            // Edits the code box holds beyond the stored text stay marked.
            m_current->SetDirty(CodeText() != m_current->ScriptText());
            ToolsReset();
            running = engine();
        }
        if (!running)
            throw Error(ErrorNumber::ObjectRequired);
        // An expression goes to the engine as it is: it names no procedure to check.
        if (!evaluation && !procedure.isEmpty() && procedure != QLatin1String("DebugPrint") &&
            procedure != QLatin1String("MsgBox") && procedure != statement &&
            !ProcedureExists(*running, procedure)) {
            MsgBoxShow(QStringLiteral("Procedure not defined ") + procedure, MsgBox::Exclamation);
            if (txtImmediate->isVisible()) {
                txtImmediate->setFocus();
                txtImmediate->insertPlainText(QStringLiteral(" "));
            }
            return false;
        }
        // Every command runs on freshly loaded modules; the command stays in its box.
        reloadEngine();
        running = engine();
        if (!running)
            throw Error(ErrorNumber::ObjectRequired);
        if (evaluation) {
            DebugPrint(module.isEmpty() ? running->Eval(statement)
                                        : running->Module(module).Eval(statement));
            // The value asked for is shown.
            if (isVisible())
                DebugShow();
        } else if (!module.isEmpty()) {
            try {
                running->Module(module).ExecuteStatement(statement);
            } catch (const Error &error) {
                MsgBoxShow(error.Description);
            }
        } else {
            running->ExecuteStatement(statement);
        }
    } catch (const Error &error) {
        MsgBoxShow(error.Description);
        ToolsReset();
        return false;
    }
    return true;
}

void frmScripting::DebugPrint(const QVariant &pstrText)
{
    load();
    QTextCursor cursor = txtImmediate->textCursor();
    const int end = cursor.selectionEnd();
    cursor.setPosition(end);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QString value;
    if (auto *object = pstrText.value<QObject *>())
        value = QString::fromLatin1(object->metaObject()->className());
    else if (pstrText.isValid())
        value = vb::CStr(pstrText);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(value + u'\n');
    txtImmediate->setTextCursor(cursor);
}

void frmScripting::DebugClear()
{
    txtImmediate->clear();
}

void frmScripting::DebugShow()
{
    load();
    if (txtImmediate->isHidden())
        toggleImmediateWindow();
}

void frmScripting::DebugHide()
{
    if (!txtImmediate->isHidden())
        toggleImmediateWindow();
}

} // namespace korvale
