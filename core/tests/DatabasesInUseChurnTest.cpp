// The program tells the files of its database in use, and the tests read the locks it holds on
// them, while other programs take and release hundreds of locks of their own: the system's list
// of every lock, which it hands out a page at a time while it changes, would now and then miss
// an entry or give it twice. Neither the refusals nor the lock checks may ever waver.
#include "core/DBConnection.h"
#include "platform/DatabasesInUse.h"
#include "platform/FileReader.h"
#include "testing/ChildProcess.h"
#include "testing/HeldLocks.h"
#include "testing/TestHome.h"

#include <QFile>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace korvale;
using korvale::testing::ChildTask;
using korvale::testing::HeldLocks;
using korvale::testing::KillChild;
using korvale::testing::StartChild;
using korvale::testing::WaitForChildOutput;

namespace {

// Set for a child: the file it locks, a byte at a time.
const char *const ChildVariable = "KORVALE_LOCK_CHURN";
constexpr int Churners = 6;
constexpr int LocksEach = 100;
constexpr int Rounds = 300;

// A child: takes a lock on each of the file's first bytes, one entry each in the system's
// list, releases them all, and again, until it is killed.
void churn(const QByteArray &file)
{
    const int descriptor = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    std::cout << (descriptor >= 0 ? "churning" : "no file") << std::endl;
    struct flock lock = {};
    lock.l_whence = SEEK_SET;
    lock.l_len = 1;
    for (;;) {
        for (int byte = 0; byte < LocksEach; ++byte) {
            lock.l_type = byte % 2 ? F_RDLCK : F_WRLCK;
            lock.l_start = 2 * byte; // apart, so that the system keeps each as an entry
            ::fcntl(descriptor, F_SETLK, &lock);
        }
        lock.l_type = F_UNLCK;
        lock.l_start = 0;
        lock.l_len = 0;
        ::fcntl(descriptor, F_SETLK, &lock);
        lock.l_len = 1;
    }
}

class DatabasesInUseChurn : public korvale::testing::TestHome
{
};

TEST_F(DatabasesInUseChurn, RefusalsAndLockChecksHoldWhileOtherProgramsLockAndUnlock)
{
    if (const auto task = ChildTask(ChildVariable)) {
        churn(*task);
        return;
    }
    const QString file = Path("KorvaleDB.sqlite");
    DBConnection db;
    db.DBConnectionString = "Driver=SQLite;Database=" + file;
    db.AllowCreate = true;
    ASSERT_TRUE(db.TryOpen()) << db.LastError().toStdString();
    ASSERT_EQ(db.ExecuteSQL("CREATE TABLE \"T\" (\"A\")"), 0);
    const QString log = file + "-wal", index = file + "-shm";
    const QStringList held = {HeldLocks(file).join(' '), HeldLocks(index).join(' ')};
    ASSERT_EQ(held, QStringList({"READ 1073741826-1073742335", "READ 128-128"}));

    std::vector<std::unique_ptr<QProcess>> churners;
    for (int n = 0; n < Churners; ++n) {
        churners.push_back(
            StartChild(ChildVariable, Path(QStringLiteral("churn%1").arg(n)).toUtf8()));
        ASSERT_TRUE(WaitForChildOutput(*churners.back(), "churning"));
    }
    int wavered = 0;
    for (int round = 0; round < Rounds; ++round) {
        QString problem;
        DBConnection side;
        side.DBConnectionString = "Driver=SQLite;Database=" + log;
        const bool steady =
            IsADatabaseInUse(file) && BesideADatabaseInUse(log) && BesideADatabaseInUse(index) &&
            OfADatabaseInUse(file + "-journal") && !OfADatabaseInUse(Path("churn0")) &&
            !ReadWholeFile(index, 1 << 20, &problem) &&
            problem == index + " is a file of the database in use" && !side.TryOpen() &&
            side.LastError() == log + " is a file of the database in use, not a database of its "
                                      "own." &&
            QStringList({HeldLocks(file).join(' '), HeldLocks(index).join(' ')}) == held;
        wavered += steady ? 0 : 1;
    }
    for (const auto &churner : churners)
        EXPECT_TRUE(KillChild(*churner));
    EXPECT_EQ(wavered, 0) << "of " << Rounds << " rounds";
    EXPECT_EQ(db.ExecuteSQL("INSERT INTO \"T\" VALUES (1)"), 0);
    EXPECT_EQ(QStringList({HeldLocks(file).join(' '), HeldLocks(index).join(' ')}), held);
}

} // namespace
