#include "platform/HelpWindow.h"

#include "platform/DialogService.h"
#include "platform/WindowState.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace korvale {

namespace {

QPointer<HelpWindow> g_window;

const QString ContentsPage = QStringLiteral("Contents.htm");

// True when the address is a file in the folder or below it.
bool inFolder(const QUrl &address, const QString &folder)
{
    const QString file = QDir::cleanPath(address.toLocalFile());
    return !folder.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

// The browser of the window reads the files of the help folder alone: a link or a picture of
// a page that leads out of it is not read. A file outside could be the program's database, or
// a file SQLite keeps beside it, and closing a descriptor of such a file releases the locks
// SQLite holds on the database.
class HelpBrowser final : public QTextBrowser
{
public:
    QVariant loadResource(int type, const QUrl &name) override
    {
        // While a page loads, the one shown before it is the source: the help folder is flat.
        const QUrl page =
            source().isValid() ? source() : QUrl::fromLocalFile(Folder + QLatin1Char('/'));
        const QUrl address = page.resolved(name);
        if (!address.isLocalFile())
            return QTextBrowser::loadResource(type, name);
        // Nothing, but not a null value: the document would read the file itself.
        if (!inFolder(address, Folder))
            return QByteArray("");
        // The file checked, by its full name, is the one read.
        return QTextBrowser::loadResource(type, address);
    }

    // The help folder, absolute, without a closing "/".
    QString Folder;
};

// The room a page takes to read comfortably in the window's font.
constexpr int PageColumns = 90;
constexpr int PageLines = 36;

} // namespace

HelpWindow::HelpWindow(QWidget *owner)
    : QWidget(owner, Qt::Window), cmdContents(new QPushButton(QStringLiteral("Contents"))),
      cmdBack(new QPushButton(QStringLiteral("Back"))),
      cmdForward(new QPushButton(QStringLiteral("Forward"))), Browser(new HelpBrowser)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Help left open does not keep the program running once its windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(ProgramTitle() + QStringLiteral(" Help"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdContents);
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdForward);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(Browser);
    cmdBack->setEnabled(false);
    cmdForward->setEnabled(false);
    Browser->setOpenLinks(false);
    connect(Browser, &QTextBrowser::anchorClicked, this, &HelpWindow::open);
    connect(Browser, &QTextBrowser::backwardAvailable, cmdBack, &QWidget::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, cmdForward, &QWidget::setEnabled);
    connect(Browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = Browser->documentTitle();
        setWindowTitle(title.isEmpty() ? ProgramTitle() + QStringLiteral(" Help") : title);
    });
    connect(cmdContents, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(cmdBack, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(cmdForward, &QPushButton::clicked, Browser, &QTextBrowser::forward);
    // Esc closes the window, as it closes the program's tool windows; so does Ctrl+W.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    const QFontMetrics metrics(Browser->font());
    resize(metrics.averageCharWidth() * PageColumns, metrics.lineSpacing() * PageLines);
}

HelpWindow *HelpWindow::ShowPage(const QString &path)
{
    // A window that waits for a modal one takes no input, unless it belongs to it.
    QWidget *owner = QApplication::activeModalWidget();
    if (g_window && g_window->parentWidget() != owner)
        g_window->setParent(owner, g_window->windowFlags());
    if (!g_window)
        g_window = new HelpWindow(owner);
    HelpWindow *window = g_window;
    static_cast<HelpBrowser *>(window->Browser)->Folder =
        QDir::cleanPath(QFileInfo(path).absolutePath());
    window->Browser->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    const QFileInfo contents(QFileInfo(path).absolutePath() + QLatin1Char('/') + ContentsPage);
    window->cmdContents->setEnabled(contents.isFile());
    if (!window->isVisible())
        FitWindowToScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// A link of a page: another page of the help folder (or a place on this one) opens here, a
// web or mail address in the person's browser or mailer. A link to a file outside the help
// folder leads nowhere.
void HelpWindow::open(const QUrl &link)
{
    const QUrl target = Browser->source().resolved(link);
    if (!target.isLocalFile())
        Dialogs().OpenLink(link.toString());
    else if (inFolder(target, static_cast<HelpBrowser *>(Browser)->Folder))
        Browser->setSource(target);
}

void HelpWindow::showContents()
{
    const QUrl shown = Browser->source();
    Browser->setSource(shown.resolved(QUrl(ContentsPage)));
}

} // namespace korvale
