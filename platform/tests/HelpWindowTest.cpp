#include "platform/HelpWindow.h"
#include "platform/ProgramFolder.h"
#include "platform/QtDialogService.h"
#include "testing/HeldLock.h"
#include "testing/HeldLocks.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

// Help in the program's own window, on a machine without a browser or opener: the topics of
// the help folder, their links, Contents, Back and Forward.

using namespace korvale;
using korvale::testing::HeldLocks;

namespace {

void deleteHelpWindows()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<HelpWindow *>(window))
            delete window;
}

class HelpWindowTest : public korvale::testing::TestHome
{
protected:
    HelpWindowTest()
    {
        QDir(ProgramFolder()).mkpath(QStringLiteral("help"));
        page("Contents.htm", "Help: Contents", R"(<a href="Settings.htm">Settings</a>)");
        page("Settings.htm", "Help: Settings",
             R"(<a href="Prices.htm#format">Prices</a> <a href="https://example.com/x">Site</a>)");
        page("Prices.htm", "Help: Prices", R"(<h2 id="format">Format</h2>)");
    }
    ~HelpWindowTest() override { deleteHelpWindows(); }
    static void page(const char *name, const char *title, const char *body)
    {
        QFile file(ProgramFile(QStringLiteral("help/") + QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<html><head><title>") + title + "</title></head><body>" + body +
                   "</body></html>");
    }
    // The page a help window shows, by its file name.
    static QString shown(const HelpWindow &window)
    {
        return window.Browser->source().fileName() +
               (window.Browser->source().hasFragment()
                    ? QLatin1Char('#') + window.Browser->source().fragment()
                    : QString());
    }
    // A click as the window system delivers it: a window that waits for a modal one does not
    // get it.
    static void click(QPushButton *button)
    {
        QWidget *window = button->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(window, button->rect().center()));
    }
};

} // namespace

TEST_F(HelpWindowTest, ATopicOpensInTheProgramsOwnWindowWithItsLinksContentsBackAndForward)
{
    QtDialogService dialogs;
    ASSERT_TRUE(dialogs.ShowHelpTopic(QStringLiteral("Settings.htm")));
    QCoreApplication::processEvents();
    auto *window = qobject_cast<HelpWindow *>(QApplication::activeWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shown(*window), "Settings.htm");
    EXPECT_EQ(window->windowTitle(), "Help: Settings");
    EXPECT_FALSE(window->cmdBack->isEnabled());
    EXPECT_FALSE(window->cmdForward->isEnabled());

    emit window->Browser->anchorClicked(QUrl(QStringLiteral("Prices.htm#format")));
    EXPECT_EQ(shown(*window), "Prices.htm#format");
    click(window->cmdContents);
    EXPECT_EQ(shown(*window), "Contents.htm");
    EXPECT_EQ(window->windowTitle(), "Help: Contents");
    click(window->cmdBack);
    EXPECT_EQ(shown(*window), "Prices.htm#format");
    click(window->cmdBack);
    EXPECT_EQ(shown(*window), "Settings.htm");
    EXPECT_FALSE(window->cmdBack->isEnabled());
    click(window->cmdForward);
    EXPECT_EQ(shown(*window), "Prices.htm#format");

    // A web address goes to the browser, and the window stays on its page.
    emit window->Browser->anchorClicked(QUrl(QStringLiteral("https://example.com/x")));
    EXPECT_EQ(Dialogs.OpenedLinks, QStringList{"https://example.com/x"});
    EXPECT_EQ(shown(*window), "Prices.htm#format");

    // Another topic comes up in the same window.
    ASSERT_TRUE(dialogs.ShowHelpTopic(QStringLiteral("Contents.htm")));
    EXPECT_EQ(HelpWindow::ShowPage(ProgramFile(QStringLiteral("help/Contents.htm"))), window);
    EXPECT_EQ(shown(*window), "Contents.htm");
}

// The settings' Help button is pressed while the settings wait modally: the help window takes
// clicks all the same.
TEST_F(HelpWindowTest, HelpOpenedFromAModalWindowTakesInput)
{
    QDialog settings;
    settings.setModal(true);
    settings.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &settings);
    QtDialogService dialogs;
    ASSERT_TRUE(dialogs.ShowHelpTopic(QStringLiteral("Settings.htm")));
    QCoreApplication::processEvents();
    HelpWindow *window = HelpWindow::ShowPage(ProgramFile(QStringLiteral("help/Settings.htm")));
    click(window->cmdContents);
    EXPECT_EQ(shown(*window), "Contents.htm");
}

// Esc and Ctrl+W close the help window, as the window system delivers the keys to it, also
// when it was opened from a modal window: that window stays open and takes input again.
TEST_F(HelpWindowTest, EscAndCtrlWCloseTheWindowAndNothingElse)
{
    const struct
    {
        const char *keys;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"Esc", Qt::Key_Escape, Qt::NoModifier},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier},
    };
    for (const auto &c : cases) {
        for (const bool fromModal : {false, true}) {
            const std::string name = c.keys + std::string(fromModal ? " from a modal window" : "");
            QDialog settings;
            settings.setModal(true);
            if (fromModal) {
                settings.show();
                QCoreApplication::processEvents();
            }
            QPointer<HelpWindow> window =
                HelpWindow::ShowPage(ProgramFile(QStringLiteral("help/Settings.htm")));
            QCoreApplication::processEvents();
            ASSERT_TRUE(window && window->isVisible()) << name;
            window->Browser->setFocus();
            QTest::keyClick(window->windowHandle(), c.key, c.modifiers);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(window.isNull()) << name;
            EXPECT_EQ(settings.isVisible(), fromModal) << name;
            if (fromModal)
                EXPECT_EQ(QApplication::activeModalWidget(), &settings) << name;
            // The next topic comes up in a new window.
            window = HelpWindow::ShowPage(ProgramFile(QStringLiteral("help/Prices.htm")));
            EXPECT_EQ(shown(*window), "Prices.htm") << name;
            deleteHelpWindows();
        }
    }
}

