#pragma once

#include <QProcess>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace korvale::testing {

// A program with its database open, watched by a test that is, for that database, another
// program. The test runs itself again as the program (StartChild, testing/ChildProcess.h),
// which opens its database and stands by; the test then reads what the program holds of the
// database (DatabaseLocks, testing/DatabaseLocks.h), has it act (show a file dialog, run a
// database utility), uses the database beside it, has it commit and kills it, as a crash or a
// power cut would.

// The program's side, in the child: announces its database and waits; at the test's word runs
// `act`, at the next one `commit`, and then waits to be killed. What the two write on the
// standard output, a line at a time, goes to the test.
void StandByAsWatchedProgram(const QString &database, const std::function<void()> &act,
                             const std::function<void()> &commit);

// The test's side.
class WatchedProgram
{
public:
    // Waits for the child to announce its database.
    explicit WatchedProgram(std::unique_ptr<QProcess> child);
    ~WatchedProgram();
    WatchedProgram(const WatchedProgram &) = delete;
    WatchedProgram &operator=(const WatchedProgram &) = delete;

    // The program's database; empty when the child never announced one (it failed first).
    QString Database() const { return m_database; }
    // The locks the program holds on its database and on the index of its log.
    QStringList Locks() const;
    // Has the program act: the lines it wrote meanwhile, or nullopt when it never said that it
    // had acted.
    std::optional<QStringList> Act();
    // Has the program commit, and kills it (SIGKILL) once it says that it has; false when
    // either did not happen.
    bool CommitAndKill();
    // All the program wrote, for a failure's message.
    std::string Output() const { return m_output.toStdString(); }

private:
    // Tells the program `word` and reads until it says `done`; what it said before, or nullopt.
    std::optional<QByteArray> tell(const QByteArray &word, const QByteArray &done);

    std::unique_ptr<QProcess> m_child;
    QString m_database;
    QByteArray m_output;
};

} // namespace korvale::testing
