#pragma once

#include <QString>
#include <QTemporaryDir>

namespace korvale::testing {

// A throw-away PostgreSQL server on 127.0.0.1 for one test: a fresh cluster in a temporary
// folder, trust authentication, stopped when the object goes. When the server programs are not
// installed, or the server can't start, Available() is false and Reason() says why.
class PostgresServer
{
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer &) = delete;
    PostgresServer &operator=(const PostgresServer &) = delete;

    bool Available() const { return m_running; }
    QString Reason() const { return m_reason; }
    // A connection string of the program's PostgreSQL form for the server's database.
    QString ConnectionString() const;

private:
    bool run(const QStringList &command);

    QTemporaryDir m_dir;
    QString m_bin;
    int m_port = 0;
    bool m_asPostgresUser = false;
    bool m_running = false;
    QString m_reason;
};

} // namespace korvale::testing
