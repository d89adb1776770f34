#include "webdata/WebServices.h"

#include "core/Database.h"
#include "platform/DialogService.h"
#include "platform/SystemState.h"

#include <QDir>
#include <QSettings>
#include <QUrl>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace korvale {

namespace {

struct ServiceRow
{
    WebService service;
    const char *key;
    const char *what; // how the missing-address message names the service
};

const ServiceRow Services[] = {
    {WebService::History, "HistoryService", "the price history service"},
    {WebService::AlternativeHistory, "AlternativeHistoryService",
     "the alternative price history service"},
    {WebService::Quotes, "QuoteService", "the quote service"},
    {WebService::IntradayChart, "IntradayChartService", "the intraday chart service"},
    {WebService::Headlines, "HeadlineService", "the news headline service"},
    {WebService::EarningsDate, "EarningsDateService", "the earnings date service"},
    {WebService::EarningsCalendar, "EarningsCalendarService", "the earnings calendar service"},
    {WebService::YahooPortal, "YahooPortal", "the Yahoo portal page"},
    {WebService::GooglePortal, "GooglePortal", "the Google portal page"},
};

const ServiceRow &row(WebService service)
{
    for (const ServiceRow &r : Services)
        if (r.service == service)
            return r;
    return Services[0];
}

const QString Group = QStringLiteral("Services/");

// The state of a file, to tell whether it changed: whether it exists, its size and its time
// of change.
struct FileStamp
{
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const std::filesystem::path &file)
{
    FileStamp stamp;
    std::error_code error;
    stamp.size = std::filesystem::file_size(file, error);
    stamp.exists = !error;
    if (stamp.exists)
        stamp.changed = std::filesystem::last_write_time(file, error);
    return stamp;
}

// The file system stamps a change with a clock that steps a few milliseconds at a time: a
// change this close to a read may carry the same time as the file that was read.
constexpr auto ClockStep = std::chrono::milliseconds(100);

// The addresses of the [Services] group, in the order of Services, read again only after the
// configuration file changed: the symbol switch asks for the quote service's on every switch.
const QStringList &addresses()
{
    static std::filesystem::path readFile;
    static std::optional<FileStamp> readStamp; // of readFile as it was when it was read
    static QStringList read;
    const QString config = ProgramConfigFile();
    const std::filesystem::path file = config.toStdString();
    const FileStamp now = stampOf(file);
    if (readStamp && readFile == file && *readStamp == now)
        return read;
    QSettings settings(config, QSettings::IniFormat);
    read.clear();
    for (const ServiceRow &r : Services)
        read << settings.value(Group + QString::fromLatin1(r.key)).toString().trimmed();
    readFile = file;
    const bool settled =
        !now.exists || std::filesystem::file_time_type::clock::now() - now.changed > ClockStep;
    readStamp = settled ? std::optional<FileStamp>(now) : std::nullopt;
    return read;
}

} // namespace

QString ServiceKey(WebService service)
{
    return QString::fromLatin1(row(service).key);
}

QString ServiceAddress(WebService service)
{
    return addresses().at(&row(service) - Services);
}

QString ServiceUrl(WebService service, const QString &tail)
{
    QString address = ServiceAddress(service);
    const int slashes =
        int(address.endsWith(QLatin1Char('/'))) + int(tail.startsWith(QLatin1Char('/')));
    if (slashes == 0)
        address += QLatin1Char('/');
    else if (slashes == 2)
        address.chop(1);
    return address + tail;
}

void WriteServiceKeys()
{
    QSettings config(ProgramConfigFile(), QSettings::IniFormat);
    for (const ServiceRow &r : Services) {
        const QString key = Group + QString::fromLatin1(r.key);
        if (!config.contains(key))
            config.setValue(key, QString());
    }
}

QString MissingServiceMessage(WebService service)
{
    return QStringLiteral("The address of %1 is not set.  Give it as %2 in the [Services] group "
                          "of %3 and try again.")
        .arg(QString::fromLatin1(row(service).what), ServiceKey(service),
             QDir::toNativeSeparators(ProgramConfigFile()));
}

QString UnexpectedReplyMessage(WebService service)
{
    return QStringLiteral("The reply of %1 is not what the service sends.  Check the address "
                          "given as %2 in the [Services] group of %3.")
        .arg(QString::fromLatin1(row(service).what), ServiceKey(service),
             QDir::toNativeSeparators(ProgramConfigFile()));
}

QString InvalidTextReplyMessage(WebService service, const QString &encoding, bool declared)
{
    const QString what = declared ? QStringLiteral("The reply of %1 is not valid text in %2, the "
                                                   "encoding it declares.")
                                  : QStringLiteral("The reply of %1 declares no encoding and is "
                                                   "not valid text in %2, which it was read as.");
    return what.arg(QString::fromLatin1(row(service).what), encoding) +
           QStringLiteral("  None of it was stored.");
}

QString UnknownEncodingReplyMessage(WebService service, const QString &encoding)
{
    return QStringLiteral("The reply of %1 declares the encoding %2, which Korvale Didorovo can't "
                          "read.  None of it was stored.")
        .arg(QString::fromLatin1(row(service).what), encoding);
}

QString RequireServiceAddress(WebService service)
{
    const QString address = ServiceAddress(service);
    if (address.isEmpty())
        MsgBoxShow(MissingServiceMessage(service), MsgBox::Exclamation);
    return address;
}

namespace {

// Whether a host of a QUrl is this machine's loopback: "localhost", 127.0.0.0/8, ::1, or
// 127.0.0.0/8 mapped into IPv6. QUrl gives address hosts in their canonical form (dotted
// IPv4, compressed lower-case IPv6).
bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        host == QLatin1String("::1"))
        return true;
    const QLatin1String mapped("::ffff:");
    const QStringList parts =
        (host.startsWith(mapped) ? host.mid(mapped.size()) : host).split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        bool number = false;
        if (part.toUInt(&number) > 255 || !number)
            return false;
    }
    return parts[0] == QLatin1String("127");
}

} // namespace

bool ServiceReachable(WebService service)
{
    return isLoopbackHost(QUrl(ServiceAddress(service)).host()) || IsInternetConnected();
}

} // namespace korvale
