#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace korvale::testing {

// A real HTTP server on a 127.0.0.1 port for tests and benchmarks of the web downloads: it
// answers GET requests with files of a fixture folder, and can answer slowly, fail with a
// status, cut a reply short, never answer, answer a byte at a time, or send an HTML page or
// random bytes instead of the file. It runs on the thread that made it, on that thread's event
// loop, so the program's own waiting (a nested event loop) serves it while a request runs.
//
//     FixtureHttpServer server;                    // a temporary fixture folder
//     server.Put("MSFT.csv", "Date,...,Adj Close\n2003-12-31,...\n");
//     server.FileFor = FixtureHttpServer::ByQueryItem("s", ".csv");
//     ASSERT_TRUE(server.Start());
//     address = server.BaseAddress();              // "http://127.0.0.1:<port>/"
//
// Every connection carries one request and is closed after its reply.
class FixtureHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QString Path; // without the leading "/"
        QUrlQuery Query;
        QByteArray Target; // the request line's target as sent
    };

    // What a reply carries instead of the file: an error page in HTML, as a portal or proxy
    // sends in place of data, or bytes that are no text (the same ones every time).
    enum class Content
    {
        File,
        Html,
        Garbage,
    };

    // How each reply goes out; Behaviour applies to every request until changed.
    struct Behaviour
    {
        int DelayMs = 0;   // waits this long before answering
        int Status = 0;    // answers with this status and an empty body instead of the file
        int CutAfter = -1; // sends only this many bytes of the body (announcing all of it)
                           // and closes the connection
        bool Hang = false; // reads the request and never answers, keeping the connection open
        int TrickleMs = 0; // sends the reply a byte at a time, this many milliseconds apart
        Content Send = Content::File;
    };

    // The page and the bytes Content::Html and Content::Garbage send.
    static QByteArray HtmlPage();
    static QByteArray GarbageBytes();

    // Serves the files of `folder`; without one, of a temporary folder of its own.
    explicit FixtureHttpServer(const QString &folder = {}, QObject *parent = nullptr);
    ~FixtureHttpServer() override;

    // Listens on 127.0.0.1, on `port` or a free one; false when it could not.
    bool Start(quint16 port = 0);
    // "http://127.0.0.1:<port>/"
    QString BaseAddress() const;
    QString Folder() const { return m_folder; }
    // Writes a file into the fixture folder (sub-folders made as needed).
    void Put(const QString &name, const QByteArray &content) const;

    // Which file of the folder answers a request: by default the request's path. A name that
    // leaves the folder, or a file that is missing, is answered with 404.
    std::function<QString(const Request &)> FileFor;
    // The file is the value of the query item `key` followed by `suffix` ("s" and ".csv" give
    // "MSFT.csv" for "table.txt?s=MSFT&...").
    static std::function<QString(const Request &)> ByQueryItem(const QString &key,
                                                               const QString &suffix);
    // Instead of a file: a reply body made by the test (for generated data); a null array
    // falls back to the file.
    std::function<QByteArray(const Request &)> Generate;

    Behaviour Answer;
    // Every request received, in order.
    QList<Request> Requests;

    // Runs `act` once, from the event loop, after the next request has been received: a test
    // acts while a request waits without guessing how long it takes to arrive.
    void OnceRequested(QObject *context, std::function<void()> act);

signals:
    // A request was read (it is the last of Requests).
    void Received();

private:
    void accept();
    void read(QTcpSocket *socket);
    void reply(QTcpSocket *socket, const Request &request);
    void trickle(QTcpSocket *socket, const QByteArray &bytes, int intervalMs);
    QByteArray body(const Request &request, int &status) const;

    QTemporaryDir m_ownFolder;
    QString m_folder;
    QTcpServer *m_server;
};

} // namespace korvale::testing
