#pragma once

namespace korvale {

class MainWindowHost;

// View > Notes and View > Trades switch the chart's note and trade markers with their check
// marks; View > Refresh reads the window's data again (RefreshView).
void RegisterViewMenu(MainWindowHost &window);
// Reads the follow list again, rebuilds the explorer, applies the follow-list filter again
// when it is on, redraws the strategy diagram when its page is up, and reloads the symbol.
void RefreshView(MainWindowHost &window);

} // namespace korvale
