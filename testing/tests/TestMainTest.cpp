#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

namespace {

const QString Reported = QStringLiteral("Program folder: ");

// The program folder is a temporary one, named to the tests. The test below also runs it as
// a child program and reads what it reports: the folder and what it held at the start.
TEST(TestMain, TheProgramFolderIsATemporaryFolder)
{
    const QString folder = korvale::ProgramFolder();
    EXPECT_EQ(folder, QDir::cleanPath(qEnvironmentVariable("KORVALE_HOME")));
    EXPECT_TRUE(folder.startsWith(QDir::tempPath() + QStringLiteral("/korvale-test-")))
        << folder.toStdString();
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    std::cout << qPrintable(Reported + folder + QLatin1Char('|') + entries.join(QLatin1Char(',')))
              << std::endl;
}

// What Qt keeps for the user (a file dialog's last folder) goes into the program folder too.
TEST(TestMain, QtsSettingsForTheUserAreKeptInTheProgramFolder)
{
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
              korvale::ProgramFolder() + QStringLiteral("/config"));
}

// Starts this program with the test above and gives the folder it reported and its entries.
std::pair<QString, QString> childFolder(const QString &environmentHome)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KORVALE_HOME"), environmentHome);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TestMain.TheProgramFolderIsATemporaryFolder")});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return {};
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QRegularExpressionMatch line =
        QRegularExpression(QRegularExpression::escape(Reported) + QStringLiteral("(.*)\\|(.*)"))
            .match(output);
    return line.hasMatch() ? std::pair(line.captured(1), line.captured(2).trimmed())
                           : std::pair<QString, QString>();
}

TEST(TestMain, EveryTestProgramRunsInAnEmptyProgramFolderOfItsOwn)
{
    // The folder the environment names, as a person's own KORVALE_HOME would be.
    QTemporaryDir persons;
    QFile settings(persons.filePath(QStringLiteral("Korvale.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Services]\nQuoteService=http://a.test\n");
    settings.close();

    const auto [first, firstEntries] = childFolder(persons.path());
    const auto [second, secondEntries] = childFolder(persons.path());
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, QDir::cleanPath(persons.path()));
    EXPECT_NE(first, second);
    EXPECT_NE(first, korvale::ProgramFolder());
    EXPECT_EQ(firstEntries, QString());
    EXPECT_EQ(secondEntries, QString());
    // Each program removed its folder when it ended.
    EXPECT_FALSE(QDir(first).exists());
    EXPECT_FALSE(QDir(second).exists());
    // The environment's folder was not touched.
    EXPECT_EQ(QDir(persons.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList(QStringLiteral("Korvale.ini")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), QByteArray("[Services]\nQuoteService=http://a.test\n"));
}

} // namespace
