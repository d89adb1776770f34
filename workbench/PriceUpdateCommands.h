#pragma once

#include <QString>
#include <functional>

namespace korvale {

class DataManagement;
class MainWindowHost;

// The main window's price updates through the data management window (ImportForm): Tools >
// Update Prices ... for the charted symbol, the update of every symbol (ReruZuvud::UpdatePrices,
// offered at start-up when the stored history is out of date) and a new symbol's first
// download. Afterwards the chart shows the new prices; the view's changes flag stays as it was.
void RegisterPriceUpdateCommands(MainWindowHost &window);

// The start-up's daily history check: online, single-user and not checked today, with the
// setting CheckPricesOnStart it asks the history service and offers the update of every
// symbol. `startupMessage` shows "Checking history status".
void CheckHistoryOnStart(MainWindowHost &window,
                         const std::function<void(const QString &)> &startupMessage);

// Whether the program offers a download of its own accord (at start-up, for a new symbol): the
// history service has an address and can be reached. Without an address nothing is offered;
// the commands the person gives say what is missing.
bool PriceDownloadOffered();

// Downloads a new symbol's history at once in the data management window; true when prices
// were imported (the chart then shows them).
bool ImportNewSymbolHistory(MainWindowHost &window, const QString &ticker);

// Downloads every symbol's price history without questions and shows the new prices
// (ReruZuvud::UpdatePrices).
void UpdateAllPrices(MainWindowHost &window);
// Tools > Refesh Intraday: every followed symbol's current quote (ReruZuvud::RefreshIntraday).
void RefreshIntradayQuotes(MainWindowHost &window);
// The steps of Tools > Refesh Intraday: status and progress around
// `requestQuotes` (the data management window's request of every followed symbol's quote,
// "Success" or "Failed"), then the chart's symbol again and "Done". Offline it only says so,
// unless it was an unanswered quote request that switched the quotes off: then it tries again.
void RefreshIntraday(MainWindowHost &window,
                     const std::function<QString(DataManagement &)> &requestQuotes);

} // namespace korvale
