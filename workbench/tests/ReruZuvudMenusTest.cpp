#include "workbench/tests/MainWindowFixture.h"

#include "core/CommandActions.h"
#include "platform/FormRegistry.h"
#include "platform/ProgramFolder.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainMenuBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

// The Window, Help and Administer menus of the main window.

using namespace korvale;

namespace {

class MainWindowMenus : public korvale::testing::MainWindowTest
{
protected:
    QStringList windowList()
    {
        QStringList captions;
        for (const QAction *entry : Main->Menus().ListEntries("mnuStdWindowWindow"))
            captions << entry->text();
        return captions;
    }

    // A loaded tool window of the program, shown.
    QWidget *toolWindow(const QString &name, const QString &caption)
    {
        auto *window = new QWidget;
        window->setObjectName(name);
        window->setWindowTitle(caption);
        window->setAttribute(Qt::WA_DeleteOnClose);
        RegisterForm(window);
        window->show();
        return window;
    }
};

TEST_F(MainWindowMenus, TheWindowListShowsTheVisibleWindowsAndCascadeNeedsTwo)
{
    ASSERT_TRUE(Start());
    Main->RefreshWindowsMenu();
    EXPECT_EQ(windowList(), QStringList({"Korvale Didorovo"}));
    EXPECT_FALSE(Main->Commands().Action("mnuStdWindowCascade")->isEnabled());
    EXPECT_FALSE(Main->Commands().Visible("mnuStdWindowWindow")) << "the placeholder";

    QWidget *news = toolWindow("NewsFeed", "News & Quotes");
    QWidget *hidden = toolWindow("frmFilter", "Follow List Filter");
    hidden->hide();
    Main->RefreshWindowsMenu();
    // A window's caption shows as it is, its "&" no key.
    EXPECT_EQ(windowList(), QStringList({"Korvale Didorovo", "News && Quotes"}));
    EXPECT_TRUE(Main->Commands().Action("mnuStdWindowCascade")->isEnabled());
    // Opening the menu rebuilds the list.
    news->hide();
    emit Main->Menus().Menu("mnuStdWindow")->aboutToShow();
    EXPECT_EQ(windowList(), QStringList({"Korvale Didorovo"}));

    news->show();
    Main->RefreshWindowsMenu();
    news->hide();
    Main->Menus().ListEntries("mnuStdWindowWindow")[1]->trigger();
    EXPECT_TRUE(news->isVisible()) << "chosen, the window is shown";
    news->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Main->Menus().ListEntries("mnuStdWindowWindow")[1]->trigger(); // closed since: nothing
    hidden->close();
}

TEST_F(MainWindowMenus, CascadePlacesTheVisibleWindowsStepByStep)
{
    ASSERT_TRUE(Start());
    QWidget *news = toolWindow("NewsFeed", "News & Quotes");
    QWidget *hidden = toolWindow("frmFilter", "Follow List Filter");
    hidden->hide();
    QWidget *report = toolWindow("frmReport", "Trends and Signals");
    Main->RefreshWindowsMenu();
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdWindowCascade"));
    EXPECT_EQ(Main->pos(), QPoint(0, 0));
    EXPECT_EQ(news->pos(), QPoint(28, 28));
    EXPECT_EQ(report->pos(), QPoint(56, 56));
    for (QWidget *window : {news, hidden, report})
        window->close();
}

TEST_F(MainWindowMenus, HelpTopicsOpenFromTheProgramFolder)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdHelpTopics"));
    EXPECT_EQ(Dialogs.Messages(), QStringList({"Help is not installed."}));

