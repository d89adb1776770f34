#pragma once

namespace korvale {

class WorkbenchHost;

// The intraday chart window (IntradayChart) from the main window: View > Intraday Chart shows
// it and fetches the charted symbol's bars; a symbol switch tells a loaded window the new
// symbol and, online, fetches again; a workspace that lists it opens it at start-up.
void RegisterIntradayChartCommands(WorkbenchHost &window);

} // namespace korvale
