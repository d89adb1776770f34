#include "market/Views.h"
#include "portfolio/model/Portfolios.h"
#include "portfolio/tests/PortfolioFixture.h"
#include "testing/ChildProcess.h"
#include "testing/TestApp.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <iostream>
#include <sqlite3.h>
#include <unistd.h>

// The program's saves beside another program that writes to the same database in a loop, each
// time holding the database's write lock for a short while: every save waits for its turn and
// stores all it holds, and the other program's rows are all there too. The test runs itself as
// that other program (a child process), which writes through SQLite alone.

using namespace korvale;
using korvale::testing::AppendBacktestRecords;
using korvale::testing::ChildTask;
using korvale::testing::MakeTransaction;
using korvale::testing::StartChild;
using korvale::testing::WaitForChildOutput;

namespace {

// Set for the child: "<database file>|<file whose presence stops it>".
const char *const ChildVariable = "KORVALE_SAVES_BESIDE_A_WRITER";
const char *const Writing = "writing";
constexpr int Rounds = 30;
constexpr int Trades = 20;
const QDate BacktestStart(2020, 1, 6);
// How long the other program holds the write lock each time, and waits before it takes it
// again: far less than the 5 seconds a save waits for the lock.
constexpr useconds_t HoldUs = 20000;
constexpr useconds_t PauseUs = 20000;

// The other program: each round takes the write lock, adds a row, holds the lock a while and
// commits. Says how many rows it added once the stop file is there.
void runAsTheOtherWriter(const QList<QByteArray> &task)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(task[0].constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::cout << "no database: " << sqlite3_errmsg(db) << std::endl;
        sqlite3_close(db);
        return;
    }
    // This program asks for the lock again every millisecond, for up to a minute: it takes
    // the lock as soon as a save of the test lets it go, and never gives up on it.
    sqlite3_busy_handler(
        db,
        [](void *, int tries) {
            ::usleep(1000);
            return tries < 60000 ? 1 : 0;
        },
        nullptr);
    std::cout << Writing << std::endl;
    int written = 0;
    const auto run = [db](const char *sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        std::cout << "failed: " << sql << ": " << sqlite3_errmsg(db) << std::endl;
        return false;
    };
    while (!QFileInfo::exists(QString::fromUtf8(task[1]))) {
        const QByteArray insert = "INSERT INTO \"Setting\" (\"Name\", \"Value\") VALUES ('writer-" +
                                  QByteArray::number(written) + "', 'x')";
        if (!run("BEGIN IMMEDIATE") || !run(insert.constData()))
            break;
        ::usleep(HoldUs);
        if (!run("COMMIT"))
            break;
        ++written;
        ::usleep(PauseUs);
    }
    sqlite3_close(db);
    std::cout << "wrote " << written << " rows" << std::endl;
}

class SavesBesideAWriter : public korvale::testing::TestApp
{
protected:
    SavesBesideAWriter()
    {
        Globals.Portfolios = std::make_shared<Portfolios>();
        Globals.Views = std::make_shared<Views>();
    }

    // The saves of one round; the names of those that failed. Each comes after a pause of its
    // own length, as a person's saves come at any moment of the other program's writes.
    QStringList saveRound(int round, Portfolio &portfolio, View &view)
    {
        const std::pair<const char *, std::function<bool()>> saves[] = {
            {"portfolio",
             [&] {
                 portfolio.SetDescription(QStringLiteral("round %1").arg(round));
                 return portfolio.Save();
             }},
            {"transactions",
             [&] {
                 portfolio.Transactions.Append(MakeTransaction(
                     "IBM", QDate(2024, 1, 1).addDays(round), TransType::Buy, float(round + 1)));
                 return portfolio.SaveTransactions();
             }},
            {"back-test",
             [&] {
                 Portfolio run;
                 AppendBacktestRecords(run, "BT", BacktestStart, Trades, float(round + 1));
                 return portfolio.ReplaceRecords("BT", run.Transactions, run.Positions);
             }},
            {"view",
             [&] {
                 view.SetDescription(QStringLiteral("round %1").arg(round));
                 return view.Save();
             }},
        };
        QStringList failed;
        for (const auto &[name, save] : saves) {
            ::usleep(useconds_t(1000 * (m_step++ * 7 % 23)));
            if (!save())
                failed << QString::fromLatin1(name);
        }
        return failed;
    }

private:
    int m_step = 0;
};

