#include "portfolio/model/Portfolios.h"
#include "portfolio/tests/PortfolioFixture.h"
#include "testing/ChildProcess.h"
#include "testing/SqliteVfsShim.h"
#include "testing/TestApp.h"

#include <iostream>
#include <unistd.h>

// A program killed in the middle of storing a back-test, with the database in WAL mode: the
// symbol's rows are all the old ones or all the new ones, and every other symbol's rows are as
// they were. The test runs itself as that program (a child process), which stops at a chosen
// write or sync of the log and is killed there.

using namespace korvale;
using korvale::testing::ChildTask;
using korvale::testing::KillChild;
using korvale::testing::MakeTransaction;
using korvale::testing::SqliteVfsShim;
using korvale::testing::StartChild;
using korvale::testing::WaitForChildOutput;

namespace {

// Set for the child: "<database file>|<0 write, 1 sync>|<count>".
const char *const ChildVariable = "KORVALE_KILLED_STORE";
const char *const Stopped = "stopped at the chosen point";
const QString Replaced = QStringLiteral("BBB");
const QStringList Others = {"AAA", "CCC"};
constexpr int Trades = 300;

// The records of the back-test of the symbol with `units` units.
void backtestRecords(const QString &symbol, float units, Portfolio &run)
{
    korvale::testing::AppendBacktestRecords(run, symbol, QDate(2000, 1, 3), Trades, units);
}

bool store(Portfolio &portfolio, const QString &symbol, float units)
{
    Portfolio run;
    backtestRecords(symbol, units, run);
    return portfolio.ReplaceRecords(symbol, run.Transactions, run.Positions);
}

// The stored rows of the symbol as the back-test with `units` writes them, in order.
QList<QStringList> expectedRows(const QString &symbol, float units)
{
    Portfolio run;
    backtestRecords(symbol, units, run);
    QList<QStringList> rows;
    for (const auto &t : run.Transactions)
        rows.append({t->TransDate.toString(Qt::ISODate), QString::number(t->TransType),
                     QString::number(t->Units), QString::number(t->TransPrice)});
    for (const auto &p : run.Positions)
        rows.append({p->EnterDate.toString(Qt::ISODate), p->ExitDate.toString(Qt::ISODate),
                     QString::number(p->Units), QString::number(p->ExitPrice)});
    return rows;
}

class KilledBacktestStore : public korvale::testing::TestApp
{
protected:
    KilledBacktestStore()
    {
        Globals.Portfolios = std::make_shared<Portfolios>();
        portfolio = Globals.Portfolios->CreateNew("Backtests")->shared_from_this();
        EXPECT_TRUE(portfolio->Save());
    }

    QList<QStringList> storedRows(const QString &symbol)
    {
        return Rows("SELECT \"TransDate\", \"TransType\", \"Units\", \"TransPrice\" FROM "
                    "\"Transaction\" WHERE \"Symbol\" = ? ORDER BY \"Id\"",
                    {symbol}) +
               Rows("SELECT \"EnterDate\", \"ExitDate\", \"Units\", \"ExitPrice\" FROM "
                    "\"Position\" WHERE \"Symbol\" = ? ORDER BY \"Id\"",
                    {symbol});
    }

    // The program of the child: stores the new back-test of the replaced symbol and stops
    // for good at the chosen write or sync of the log.
    void runAsTheKilledProgram(const QList<QByteArray> &spec)
    {
        SqliteVfsShim shim;
        Globals.MainConnection = std::make_shared<DBConnection>();
        Globals.MainConnection->DBConnectionString =
            "Driver=SQLite;Database=" + QString::fromUtf8(spec[0]);
        ASSERT_TRUE(Globals.MainConnection->TryOpen());
        // A small page cache: the store's statements spill pages into the log before its
        // commit, as a larger store does.
        ASSERT_EQ(Db().ExecuteSQL("PRAGMA cache_size = 4"), 0);
        Portfolio stored;
        stored.RecId = spec[3].toInt();
        // A commit before, as the running program has made: the log has its header.
        ASSERT_EQ(Db().ExecuteSQL("UPDATE \"Portfolio\" SET \"Name\" = 'Stored' WHERE \"Id\" = ?",
                                  {stored.RecId}),
                  0);
        shim.Before(SqliteVfsShim::LogEvent(spec[1].toInt()), spec[2].toInt(), [] {
            std::cout << Stopped << std::endl;
            ::sleep(60);
            std::_Exit(1);
        });
        store(stored, Replaced, 2);
        std::cout << "the store finished before the chosen point" << std::endl;
    }

    std::shared_ptr<Portfolio> portfolio;
};

TEST_F(KilledBacktestStore, LeavesTheSymbolsRowsAllOldOrAllNew)
{
    if (const auto task = ChildTask(ChildVariable)) {
        runAsTheKilledProgram(task->split('|'));
        return;
    }
    for (const QString &symbol : Others + QStringList(Replaced))
        ASSERT_TRUE(store(*portfolio, symbol, 1));
    const struct
    {
        SqliteVfsShim::LogEvent Event;
        int Count;
        float Units; // the back-test the symbol's rows are of afterwards
    } cases[] = {
        // While the statements run: pages spilled into the log without a commit.
        {SqliteVfsShim::LogEvent::Write, 1, 1},
        // Half-way through the pages of the commit.
        {SqliteVfsShim::LogEvent::Write, 60, 1},
        // The commit's pages are in the log, not yet on the disk: the kill spares what the
        // system holds, so the commit stands.
        {SqliteVfsShim::LogEvent::Sync, 1, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Event) * 1000 + c.Count);
        ASSERT_TRUE(store(*portfolio, Replaced, 1));
        const QString file = Db().CurrentCatalog();
        Db().Close();

        const auto child = StartChild(ChildVariable, QStringLiteral("%1|%2|%3|%4")
                                                         .arg(file)
                                                         .arg(int(c.Event))
                                                         .arg(c.Count)
                                                         .arg(portfolio->RecId)
                                                         .toUtf8());
        QByteArray output;
        ASSERT_TRUE(WaitForChildOutput(*child, Stopped, &output)) << output.toStdString();
        EXPECT_TRUE(KillChild(*child));

        ASSERT_TRUE(Db().TryOpen());
        EXPECT_EQ(Db().Scalar("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(storedRows(Replaced), expectedRows(Replaced, c.Units));
        for (const QString &symbol : Others)
            EXPECT_EQ(storedRows(symbol), expectedRows(symbol, 1)) << symbol.toStdString();
    }
}

} // namespace
