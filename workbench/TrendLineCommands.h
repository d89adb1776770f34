#pragma once

namespace korvale {

class MainWindowHost;

// The trend-line popup, the trend-line items of the Edit, Insert, Tools and crosshair menus,
// and the notes: Insert > "Note..." and the notes popup.
void RegisterTrendLineCommands(MainWindowHost &window);

} // namespace korvale
