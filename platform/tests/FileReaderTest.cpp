#include "platform/FileReader.h"
#include "platform/BinaryFile.h"
#include "platform/DatabasesInUse.h"
#include "platform/PropertyBag.h"
#include "testing/CaseName.h"
#include "testing/HeldLock.h"
#include "testing/HeldLocks.h"
#include "testing/TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>
#include <sys/stat.h>

using namespace korvale;
using korvale::testing::HeldLocks;

namespace {

class FileReading : public korvale::testing::TestHome
{
protected:
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QString shown(const QString &name) const { return QDir::toNativeSeparators(Path(name)); }
};

TEST_F(FileReading, AWholeFileReadsAsItIs)
{
    write("a.txt", "first\nsecond\n");
    QString problem;
    EXPECT_EQ(ReadWholeFile(Path("a.txt"), 100, &problem), QByteArray("first\nsecond\n"));
    EXPECT_TRUE(problem.isEmpty());
    write("empty.txt", {});
    EXPECT_EQ(ReadWholeFile(Path("empty.txt"), 100), QByteArray());
}

// Anything but a regular file is refused before a byte is read: a pipe without a writer, a
// device that never ends, a folder.
TEST_F(FileReading, OnlyARegularFileIsRead)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(Home.path()).mkdir("folder"));
    const QList<std::pair<QString, QString>> refused = {
        {Path("pipe"), shown("pipe") + " is not a regular file"},
        {"/dev/zero", "/dev/zero is not a regular file"},
        {Path("folder"), shown("folder") + " is not a regular file"},
        {Path("missing"), shown("missing") + " could not be read (No such file or directory)"},
    };
    for (const auto &[path, sentence] : refused) {
        SCOPED_TRACE(path.toStdString());
        FileReader reader;
        EXPECT_FALSE(reader.Open(path));
        EXPECT_EQ(reader.Problem(), sentence);
        QString problem;
        EXPECT_FALSE(ReadWholeFile(path, 100, &problem));
        EXPECT_EQ(problem, sentence);
    }
}

// A database in use, on which the program holds a lock (as SQLite does while it is open), and a
// file SQLite keeps beside it are not opened: closing the descriptor would release the lock.
TEST_F(FileReading, TheFilesOfADatabaseInUseAreNotRead)
{
    write("Trades.sqlite-wal", "log");
    const korvale::testing::HeldLock lock(Path("Trades.sqlite"), 1);
    ASSERT_TRUE(lock.Held());
    const DatabaseInUse inUse(Path("Trades.sqlite"));
    for (const QString name : {"Trades.sqlite", "Trades.sqlite-wal"}) {
        QString problem;
        EXPECT_FALSE(ReadWholeFile(Path(name), 100, &problem));
        EXPECT_EQ(problem, shown(name) + " is a file of the database in use");
        EXPECT_EQ(HeldLocks(Path("Trades.sqlite")), QStringList{"READ 1-1"});
    }
    // Beside a file no lock is held on, a log is read as any file.
    write("Other.sqlite-wal", "log");
    EXPECT_EQ(ReadWholeFile(Path("Other.sqlite-wal"), 100), QByteArray("log"));
}

TEST_F(FileReading, AFileLargerThanTheLimitIsNotRead)
{
    write("big.txt", QByteArray(101, 'x'));
    QString problem;
    EXPECT_FALSE(ReadWholeFile(Path("big.txt"), 100, &problem));
    EXPECT_EQ(problem, shown("big.txt") + " is larger than 100 bytes");
    EXPECT_EQ(ReadWholeFile(Path("big.txt"), 101), QByteArray(101, 'x'));
}

struct ChangeCase
{
    const char *name;
    std::function<void(const QString &path)> change;
    const char *how;
    qint64 readable; // what the reader still reads of the 10 bytes after the change
};

class FileChanges : public FileReading, public ::testing::WithParamInterface<ChangeCase>
{
};

// A file changed after four of its ten bytes were read: the reader never reads past what
// the file holds, and says how it changed.
TEST_P(FileChanges, AChangeWhileReadingIsTold)
{
    write("f.txt", "0123456789");
    write("other.txt", "abcdefghij");
    FileReader reader;
    ASSERT_TRUE(reader.Open(Path("f.txt")));
    char buffer[16];
    ASSERT_EQ(reader.Read(buffer, 4), 4);
    ASSERT_TRUE(reader.Unchanged());
    GetParam().change(Path("f.txt"));

    const QString expected = shown("f.txt") + " changed while it was read (" + GetParam().how + ")";
    EXPECT_FALSE(reader.Unchanged());
    EXPECT_EQ(reader.Problem(), expected);
    qint64 read = 4;
    for (qint64 got; (got = reader.Read(buffer, sizeof buffer)) > 0;)
        read += got;
    EXPECT_EQ(read, GetParam().readable);
    EXPECT_EQ(reader.Position(), GetParam().readable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileChanges,
    ::testing::Values(ChangeCase{"Truncated", [](const QString &path) { QFile::resize(path, 6); },
                                 "it was shortened", 6},
                      ChangeCase{"Grown", [](const QString &path) { QFile::resize(path, 20); },
                                 "it grew", 10},
                      ChangeCase{"Rewritten",
                                 [](const QString &path) {
                                     QFile f(path);
                                     ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                                     f.write("ABCDEFGHIJ");
                                     f.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)),
                                                   QFileDevice::FileModificationTime);
                                 },
                                 "it was rewritten", 10},
                      ChangeCase{"Replaced",
                                 [](const QString &path) {
                                     const QString other =
                                         QFileInfo(path).dir().filePath("other.txt");
                                     ASSERT_EQ(std::rename(QFile::encodeName(other).constData(),
                                                           QFile::encodeName(path).constData()),
                                               0);
                                 },
                                 "it was replaced", 10},
                      ChangeCase{"Deleted", [](const QString &path) { QFile::remove(path); },
                                 "it was deleted", 10}),
    korvale::testing::CaseName());

// A window-state file that is a pipe reads as no file at once, rather than waiting for a
// writer that never comes.
TEST_F(FileReading, AWindowStateFileThatIsNoRegularFileReadsAsEmpty)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("Pipe.bag")).constData(), 0600), 0);
    EXPECT_EQ(PropertyBag::ReadFromProgramFolder("Pipe").Count(), 0);
    EXPECT_EQ(ReadBinaryFile(Path("Pipe.bag")), QByteArray());
}

} // namespace
