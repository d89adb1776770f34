#include "testing/FixtureHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace korvale::testing {

namespace {

// Enough for a request line and the headers of any client; a longer head is not a request.
constexpr qsizetype MaxHead = 16 * 1024;

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

FixtureHttpServer::FixtureHttpServer(const QString &folder, QObject *parent)
    : QObject(parent), m_folder(folder.isEmpty() ? m_ownFolder.path() : folder),
      m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &FixtureHttpServer::accept);
}

FixtureHttpServer::~FixtureHttpServer() = default;

bool FixtureHttpServer::Start(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

QString FixtureHttpServer::BaseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server->serverPort());
}

void FixtureHttpServer::Put(const QString &name, const QByteArray &content) const
{
    const QString path = QDir(m_folder).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

std::function<QString(const FixtureHttpServer::Request &)>
FixtureHttpServer::ByQueryItem(const QString &key, const QString &suffix)
{
    return [key, suffix](const Request &request) {
        return request.Query.queryItemValue(key, QUrl::FullyDecoded) + suffix;
    };
}

void FixtureHttpServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void FixtureHttpServer::read(QTcpSocket *socket)
{
    // The head is complete once the blank line has come; the socket keeps what came so far.
    const QByteArray head = socket->peek(MaxHead);
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() >= MaxHead)
            socket->abort();
        return;
    }
    socket->read(end + 4);
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    Request request;
    if (requestLine.size() == 3) {
        request.Target = requestLine[1];
        const QUrl url(QString::fromLatin1(request.Target));
        request.Path = url.path(QUrl::FullyDecoded).mid(1);
        request.Query = QUrlQuery(url);
    }
    Requests << request;
    emit Received();
    const Behaviour answer = Answer;
    if (answer.Hang)
        return;
    if (answer.DelayMs <= 0) {
        reply(socket, request);
        return;
    }
    QTimer::singleShot(answer.DelayMs, socket, [this, socket, request] { reply(socket, request); });
}

QByteArray FixtureHttpServer::HtmlPage()
{
    return "<!DOCTYPE html>\n<html><head><title>Service Unavailable</title></head>\n"
           "<body><h1>We're sorry</h1><p>The page you asked for is not available.</p></body>"
           "</html>\n";
}

QByteArray FixtureHttpServer::GarbageBytes()
{
    QByteArray bytes(512, '\0');
    quint32 state = 2463534242u;
    for (char &byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = char(state & 0xff);
    }
    return bytes;
}

QByteArray FixtureHttpServer::body(const Request &request, int &status) const
{
    status = 200;
    if (Answer.Send == Content::Html)
        return HtmlPage();
    if (Answer.Send == Content::Garbage)
        return GarbageBytes();
    if (Generate) {
        const QByteArray generated = Generate(request);
        if (!generated.isNull())
            return generated;
    }
    const QString name = FileFor ? FileFor(request) : request.Path;
    const QDir folder(m_folder);
    const QString path = QDir::cleanPath(folder.absoluteFilePath(name));
    QFile file(path);
    if (name.isEmpty() || !path.startsWith(folder.absolutePath() + QLatin1Char('/')) ||
        !file.open(QIODevice::ReadOnly)) {
        status = 404;
        return "Not Found\n";
    }
    return file.readAll();
}

void FixtureHttpServer::reply(QTcpSocket *socket, const Request &request)
{
    int status = 0;
    QByteArray content = Answer.Status ? QByteArray() : body(request, status);
    if (Answer.Status)
        status = Answer.Status;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    head += Answer.Send == Content::Html ? "Content-Type: text/html\r\n"
                                         : "Content-Type: text/plain\r\n";
    head += "Content-Length: " + QByteArray::number(content.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (Answer.TrickleMs > 0) {
        trickle(socket, head + content, Answer.TrickleMs);
        return;
    }
    socket->write(head);
    if (Answer.CutAfter >= 0) {
        // Closed once what is sent has left: the client sees the connection end early.
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
            if (socket->bytesToWrite() == 0)
                socket->abort();
        });
        socket->write(content.left(Answer.CutAfter));
        return;
    }
    socket->write(content);
    socket->disconnectFromHost();
}

void FixtureHttpServer::trickle(QTcpSocket *socket, const QByteArray &bytes, int intervalMs)
{
    auto *timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, bytes, sent] {
        if (*sent == bytes.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(bytes.mid((*sent)++, 1));
    });
    timer->start(intervalMs);
}

void FixtureHttpServer::OnceRequested(QObject *context, std::function<void()> act)
{
    connect(this, &FixtureHttpServer::Received, context, std::move(act),
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

} // namespace korvale::testing
