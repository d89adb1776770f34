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

private:
    std::unique_ptr<QProcess> m_child;
    QByteArray m_output;
    bool m_held = false;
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
