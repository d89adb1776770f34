#include "platform/QtDialogService.h"

#include "platform/Colors.h"
#include "platform/HelpWindow.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QSpacerItem>
#include <QStyle>
#include <QUrl>
#include <functional>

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

// While the program is busy the pointer is the hourglass; a question shows the arrow, and
// afterwards the window it was asked from has the keyboard again, in the control that had it.
// A window manager may give the keyboard to another window of the program (the owner of a
// tool window) when the box closes, and a person answering from the keyboard would have to
// click back.
class AskingScope
{
public:
    AskingScope()
        : m_busy(QApplication::overrideCursor() != nullptr), m_window(QApplication::activeWindow()),
          m_focus(QApplication::focusWidget())
    {
        if (m_busy)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~AskingScope()
    {
        if (m_busy)
            QApplication::restoreOverrideCursor();
        if (!m_window || !m_window->isVisible() || QApplication::activeWindow() == m_window)
            return;
        m_window->activateWindow();
        if (m_focus && m_focus->window() == m_window)
            m_focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    AskingScope(const AskingScope &) = delete;
    AskingScope &operator=(const AskingScope &) = delete;

private:
    bool m_busy;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

// The window manager's title bar holds, beside the title, the window's icon, its buttons and
// margins: about this many lines of text.
constexpr int TitleBarRoom = 10;

// The width a box's contents need for the box to be as wide as its title needs: the title's
// width less the box's left and right margins.
int titleRoom(const QWidget &box)
{
    const QStyle *style = box.style();
    return TitleFitWidth(box.windowTitle(), box.font()) -
           style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &box) -
           style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &box);
}

// A message box sizes itself to its text and buttons; a spacer across its layout keeps it wide
// enough for its title.
void keepTitleRoom(QMessageBox &box)
{
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(titleRoom(box), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

// The text with an invisible break point in every 40 characters of a run without a blank (a
// path, an address): the box wraps only at blanks, and would cut off a run wider than itself.
QString breakableText(const QString &text)
{
    constexpr int LongestRun = 40;
    QString shown;
    shown.reserve(text.size() + text.size() / LongestRun);
    int run = 0;
    for (const QChar c : text) {
        shown += c;
        run = c.isSpace() ? 0 : run + 1;
        if (run == LongestRun) {
            shown += QChar(0x200B);
            run = 0;
        }
    }
    return shown;
}

// The type and icon of each file a file dialog lists, told from its name alone. Qt's own
// provider reads the first bytes of a file whose name has no known suffix to tell its type,
// and its icon may be looked up the same way. Closing any descriptor of a file releases every
// POSIX lock the process holds on it, and SQLite holds its locks on a database and on the
// index of its write-ahead log ("-shm") while the connection is open: once they are gone,
// another program takes the log for abandoned, folds it into the file and removes it, and the
// program's later commits go into a removed file.
class NamedFileTypes final : public QFileIconProvider
{
public:
    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return QFileIconProvider::icon(Drive);
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo &info) const override
    {
        // A folder, a drive or a link Qt tells by what the system says of it, unread.
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mime =
            QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
};

// Why a file chosen is refused; empty when it is taken.
using Refusal = std::function<QString(const QString &file)>;

// Qt's own file dialog that refuses a file as the person chooses it, before Qt asks anything
// about it (whether to replace it): the refusal is said over the dialog, which stays up with
// the name typed, for another choice. Every name is looked at: the name box takes several
// ("a" "b"), and Qt goes on with the first.
class RefusingFileDialog final : public QFileDialog
{
public:
    RefusingFileDialog(DialogService &says, Refusal refusal)
        : QFileDialog(parentWindow()), m_says(says), m_refusal(std::move(refusal))
    {
    }

protected:
    void accept() override
    {
        if (m_refusal)
            for (const QString &chosen : selectedFiles())
                if (const QString why = m_refusal(chosen); !why.isEmpty()) {
                    m_says.MessageBox(why, MsgBox::Exclamation, windowTitle());
                    return;
                }
        QFileDialog::accept();
    }

private:
    DialogService &m_says;
    Refusal m_refusal;
};

// Asks for a file or a folder in Qt's own dialog, never the platform's, whose reading of the
// folder the program can't control, typing files by their names alone. `initialPath` is what
// Qt's static choosers take: a folder, or a file name or pattern ("*.csv") in a folder,
// relative to the current folder; empty for the folder last shown. An empty result means
// cancelled. A file that `refusal` refuses is not taken, with `says` telling why.
QString chooseFile(DialogService &says, const QString &title, const QString &filter,
                   const QString &initialPath, QFileDialog::AcceptMode accept,
                   QFileDialog::FileMode mode, Refusal refusal)
{
    const AskingScope asking;
    NamedFileTypes types; // outlives the dialog
    RefusingFileDialog dialog(says, std::move(refusal));
    // First, so that no other setting is made for a platform's dialog. The dialog lists the
    // folder it starts in from here on, in a thread of its own, but types what it lists on
    // this thread once the event loop runs: by then by the names.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&types);
    dialog.setWindowTitle(title);
    dialog.setAcceptMode(accept);
    dialog.setFileMode(mode);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    if (!initialPath.isEmpty()) {
        const QFileInfo initial(QDir::current(), initialPath);
        if (initial.isDir()) {
            dialog.setDirectory(initial.absoluteFilePath());
        } else {
            if (QFileInfo(initial.absolutePath()).isDir())
                dialog.setDirectory(initial.absolutePath());
            dialog.selectFile(initial.fileName());
        }
    }
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

int TitleFitWidth(const QString &title, const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return metrics.horizontalAdvance(title) + TitleBarRoom * metrics.height();
}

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
    const AskingScope asking;
    QMessageBox box(parentWindow());
    box.setWindowTitle(titleOrProgram(title));
    box.setText(breakableText(text));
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
    keepTitleRoom(box);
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
    const AskingScope asking;
    QInputDialog dialog(parentWindow());
    dialog.setWindowTitle(titleOrProgram(title));
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(defaultText);
    // The prompt spans the box, so a prompt as wide as the title needs keeps the box as wide.
    if (auto *label = dialog.findChild<QLabel *>())
        label->setMinimumWidth(titleRoom(dialog));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString QtDialogService::OpenFileName(const QString &title, const QString &filter,
                                      const QString &initialPath, OpenAs as)
{
    return chooseFile(*this, title, filter, initialPath, QFileDialog::AcceptOpen,
                      QFileDialog::ExistingFile,
                      [as](const QString &file) { return OpenRefusal(file, as); });
}

QString QtDialogService::SaveFileName(const QString &title, const QString &filter,
                                      const QString &initialPath)
{
    return chooseFile(*this, title, filter, initialPath, QFileDialog::AcceptSave,
                      QFileDialog::AnyFile, SaveRefusal);
}

QString QtDialogService::FolderName(const QString &title, const QString &initialPath)
{
    return chooseFile(*this, title, {}, initialPath, QFileDialog::AcceptOpen,
                      QFileDialog::Directory, {});
}

std::optional<quint32> QtDialogService::ChooseColor(quint32 initial)
{
    const AskingScope asking;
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
    return HelpWindow::ShowPage(path) != nullptr;
}

} // namespace korvale
