#include "platform/QtDialogService.h"

#include "platform/Colors.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace korvale {

namespace {

QWidget *parentWindow()
{
    return QApplication::activeWindow();
}

QString titleOrProgram(const QString &title)
{
    return title.isEmpty() ? ProgramTitle() : title;
}

} // namespace

int QtDialogService::MessageBox(const QString &text, int style, const QString &title)
{
    QMessageBox box(parentWindow());
    box.setWindowTitle(titleOrProgram(title));
    box.setText(text);
    switch (style & 0x70) {
    case MsgBox::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgBox::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgBox::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgBox::Information:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct Button
    {
        QMessageBox::StandardButton button;
        int result;
    };
    QList<Button> buttons;
    switch (style & MsgBox::ButtonsMask) {
    case MsgBox::OKCancel:
        buttons = {{QMessageBox::Ok, MsgBox::OK}, {QMessageBox::Cancel, MsgBox::Cancel}};
        break;
    case MsgBox::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, MsgBox::Abort},
                   {QMessageBox::Retry, MsgBox::Retry},
                   {QMessageBox::Ignore, MsgBox::Ignore}};
        break;
    case MsgBox::YesNoCancel:
        buttons = {{QMessageBox::Yes, MsgBox::Yes},
                   {QMessageBox::No, MsgBox::No},
                   {QMessageBox::Cancel, MsgBox::Cancel}};
        break;
    case MsgBox::YesNo:
        buttons = {{QMessageBox::Yes, MsgBox::Yes}, {QMessageBox::No, MsgBox::No}};
        break;
    case MsgBox::RetryCancel:
        buttons = {{QMessageBox::Retry, MsgBox::Retry}, {QMessageBox::Cancel, MsgBox::Cancel}};
        break;
    default:
        buttons = {{QMessageBox::Ok, MsgBox::OK}};
        break;
    }
    for (const Button &b : buttons)
        box.addButton(b.button);
    const int defaultIndex = (style & MsgBox::DefaultButton3)   ? 2
                             : (style & MsgBox::DefaultButton2) ? 1
                                                                : 0;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].button);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const Button &b : buttons)
        if (b.button == clicked)
            return b.result;
    // Closed with Escape or the title bar: Cancel where offered, else the only button.
    return buttons.size() == 1 ? buttons.first().result : MsgBox::Cancel;
}

std::optional<QString> QtDialogService::InputBox(const QString &prompt, const QString &title,
                                                 const QString &defaultText, bool masked)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parentWindow(), titleOrProgram(title), prompt,
                              masked ? QLineEdit::Password : QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDialogService::OpenFileName(const QString &title, const QString &filter,
                                      const QString &initialPath)
{
    return QFileDialog::getOpenFileName(parentWindow(), title, initialPath, filter);
}

QString QtDialogService::SaveFileName(const QString &title, const QString &filter,
                                      const QString &initialPath)
{
    return QFileDialog::getSaveFileName(parentWindow(), title, initialPath, filter);
}

QString QtDialogService::FolderName(const QString &title, const QString &initialPath)
{
    return QFileDialog::getExistingDirectory(parentWindow(), title, initialPath);
}

std::optional<quint32> QtDialogService::ChooseColor(quint32 initial)
{
    const QColor chosen = QColorDialog::getColor(OleToColor(initial), parentWindow());
    if (!chosen.isValid())
        return std::nullopt;
    return ColorToOle(chosen);
}

void QtDialogService::SetWaitCursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtDialogService::DoEvents()
{
    QApplication::processEvents();
}

bool QtDialogService::OpenLink(const QString &url)
{
    if (!IsOpenableLink(url))
        return false;
    return QDesktopServices::openUrl(QUrl(url.trimmed()));
}

bool QtDialogService::OpenHelpFile(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace korvale
