// fixture-http-server <folder> [port]: the test's fixture server on its own, for trying the
// web downloads by hand. A request with a query item "s" (the history service's
// "table.txt?s=MSFT&...") is answered by "<s>.csv" of the folder, any other by the file its
// path names. Prints the base address to give the program, then serves until stopped.
#include "testing/FixtureHttpServer.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: fixture-http-server <folder> [port]\n");
        return 2;
    }
    korvale::testing::FixtureHttpServer server(arguments[1]);
    server.FileFor = [](const korvale::testing::FixtureHttpServer::Request &request) {
        const QString symbol = request.Query.queryItemValue(QStringLiteral("s"));
        return symbol.isEmpty() ? request.Path : symbol + QStringLiteral(".csv");
    };
    if (!server.Start(arguments.size() > 2 ? quint16(arguments[2].toUInt()) : 0)) {
        std::fprintf(stderr, "could not listen\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(server.BaseAddress()));
    std::fflush(stdout);
    return app.exec();
}