    ASSERT_TRUE(QDir(ProgramFolder()).mkpath("help"));
    for (const char *page : {"UsingTheMainForm.htm", "Contents.htm", "Index.htm"}) {
        QFile file(ProgramFile(QStringLiteral("help/") + page));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Dialogs.Prompts.clear();
    for (const char *item : {"mnuStdHelpTopics", "mnuStdHelpContents", "mnuStdHelpIndex"})
        ASSERT_TRUE(Main->Commands().Trigger(item));
    ASSERT_EQ(Dialogs.Prompts.size(), 3);
    EXPECT_EQ(Dialogs.Prompts[0].kind, TestDialogs::Kind::Help);
    EXPECT_EQ(Dialogs.Prompts[0].text, ProgramFile("help/UsingTheMainForm.htm"));
    EXPECT_EQ(Dialogs.Prompts[1].text, ProgramFile("help/Contents.htm"));
    EXPECT_EQ(Dialogs.Prompts[2].text, ProgramFile("help/Index.htm"));
}

TEST_F(MainWindowMenus, OnlineHelpOpensTheHelpSiteOfTheSettings)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdHelpWebsite"));
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"No address of the online help is set (setting HelpSiteAddress)."}));
    EXPECT_TRUE(Dialogs.OpenedLinks.isEmpty());

    Globals.Settings.HelpSiteAddress = "https://help.example";
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdHelpWebsite"));
    EXPECT_EQ(Dialogs.OpenedLinks, QStringList({"https://help.example/KorvaleHelp"}));
}

TEST_F(MainWindowMenus, UsersOpensOneAdministrationWindow)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdAdministerUsers"));
    QObject *users = FindForm("frmAdministrator");
    ASSERT_NE(users, nullptr);
    EXPECT_TRUE(users->property("visible").toBool());
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdAdministerUsers"));
    int loaded = 0;
    for (QObject *form : LoadedForms())
        loaded += form->objectName() == "frmAdministrator";
    EXPECT_EQ(loaded, 1);
}

// Every entry of a menu can be chosen by a letter of its own, marked in its caption; an entry
// whose letters the others have all taken goes without.
TEST_F(MainWindowMenus, EveryEntryHasAKeyOfItsOwnWithinItsMenu)
{
    ASSERT_TRUE(Start());
    QList<QWidget *> menus{Main->menuBar()};
    // The diagram control's own popups among them.
    for (QMenu *menu : Main->findChildren<QMenu *>())
        menus << menu;
    // The window list shows the windows' captions as they are.
    const QList<QAction *> windows = Main->Menus().ListEntries("mnuStdWindowWindow");
    for (const QWidget *menu : menus) {
        QSet<QChar> keys;
        QStringList unmarked;
        for (const QAction *entry : menu->actions()) {
            if (entry->isSeparator() || !entry->isVisible() || windows.contains(entry))
                continue;
            const QString caption = entry->text();
            const qsizetype at = caption.indexOf(QLatin1Char('&'));
            if (at < 0) {
                unmarked << caption;
                continue;
            }
            const QChar key = caption[at + 1].toLower();
            EXPECT_FALSE(keys.contains(key))
                << caption.toStdString() << " in " << menu->objectName().toStdString();
            keys.insert(key);
        }
        for (const QString &caption : unmarked)
            for (const QChar c : caption)
                EXPECT_TRUE(!c.isLetterOrNumber() || keys.contains(c.toLower()))
                    << caption.toStdString() << " could take " << QString(c).toStdString();
    }
    EXPECT_EQ(Main->Menus().Menu("mnuStdFile")->actions().last()->text(), "E&xit");
    EXPECT_EQ(Main->Commands().Action("mnuStdEditSelectAll")->text(), "&Select All");
    const auto diagram = Main->Controls().Plexaran->findChildren<QMenu *>();
    EXPECT_EQ(diagram.size(), 4);
    for (const QMenu *menu : diagram)
        EXPECT_TRUE(menus.contains(menu)) << menu->objectName().toStdString();
    EXPECT_EQ(Main->Commands().Action("mnuStdInsertIndicatorScripted")->text(), "Scripted")
        << "its letters are taken by the indicators above it";
}

TEST_F(MainWindowMenus, ExitClosesTheProgram)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Main.isNull());
    EXPECT_FALSE(Globals.MainConnection);
}

} // namespace
