#pragma once

namespace korvale {

class WorkbenchHost;

// Quote reports from the main window: a report's Open shows the quote report window
// (YahooReport) filled with its columns, Edit opens the report configurator; a symbol switch
// selects the symbol's row of a loaded window, Refesh Intraday fills it again, and a workspace
// that lists it opens it at start-up.
void RegisterQuoteReportCommands(WorkbenchHost &window);
// Fills a loaded quote report window again (Tools > Refesh Intraday).
void UpdateQuoteReport();

} // namespace korvale
