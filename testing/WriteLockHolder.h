#pragma once

#include "core/DBConnection.h"

#include <QProcess>
#include <QString>
#include <memory>

namespace korvale::testing {

// Another program that holds an SQLite database's write lock (a transaction begun with
// BEGIN IMMEDIATE, not ended) for as long as the object lives, as a program in the middle of a
// long write does: the program's own writes wait for it and, past their wait, fail.
class WriteLockHolder
{
public:
    // Starts the other program and returns once it holds the lock (see Held()).
    explicit WriteLockHolder(const QString &database);
    ~WriteLockHolder();
    WriteLockHolder(const WriteLockHolder &) = delete;
    WriteLockHolder &operator=(const WriteLockHolder &) = delete;

    bool Held() const { return m_held; }
    // What the other program said, for a failure's message.
    std::string Output() const { return m_output.toStdString(); }
    // The other program ends its transaction without a change and stops; returns once it has
    // stopped. True when it held the lock until then.
    bool Release();
    // Tells the other program to let the lock go, without waiting for it to have done so.
    void LetGo();

private:
    std::unique_ptr<QProcess> m_child;
    QByteArray m_output;
    bool m_held = false;
};

// Another program that writes for less time than the program waits: it holds the database's
// write lock until a statement of the program's connection first meets it, then lets it go
// while that statement waits, which then goes through. While this lives the connection waits up
// to a minute, so the other program's letting go never races the wait.
class BriefWriter
{
public:
    explicit BriefWriter(const std::shared_ptr<DBConnection> &waiting);
    ~BriefWriter();
    BriefWriter(const BriefWriter &) = delete;
    BriefWriter &operator=(const BriefWriter &) = delete;

    bool Held() const { return m_holder.Held(); }
    std::string Output() const { return m_holder.Output(); }
    // Whether a statement of the connection met the lock, and so waited for the other program.
    bool Met() const { return m_met; }

private:
    static int busy(void *writer, int attempts);

    WriteLockHolder m_holder;
    std::shared_ptr<DBConnection> m_waiting;
    bool m_met = false;
};

// The program's SQLite connections opened while it lives wait `milliseconds` for another
// program's write, instead of 5 seconds. A fixture derives from it before TestApp, so that the
// test database is opened with that wait.
class ShortBusyWait
{
public:
    explicit ShortBusyWait(int milliseconds = 100) : m_former(DBConnection::BusyTimeout())
    {
        DBConnection::SetBusyTimeout(milliseconds);
    }
    ~ShortBusyWait() { DBConnection::SetBusyTimeout(m_former); }
    ShortBusyWait(const ShortBusyWait &) = delete;
    ShortBusyWait &operator=(const ShortBusyWait &) = delete;

private:
    int m_former;
};

// What the person is told when another program kept the database past ShortBusyWait's default
// wait: the connection's sentence, then what was therefore not done ("The macro Daily was not
// saved").
inline QString BusyMessage(const QString &notDone)
{
    return QStringLiteral("Another program is writing to the database and did not finish "
                          "within 0.1 seconds.  ") +
           notDone + QStringLiteral("; try again when it has finished.");
}

} // namespace korvale::testing
