#include "webdata/WebServices.h"

#include "core/Database.h"
#include "platform/DialogService.h"
#include "platform/SystemState.h"

#include <QDir>
#include <QSettings>
#include <QUrl>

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

} // namespace

QString ServiceKey(WebService service)
{
    return QString::fromLatin1(row(service).key);
}

QString ServiceAddress(WebService service)
{
    return QSettings(ProgramConfigFile(), QSettings::IniFormat)
        .value(Group + ServiceKey(service))
        .toString()
        .trimmed();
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
