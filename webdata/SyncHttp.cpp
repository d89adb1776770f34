#include "webdata/SyncHttp.h"

#include "platform/DialogService.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <iterator>

namespace korvale {

QString SyncHttp::StateText(int state)
{
    static const char *const Texts[] = {"Resolving Host",
                                        "Host Resolved",
                                        "Connecting",
                                        "Connected",
                                        "Requesting",
                                        "Request Sent",
                                        "Receiving Response",
                                        "Response Received",
                                        "Disconnecting",
                                        "Disconnected",
                                        "Error",
                                        "Response Completed"};
    if (state < 1 || state > int(std::size(Texts)))
        return {};
    return QString::fromLatin1(Texts[state - 1]);
}

QString SyncHttp::TimeoutPrompt()
{
    return QStringLiteral("Your request has timed out.  Do you want to continue waiting?");
}

QString SyncHttp::TimeoutTitle()
{
    return QStringLiteral("Page request time-out");
}

SyncHttp::SyncHttp(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

SyncHttp::~SyncHttp()
{
    if (m_reply)
        m_reply->abort();
}

QByteArray SyncHttp::OpenURL()
{
    // A request started from inside the wait of another (a timer, a script) is refused: the
    // running one keeps its reply.
    if (m_reply)
        return {};
    m_data.clear();
    m_error.clear();
    m_status = 0;
    m_cancelled = false;
    m_done = false;
    const QUrl url(URL, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        m_error = QStringLiteral("\"%1\" is not a web address.").arg(URL);
        emit StateChanged(Error);
        return {};
    }

    m_reply = m_network->get(QNetworkRequest(url));
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::socketStartedConnecting, this,
            [this] { emit StateChanged(Connecting); });
    connect(reply, &QNetworkReply::requestSent, this, [this] { emit StateChanged(RequestSent); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        emit StateChanged(ReceivingResponse);
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > MaxReplySize)
            finish(QStringLiteral("The reply is larger than %1 MB.").arg(MaxReplySize >> 20));
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        m_data += reply->readAll();
        if (m_data.size() > MaxReplySize)
            finish(QStringLiteral("The reply is larger than %1 MB.").arg(MaxReplySize >> 20));
    });
    connect(reply, &QNetworkReply::finished, this, [this] { finish(); });

    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, this, [this, &timeout] {
        if (!StillExecuting())
            return;
        if (MsgBoxShow(TimeoutPrompt(), MsgBox::YesNo, TimeoutTitle()) == MsgBox::No)
            Cancel();
        else if (StillExecuting())
            timeout.start();
    });
    if (TimeoutInterval > 0)
        timeout.start(TimeoutInterval);

    QEventLoop loop;
    connect(this, &SyncHttp::StateChanged, &loop, [this, &loop] {
        if (m_done)
            loop.quit();
    });
    if (!m_done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return m_error.isEmpty() ? m_data : QByteArray();
}

void SyncHttp::Cancel()
{
    if (!m_reply)
        return;
    m_cancelled = true;
    finish(QStringLiteral("The request was cancelled."));
}

// Ends the running request: with `error`, or with what the finished reply says.
void SyncHttp::finish(const QString &error)
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    m_reply = nullptr;
    reply->disconnect(this);
    m_status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_error = error;
    if (m_error.isEmpty()) {
        m_data += reply->readAll();
        if (m_status >= 400)
            m_error =
                QStringLiteral("The server answered %1 %2.")
                    .arg(m_status)
                    .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        else if (reply->error() != QNetworkReply::NoError)
            m_error = reply->errorString();
    }
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();
    m_done = true;
    if (m_error.isEmpty()) {
        emit StateChanged(ResponseReceived);
        emit StateChanged(ResponseCompleted);
    } else {
        m_data.clear();
        emit StateChanged(Error);
    }
}

} // namespace korvale
