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

// While the program is busy the pointer is the hourglass; a question shows the arrow.
class ArrowWhileAsking
{
public:
    ArrowWhileAsking() : m_busy(QApplication::overrideCursor() != nullptr)
    {
        if (m_busy)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileAsking()
    {
        if (m_busy)
            QApplication::restoreOverrideCursor();
    }
    ArrowWhileAsking(const ArrowWhileAsking &) = delete;
    ArrowWhileAsking &operator=(const ArrowWhileAsking &) = delete;

private:
    bool m_busy;
};

} // namespace

QMessageBox::Icon MessageIcon(int style)
{
    switch (MsgBox::KindOf(style)) {
    case MsgBox::Kind::Information:
        return QMessageBox::Information;
    case MsgBox::Kind::Question:
        return QMessageBox::Question;
    case MsgBox::Kind::Warning:
        return QMessageBox::Warning;
    case MsgBox::Kind::Error:
        return QMessageBox::Critical;
    case MsgBox::Kind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

int QtDialogService::MessageBox(const QString &text, int style, const QString &title)
{
    const ArrowWhileAsking arrow;
    QMessageBox box(parentWindow());
    box.setWindowTitle(titleOrProgram(title));
    box.setText(text);
    box.setIcon(MessageIcon(style));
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
    const ArrowWhileAsking arrow;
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
    const ArrowWhileAsking arrow;
    return QFileDialog::getOpenFileName(parentWindow(), title, initialPath, filter);
}

QString QtDialogService::SaveFileName(const QString &title, const QString &filter,
                                      const QString &initialPath)
{
    const ArrowWhileAsking arrow;
    return QFileDialog::getSaveFileName(parentWindow(), title, initialPath, filter);
}

QString QtDialogService::FolderName(const QString &title, const QString &initialPath)
{
    const ArrowWhileAsking arrow;
    return QFileDialog::getExistingDirectory(parentWindow(), title, initialPath);
}

std::optional<quint32> QtDialogService::ChooseColor(quint32 initial)
{
    const ArrowWhileAsking arrow;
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
