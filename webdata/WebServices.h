#pragma once

#include <QString>

namespace korvale {

// The web services the program asks, each at a base address of the person's choosing: one key
// per service in the [Services] group of Korvale.ini (ProgramConfigFile()). The keys are
// written, empty, at the first start; a feature whose service has no address says so,
// naming the key, instead of trying.
enum class WebService
{
    History,            // daily price history as CSV ("table.txt?...")
    AlternativeHistory, // the second history service ("finance/historical?...")
    Quotes,             // current quotes as CSV ("d/quotes.csv?...")
    IntradayChart,      // intraday chart data ("instrument/1.0/...")
    Headlines,          // the RSS headline feed ("/rss/2.0/headline?...")
    EarningsDate,       // a symbol's earnings-date page
    EarningsCalendar,   // the earnings calendar page
    YahooPortal,        // the page the "Yahoo" logo opens
    GooglePortal,       // the page the "Google" logo opens
};

// The service's key in the [Services] group ("HistoryService").
QString ServiceKey(WebService service);
// The base address as set, without surrounding blanks; empty when unset.
QString ServiceAddress(WebService service);
// The address of a request: the service's base address and `tail` joined by one "/".
QString ServiceUrl(WebService service, const QString &tail);
// Writes every key that Korvale.ini lacks, with an empty value.
void WriteServiceKeys();
// The one message of a service without an address: it names the key and the file.
QString MissingServiceMessage(WebService service);
// The message of a reply that is not what the service sends (an error page, random bytes):
// it names the key whose address was asked, as a wrong address is the likely cause.
QString UnexpectedReplyMessage(WebService service);
// The message of a reply whose text is not valid in the encoding it was read in: the one it
// declares, or UTF-8 when it declares none (`declared` false).
QString InvalidTextReplyMessage(WebService service, const QString &encoding, bool declared);
// The message of a reply that declares an encoding the program can't read.
QString UnknownEncodingReplyMessage(WebService service, const QString &encoding);
// The address, or, when it is not set, empty after showing MissingServiceMessage.
QString RequireServiceAddress(WebService service);
// Whether the service can be asked now: its address is on this machine (a loopback host),
// or the machine has a route to the outside (IsInternetConnected).
bool ServiceReachable(WebService service);

} // namespace korvale
