#include "testing/WatchedProgram.h"

#include "testing/ChildProcess.h"
#include "testing/DatabaseLocks.h"

#include <iostream>
#include <string>

namespace korvale::testing {

namespace {

const QByteArray DatabaseLine = "database ";
const QByteArray StandingBy = "standing by\n";
const QByteArray Acted = "acted\n";
const QByteArray Committed = "committed\n";

bool heard(const char *word)
{
    std::string line;
    return std::getline(std::cin, line) && line == word;
}

} // namespace

void StandByAsWatchedProgram(const QString &database, const std::function<void()> &act,
                             const std::function<void()> &commit)
{
    std::cout << DatabaseLine.constData() << database.toStdString() << '\n'
              << StandingBy.constData() << std::flush;
    if (!heard("act"))
        return;
    act();
    std::cout << Acted.constData() << std::flush;
    if (!heard("commit"))
        return;
    commit();
    std::cout << Committed.constData() << std::flush;
    // Killed while waiting here; the test's end closes the input, which ends the wait too.
    heard("end");
}

WatchedProgram::WatchedProgram(std::unique_ptr<QProcess> child) : m_child(std::move(child))
{
    if (!WaitForChildOutput(*m_child, StandingBy, &m_output))
        return;
    for (const QByteArray &line : m_output.split('\n'))
        if (line.startsWith(DatabaseLine))
            m_database = QString::fromUtf8(line.mid(DatabaseLine.size()));
}

WatchedProgram::~WatchedProgram()
{
    m_child->closeWriteChannel();
    m_child->waitForFinished();
}

QStringList WatchedProgram::Locks() const
{
    return DatabaseLocks(m_database, m_child->processId());
}

std::optional<QByteArray> WatchedProgram::tell(const QByteArray &word, const QByteArray &done)
{
    m_child->write(word + '\n');
    m_child->waitForBytesWritten();
    QByteArray said;
    const bool finished = WaitForChildOutput(*m_child, done, &said);
    m_output += said;
    if (!finished)
        return std::nullopt;
    return said.left(said.indexOf(done));
}

std::optional<QStringList> WatchedProgram::Act()
{
    const auto said = tell("act", Acted);
    if (!said)
        return std::nullopt;
    QStringList lines;
    for (const QByteArray &line : said->split('\n'))
        if (!line.isEmpty())
            lines << QString::fromUtf8(line);
    return lines;
}

bool WatchedProgram::CommitAndKill()
{
    return tell("commit", Committed) && KillChild(*m_child);
}

} // namespace korvale::testing
