#pragma once

namespace korvale {

class MainWindowHost;

// The chart's commands on the main window: View > Zoom In and Out, and the toolbar's
// buttons (zoom, price-range scale, the three pane tools, note, portfolio, macro).
void RegisterChartCommands(MainWindowHost &window);

} // namespace korvale