TEST_F(SavesBesideAWriter, WaitForTheirTurnAndLoseNothing)
{
    if (const auto task = ChildTask(ChildVariable)) {
        runAsTheOtherWriter(task->split('|'));
        return;
    }
    const std::shared_ptr<Portfolio> portfolio =
        Globals.Portfolios->CreateNew("Beside")->shared_from_this();
    ASSERT_TRUE(portfolio->Save());
    portfolio->ReadTransactions();
    const std::shared_ptr<View> view = Globals.Views->CreateNew("Beside");
    ASSERT_TRUE(view->Save());

    const QString stop = Path("stop");
    const auto child = StartChild(ChildVariable, (Db().CurrentCatalog() + '|' + stop).toUtf8());
    QByteArray output;
    ASSERT_TRUE(WaitForChildOutput(*child, Writing, &output)) << output.toStdString();

    QStringList failures;
    for (int round = 0; round < Rounds; ++round)
        for (const QString &save : saveRound(round, *portfolio, *view))
            failures << QStringLiteral("round %1: %2").arg(round).arg(save);
    const int writtenMeanwhile =
        Db().Scalar("SELECT count(*) FROM \"Setting\" WHERE \"Name\" LIKE 'writer-%'").toInt();
    ASSERT_TRUE(QFile(stop).open(QIODevice::WriteOnly));
    ASSERT_TRUE(WaitForChildOutput(*child, " rows", &output)) << output.toStdString();
    child->waitForFinished();
    const QRegularExpressionMatch wrote =
        QRegularExpression("wrote (\\d+) rows").match(QString::fromUtf8(output));
    ASSERT_TRUE(wrote.hasMatch()) << output.toStdString();
    const int written = wrote.captured(1).toInt();

    EXPECT_EQ(failures, QStringList());
    EXPECT_EQ(Dialogs.Messages(), QStringList());
    // The other program did write while the saves ran.
    EXPECT_GT(writtenMeanwhile, 0) << output.toStdString();

    // What each save stored, exactly, and every row of the other program.
    EXPECT_EQ(Rows("SELECT \"Name\", \"Description\" FROM \"Portfolio\""),
              QList<QStringList>({{"Beside", QStringLiteral("round %1").arg(Rounds - 1)}}));
    QList<QStringList> bought;
    for (int round = 0; round < Rounds; ++round)
        bought.append(
            {QDate(2024, 1, 1).addDays(round).toString(Qt::ISODate), QString::number(round + 1)});
    EXPECT_EQ(Rows("SELECT \"TransDate\", \"Units\" FROM \"Transaction\" WHERE \"Symbol\" = "
                   "'IBM' ORDER BY \"Id\""),
              bought);
    QList<QStringList> backtestTrades;
    QList<QStringList> backtestPositions;
    const QString units = QString::number(Rounds);
    for (int i = 0; i < Trades; ++i) {
        const QDate entered = BacktestStart.addDays(2 * i);
        const QString enter = entered.toString(Qt::ISODate);
        const QString exit = entered.addDays(1).toString(Qt::ISODate);
        backtestTrades << QStringList({enter, units}) << QStringList({exit, units});
        backtestPositions << QStringList({enter, exit, units});
    }
    EXPECT_EQ(Rows("SELECT \"TransDate\", \"Units\" FROM \"Transaction\" WHERE \"Symbol\" = "
                   "'BT' ORDER BY \"TransDate\""),
              backtestTrades);
    EXPECT_EQ(Rows("SELECT \"EnterDate\", \"ExitDate\", \"Units\" FROM \"Position\" WHERE "
                   "\"Symbol\" = 'BT' ORDER BY \"EnterDate\""),
              backtestPositions);
    EXPECT_EQ(
        Rows("SELECT \"Name\", \"Description\" FROM \"View\" WHERE \"Id\" = ?", {view->RecId}),
        QList<QStringList>({{"Beside", QStringLiteral("round %1").arg(Rounds - 1)}}));
    QList<QStringList> writerRows;
    for (int i = 0; i < written; ++i)
        writerRows.append({QStringLiteral("writer-%1").arg(i)});
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Setting\" WHERE \"Name\" LIKE 'writer-%' ORDER BY "
                   "CAST(substr(\"Name\", 8) AS INTEGER)"),
              writerRows);
}

} // namespace
