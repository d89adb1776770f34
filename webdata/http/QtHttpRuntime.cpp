// libkorvale_http.so: the HTTP client's side on Qt Network (QNetworkAccessManager), behind
// webdata/HttpTransport.h. It links Qt alone.
#include "webdata/HttpTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace korvale::http {

namespace {

// One GET on its way. It turns the reply's signals into listener calls and is responsible for
// deleting the reply. The handlers keep a reference to the listener, which must outlive the
// request.
class QtRequest final : public Request
{
public:
    QtRequest(QNetworkReply *reply, Listener &listener) : m_reply(reply)
    {
        // Each handler calls the listener last: the listener may destroy this request.
        QObject::connect(reply, &QNetworkReply::socketStartedConnecting, &m_receiver,
                         [&listener] { listener.StartedConnecting(); });
        QObject::connect(reply, &QNetworkReply::requestSent, &m_receiver,
                         [&listener] { listener.SentRequest(); });
        // Without a Content-Length header the value is invalid and converts to 0, so 0 can also
        // mean that the length is unknown.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_receiver, [reply, &listener] {
            listener.HeadersReceived(
                reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
        });
        QObject::connect(reply, &QNetworkReply::readyRead, &m_receiver,
                         [reply, &listener] { listener.DataReceived(reply->readAll()); });
        QObject::connect(reply, &QNetworkReply::finished, &m_receiver,
                         [&listener] { listener.Finished(); });
    }

    // The handlers are cut off before abort, which emits finished at once and would call the
    // listener during destruction. deleteLater is needed because a handler of the reply's own
    // signal may be what destroys this request.
    ~QtRequest() override
    {
        m_reply->disconnect(&m_receiver);
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
    }

    QByteArray ReadRest() override { return m_reply->readAll(); }

    int Status() const override
    {
        return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    QString ReasonPhrase() const override
    {
        return m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    }

    // Qt counts HTTP statuses such as 404 as errors too, so they give a text here.
    QString Failure() const override
    {
        return m_reply->error() == QNetworkReply::NoError ? QString() : m_reply->errorString();
    }

private:
    QNetworkReply *m_reply;
    // The context of the handlers, so that they alone can be disconnected.
    QObject m_receiver;
};

// The manager is the parent of its replies and deletes them with itself, so requests must be
// destroyed before their client.
class QtClient final : public Client
{
public:
    std::unique_ptr<Request> Get(const QUrl &url, Listener &listener) override
    {
        return std::make_unique<QtRequest>(m_network.get(QNetworkRequest(url)), listener);
    }

private:
    QNetworkAccessManager m_network;
};

class QtRuntime final : public Runtime
{
public:
    std::unique_ptr<Client> NewClient() override { return std::make_unique<QtClient>(); }
};

} // namespace

} // namespace korvale::http

// The runtime is a static object that the caller must not delete. Another interface version gets
// null.
extern "C" Q_DECL_EXPORT korvale::http::Runtime *KorvaleHttpRuntime(int interfaceVersion)
{
    static korvale::http::QtRuntime runtime;
    return interfaceVersion == korvale::http::InterfaceVersion ? &runtime : nullptr;
}
