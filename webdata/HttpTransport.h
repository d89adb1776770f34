#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <memory>

// The boundary between the program's HTTP client (SyncHttp) and the module that holds Qt
// Network, libkorvale_http.so, which the program loads when it first makes a web request, so
// that a session without downloads never loads the network libraries. The module links Qt
// alone and reaches the program only through the listener handed to it: this header holds
// only abstract classes and plain data.
namespace korvale::http {

// What a running request tells its requester, in the order it happens. Any of these may be
// the last call: the requester may destroy the request from inside it.
class Listener
{
public:
    virtual void StartedConnecting() = 0;
    virtual void SentRequest() = 0;
    // The reply's headers came; contentLength is 0 when they don't give one.
    virtual void HeadersReceived(qint64 contentLength) = 0;
    virtual void DataReceived(const QByteArray &data) = 0;
    // The request is over, whether the reply is complete or not.
    virtual void Finished() = 0;

protected:
    ~Listener() = default;
};

// One request. Destroying it abandons it when it still runs, and its listener hears nothing
// more.
class Request
{
public:
    virtual ~Request() = default;

    // What of the reply has come and not been handed to the listener yet.
    virtual QByteArray ReadRest() = 0;
    // The reply's status and its reason phrase (0 and empty when no reply came).
    virtual int Status() const = 0;
    virtual QString ReasonPhrase() const = 0;
    // Why the transfer failed; empty when it did not.
    virtual QString Failure() const = 0;
};

// The requests of one requester, which it keeps for as long as it makes requests; it outlives
// every request it started.
class Client
{
public:
    virtual ~Client() = default;

    // Starts a GET of url that tells listener how it goes.
    virtual std::unique_ptr<Request> Get(const QUrl &url, Listener &listener) = 0;
};

class Runtime
{
public:
    virtual std::unique_ptr<Client> NewClient() = 0;

protected:
    ~Runtime() = default;
};

// The module's file and its one exported function, which gives the runtime (kept for the
// process) when the module was built with this header's InterfaceVersion, and nullptr
// otherwise. Raise InterfaceVersion with every change to the classes above.
inline constexpr char ModuleFile[] = "libkorvale_http.so";
inline constexpr char EntryPoint[] = "KorvaleHttpRuntime";
inline constexpr int InterfaceVersion = 1;
using Entry = Runtime *(*)(int interfaceVersion);

} // namespace korvale::http
