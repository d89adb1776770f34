#include "platform/DatabasesInUse.h"

#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <optional>
#include <unistd.h>

using namespace korvale;

namespace {

class DatabasesInUseTest : public korvale::testing::TestHome
{
protected:
    void make(const QString &name)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    void link(const QString &target, const QString &name)
    {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(Path(name)).constData()),
                  0);
    }
};

// A database the program has open, and the files SQLite keeps beside it, are told by what they
// are, under whatever name they are chosen; nothing else is, and nothing once it is closed.
TEST_F(DatabasesInUseTest, TheFilesOfAnOpenDatabaseAreToldUnderAnyName)
{
    ASSERT_TRUE(QDir(Home.path()).mkpath("data/sub"));
    for (const char *name : {"data/Trades.sqlite", "data/Trades.sqlite-wal",
                             "data/Trades.sqlite-shm", "data/Copy.sqlite", "data/Other.sqlite-wal"})
        make(name);
    link(Path("data"), "folder");
    link(Path("data/Trades.sqlite"), "database");
    link(Path("data/Trades.sqlite-wal"), "log");
    link(Path("data/Trades.sqlite-journal"), "journal"); // not there yet: a save makes it
    ASSERT_EQ(::link(QFile::encodeName(Path("data/Trades.sqlite-shm")).constData(),
                     QFile::encodeName(Path("index")).constData()),
              0);
    const struct
    {
        const char *Name;
        bool Database;
        bool Beside;
    } cases[] = {
        {"data/Trades.sqlite", true, false},
        {"data/sub/../Trades.sqlite", true, false},
        {"database", true, false},
        {"folder/Trades.sqlite", true, false},
        {"data/Trades.sqlite-wal", false, true},
        {"data/Trades.sqlite-shm", false, true},
        {"data/Trades.sqlite-journal", false, true},
        {"folder/Trades.sqlite-shm", false, true},
        {"data/sub/../Trades.sqlite-journal", false, true},
        {"log", false, true},
        {"journal", false, true},
        {"index", false, true},
        {"database-wal", false, true},
        {"data/Copy.sqlite", false, false},
        {"data/Other.sqlite-wal", false, false},
        {"data/Copy.sqlite-journal", false, false},
        {"data/missing", false, false},
    };
    std::optional<DatabaseInUse> open(std::in_place, Path("data/Trades.sqlite"));
    for (const bool isOpen : {true, false}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (isOpen ? " open" : " closed"));
            EXPECT_EQ(IsADatabaseInUse(Path(c.Name)), isOpen && c.Database);
            EXPECT_EQ(BesideADatabaseInUse(Path(c.Name)), isOpen && c.Beside);
            EXPECT_EQ(OfADatabaseInUse(Path(c.Name)), isOpen && (c.Database || c.Beside));
        }
        open.reset();
    }
}

// Two connections may hold the same database: it is in use until the last lets it go.
TEST_F(DatabasesInUseTest, ADatabaseStaysInUseWhileAnyConnectionHoldsIt)
{
    make("Trades.sqlite");
    std::optional<DatabaseInUse> first(std::in_place, Path("Trades.sqlite"));
    {
        const DatabaseInUse second(Path("Trades.sqlite"));
        first.reset();
        EXPECT_TRUE(IsADatabaseInUse(Path("Trades.sqlite")));
    }
    EXPECT_FALSE(IsADatabaseInUse(Path("Trades.sqlite")));
    // A file that is not there marks nothing.
    const DatabaseInUse missing(Path("Missing.sqlite"));
    make("Missing.sqlite");
    EXPECT_FALSE(IsADatabaseInUse(Path("Missing.sqlite")));
}

} // namespace