// The program ends when its last window closes, whether help is open or not: the event loop
// of a program whose main window closes returns, rather than run on for the help window (the
// second timer only ends a loop that would run on).
TEST_F(HelpWindowTest, HelpLeftOpenDoesNotKeepTheProgramRunning)
{
    auto *main = new QWidget;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->show();
    HelpWindow::ShowPage(ProgramFile(QStringLiteral("help/Settings.htm")));
    bool ranOn = false;
    QTimer::singleShot(0, main, &QWidget::close);
    QTimer::singleShot(3000, qApp, [&ranOn] {
        ranOn = true;
        QCoreApplication::quit();
    });
    QApplication::exec();
    EXPECT_FALSE(ranOn);
}

// Without the folder's contents page the button has nothing to show.
TEST_F(HelpWindowTest, WithoutAContentsPageTheButtonIsOff)
{
    ASSERT_TRUE(QFile::remove(ProgramFile(QStringLiteral("help/Contents.htm"))));
    HelpWindow *window = HelpWindow::ShowPage(ProgramFile(QStringLiteral("help/Prices.htm")));
    EXPECT_FALSE(window->cmdContents->isEnabled());
    EXPECT_EQ(shown(*window), "Prices.htm");
}

// A page that leads out of the help folder, by a link or a picture, to the database in use or a
// file SQLite keeps beside it: the window reads neither, so the locks SQLite holds on them stay.
TEST_F(HelpWindowTest, NoFileOutsideTheHelpFolderIsRead)
{
    const QString database = ProgramFile(QStringLiteral("KorvaleDB.sqlite"));
    const korvale::testing::HeldLock databaseLock(database, 1);
    const korvale::testing::HeldLock indexLock(database + QStringLiteral("-shm"), 128);
    for (
        const auto &[name, text] : {
            std::pair{"help/help.css", "p { color: #123456 }"},
            std::pair{
                "help/Contents.htm",
                R"(<html><head><link rel="stylesheet" type="text/css" href="help.css"></head><body>)"
                R"(<p>Contents</p><a href="../KorvaleDB.sqlite">Data</a>)"
                R"(<img src="../KorvaleDB.sqlite-shm"></body></html>)"},
        }) {
        QFile file(ProgramFile(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    HelpWindow *window = HelpWindow::ShowPage(ProgramFile(QStringLiteral("help/Contents.htm")));
    emit window->Browser->anchorClicked(QUrl(QStringLiteral("../KorvaleDB.sqlite")));
    EXPECT_EQ(shown(*window), "Contents.htm");
    EXPECT_EQ(HeldLocks(database), QStringList{"READ 1-1"});
    EXPECT_EQ(HeldLocks(database + QStringLiteral("-shm")), QStringList{"READ 128-128"});
    // The files of the folder are still read: its style sheet, its pages.
    QTextBlock paragraph = window->Browser->document()->firstBlock();
    while (paragraph.isValid() && paragraph.text().isEmpty())
        paragraph = paragraph.next();
    ASSERT_EQ(paragraph.text(), "Contents");
    EXPECT_EQ(paragraph.begin().fragment().charFormat().foreground().color().name(), "#123456");
    emit window->Browser->anchorClicked(QUrl(QStringLiteral("Settings.htm")));
    EXPECT_EQ(shown(*window), "Settings.htm");
}

// The pages the program installs: each shows in the help window with its title, each link to
// another page finds it, and every page is reached from Contents.
TEST(HelpPages, EveryPageShowsAndIsReachedFromContentsAndEveryLinkFindsItsPage)
{
    const QDir pages(QStringLiteral(KORVALE_HELP_DIR));
    const QStringList names = pages.entryList({QStringLiteral("*.htm")}, QDir::Files);
    ASSERT_TRUE(names.contains("Contents.htm"));
    const QRegularExpression link(QStringLiteral(R"(href="([^"#:]*)(#[^"]*)?")"));
    QStringList reached{QStringLiteral("Contents.htm")};
    for (qsizetype i = 0; i < reached.size(); ++i) {
        QFile file(pages.filePath(reached[i]));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << reached[i].toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &m : link.globalMatch(text)) {
            const QString target = m.captured(1);
            if (target.isEmpty() || !target.endsWith(QLatin1String(".htm")))
                continue;
            EXPECT_TRUE(names.contains(target))
                << reached[i].toStdString() << " links " << target.toStdString();
            if (names.contains(target) && !reached.contains(target))
                reached << target;
        }
    }
    for (const QString &name : names) {
        EXPECT_TRUE(reached.contains(name)) << name.toStdString() << " is not reached";
        const HelpWindow *window = HelpWindow::ShowPage(pages.filePath(name));
        EXPECT_FALSE(window->Browser->documentTitle().isEmpty()) << name.toStdString();
        EXPECT_FALSE(window->Browser->toPlainText().trimmed().isEmpty()) << name.toStdString();
    }
    deleteHelpWindows();
}
