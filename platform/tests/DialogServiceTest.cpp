#include "platform/DialogService.h"
#include "platform/DatabasesInUse.h"
#include "platform/TestDialogs.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace korvale;

TEST(TestDialogs, RecordsExactTextsTitlesAndStylesAndReplaysAnswers)
{
    TestDialogs dialogs;
    dialogs.Answer(MsgBox::No);
    dialogs.Answer(QStringLiteral("typed"));

    EXPECT_EQ(MsgBoxShow(QStringLiteral("Save workspace?"), MsgBox::YesNoCancel), MsgBox::No);
    EXPECT_EQ(Dialogs().InputBox(QStringLiteral("New password:"), QStringLiteral("Reset Password"),
                                 {}, true),
              std::optional<QString>(QStringLiteral("typed")));
    // Unanswered: the first button of the style, and a cancelled input.
    EXPECT_EQ(MsgBoxShow(QStringLiteral("Unable to make a database connection."), MsgBox::OKOnly,
                         QStringLiteral("Startup Failure")),
              MsgBox::OK);
    EXPECT_EQ(MsgBoxShow(QStringLiteral("Delete?"), MsgBox::YesNo), MsgBox::Yes);
    EXPECT_FALSE(Dialogs().InputBox(QStringLiteral("Name:")).has_value());

    ASSERT_EQ(dialogs.Prompts.size(), 5);
    EXPECT_EQ(dialogs.Prompts[0].text, QStringLiteral("Save workspace?"));
    EXPECT_EQ(dialogs.Prompts[0].title, QStringLiteral("Korvale Didorovo"));
    EXPECT_EQ(dialogs.Prompts[0].style, MsgBox::YesNoCancel);
    EXPECT_EQ(dialogs.Prompts[1].kind, TestDialogs::Kind::Input);
    EXPECT_EQ(dialogs.Prompts[1].style, 1); // masked
    EXPECT_EQ(dialogs.Prompts[2].title, QStringLiteral("Startup Failure"));
    EXPECT_EQ(dialogs.Messages(),
              QStringList({QStringLiteral("Save workspace?"),
                           QStringLiteral("Unable to make a database connection."),
                           QStringLiteral("Delete?")}));
}

// The double's choosers refuse the files of a database in use as the real ones do: the refusal
// is a warning of the chooser, and the next answer is the file chosen instead.
class TestDialogsChooser : public korvale::testing::TestHome
{
};

TEST_F(TestDialogsChooser, RefusesTheFilesOfADatabaseInUseAsTheServiceDoes)
{
    const QString database = Path(QStringLiteral("Trades.sqlite"));
    const QString log = database + QStringLiteral("-wal");
    const QString other = Path(QStringLiteral("other.sqlite"));
    {
        QFile made(database);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const DatabaseInUse inUse(database);
    TestDialogs &dialogs = Dialogs;
    // The save chooser is cancelled after its refusals.
    for (const QString &answer : {database, log, other, database, log, QString(), database})
        dialogs.Answer(answer);

    EXPECT_EQ(dialogs.OpenFileName(QStringLiteral("Switch Database"), {},
                                   QStringLiteral("*.sqlite"), OpenAs::AnotherDatabase),
              other);
    EXPECT_EQ(dialogs.SaveFileName(QStringLiteral("Export"), {}, QStringLiteral("*.csv")), "");
    EXPECT_EQ(dialogs.OpenFileName(QStringLiteral("Database"), {}, {}, OpenAs::Database), database);

    const QString shownDatabase = QDir::toNativeSeparators(database);
    const QString shownLog = QDir::toNativeSeparators(log);
    const auto kind = [](TestDialogs::Kind k) {
        switch (k) {
        case TestDialogs::Kind::Message:
            return "message";
        case TestDialogs::Kind::OpenFile:
            return "open";
        case TestDialogs::Kind::SaveFile:
            return "save";
        default:
            return "other";
        }
    };
    QStringList prompts;
    for (const TestDialogs::Prompt &p : dialogs.Prompts)
        prompts << QStringLiteral("%1 %2 %3: %4")
                       .arg(QLatin1String(kind(p.kind)))
                       .arg(p.style)
                       .arg(p.title, p.text);
    EXPECT_EQ(prompts, QStringList({
                           "open 0 Switch Database: *.sqlite",
                           "message 48 Switch Database: " + shownDatabase +
                               " is the database in use.  Choose another file.",
                           "message 48 Switch Database: " + shownLog +
                               " is a file of the database in use.  Choose another file.",
                           "save 0 Export: *.csv",
                           "message 48 Export: " + shownDatabase +
                               " is a file of the database in use.  Choose another file.",
                           "message 48 Export: " + shownLog +
                               " is a file of the database in use.  Choose another file.",
                           "open 0 Database: ",
                       }));
}

TEST(TestDialogs, OpensOnlyWebAndMailLinks)
{
    TestDialogs dialogs;
    const std::pair<const char *, bool> cases[] = {
        {"http://example.com/q?s=IBM", true},
        {"https://example.com", true},
        {"mailto:desk@example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"http://", false},
        {"", false},
    };
    for (const auto &[url, opens] : cases)
        EXPECT_EQ(Dialogs().OpenLink(QString::fromLatin1(url)), opens) << url;
    EXPECT_EQ(dialogs.OpenedLinks.size(), 4);
}

using HelpTopics = korvale::testing::TestHome;

TEST_F(HelpTopics, OpenFromTheHelpFolderOrSayThatHelpIsNotInstalled)
{
    EXPECT_FALSE(korvale::Dialogs().ShowHelpTopic(QStringLiteral("SystemSettings.htm")));
    EXPECT_EQ(Dialogs.Messages(), QStringList{QStringLiteral("Help is not installed.")});

    ASSERT_TRUE(QDir(Home.path()).mkpath(QStringLiteral("help")));
    QFile topic(Path(QStringLiteral("help/SystemSettings.htm")));
    ASSERT_TRUE(topic.open(QIODevice::WriteOnly));
    topic.close();
    Dialogs.Prompts.clear();
    EXPECT_TRUE(korvale::Dialogs().ShowHelpTopic(QStringLiteral("SystemSettings.htm")));
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].kind, TestDialogs::Kind::Help);
    EXPECT_EQ(Dialogs.Prompts[0].text, Path(QStringLiteral("help/SystemSettings.htm")));
    // A folder of the topic's name is no topic.
    ASSERT_TRUE(QDir(Home.path()).mkpath(QStringLiteral("help/Folder.htm")));
    EXPECT_FALSE(korvale::Dialogs().ShowHelpTopic(QStringLiteral("Folder.htm")));
    EXPECT_EQ(Dialogs.Messages(), QStringList{QStringLiteral("Help is not installed.")});
}

// The pages installed beside the program come before the program folder's.
TEST_F(HelpTopics, ThePageBesideTheProgramIsShownFirst)
{
    const QString beside = korvale::HelpBesideTheProgram(QStringLiteral("Beside.htm"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(beside).path()));
    QFile page(beside);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    ASSERT_TRUE(QDir(Home.path()).mkpath(QStringLiteral("help")));
    QFile own(Path(QStringLiteral("help/Beside.htm")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();

    const bool shown = korvale::Dialogs().ShowHelpTopic(QStringLiteral("Beside.htm"));
    QFile::remove(beside);
    EXPECT_TRUE(shown);
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].text, beside);
}
