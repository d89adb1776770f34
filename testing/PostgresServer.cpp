#include "testing/PostgresServer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <unistd.h>

namespace korvale::testing {

namespace {

QString findServerPrograms()
{
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    const QStringList versions =
        root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString &version : versions) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")) &&
            QFileInfo::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

PostgresServer::PostgresServer() : m_bin(findServerPrograms())
{
    if (m_bin.isEmpty()) {
        m_reason =
            QStringLiteral("the PostgreSQL server programs are not installed (package postgresql)");
        return;
    }
    // The server refuses to run as root: run it as the postgres user, who must own its folder.
    m_asPostgresUser = ::geteuid() == 0;
    if (m_asPostgresUser &&
        !run({QStringLiteral("chown"), QStringLiteral("postgres"), m_dir.path()})) {
        m_reason = QStringLiteral("the folder can't be handed to the postgres user");
        return;
    }
    m_port = freePort();
    const QString data = m_dir.path() + QStringLiteral("/data");
    if (!run({m_bin + QStringLiteral("/initdb"), QStringLiteral("-D"), data, QStringLiteral("-U"),
              QStringLiteral("postgres"), QStringLiteral("--auth=trust"), QStringLiteral("-E"),
              QStringLiteral("UTF8")})) {
        m_reason = QStringLiteral("initdb failed");
        return;
    }
    const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                                .arg(m_port)
                                .arg(m_dir.path());
    if (!run({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-o"),
              options, QStringLiteral("-w"), QStringLiteral("-l"),
              m_dir.path() + QStringLiteral("/server.log"), QStringLiteral("start")})) {
        m_reason = QStringLiteral("the server did not start");
        return;
    }
    m_running = true;
}

PostgresServer::~PostgresServer()
{
    if (m_running)
        run({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"),
             m_dir.path() + QStringLiteral("/data"), QStringLiteral("-m"),
             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
}

QString PostgresServer::ConnectionString() const
{
    return QStringLiteral(
               "Driver=PostgreSQL;Server=127.0.0.1;Port=%1;Database=postgres;Uid=postgres;Pwd=;")
        .arg(m_port);
}

bool PostgresServer::run(const QStringList &command)
{
    QProcess process;
    QStringList arguments = command;
    QString program = arguments.takeFirst();
    if (m_asPostgresUser && program != QLatin1String("chown")) {
        arguments.prepend(program);
        arguments =
            QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} +
            arguments;
        program = QStringLiteral("runuser");
    }
    process.setWorkingDirectory(m_dir.path());
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace korvale::testing
