// fixture-http-server <folder> [port]: the test's fixture server on its own, for trying the
// web downloads by hand. The history service's "table.txt?s=MSFT&..." is answered by
// "MSFT.csv" of the folder, the intraday chart's "instrument/1.0/MSFT/..." by
// "MSFT.chart.csv", the headline feed's "rss/2.0/headline?s=MSFT&..." by "MSFT.xml", any
// other request by the file its path names (the quotes by "d/quotes.csv", a symbol's earnings
// page by "research/earncal/M/MSFT.html"). Prints the base address to give the program, then serves
// until stopped.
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
        if (request.Path == QLatin1String("table.txt"))
            return request.Query.queryItemValue(QStringLiteral("s")) + QStringLiteral(".csv");
        if (request.Path == QLatin1String("rss/2.0/headline"))
            return request.Query.queryItemValue(QStringLiteral("s")) + QStringLiteral(".xml");
        const QStringList parts = request.Path.split(QLatin1Char('/'));
        if (parts.size() > 2 && parts[0] == QLatin1String("instrument"))
            return parts[2] + QStringLiteral(".chart.csv");
        return request.Path;
    };
    if (!server.Start(arguments.size() > 2 ? quint16(arguments[2].toUInt()) : 0)) {
        std::fprintf(stderr, "could not listen\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(server.BaseAddress()));
    std::fflush(stdout);
    return app.exec();
}
