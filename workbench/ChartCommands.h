#pragma once

namespace korvale {

class ReruZuvud;

// The chart's commands on the main window: View > Zoom In and Out, and the toolbar's
// buttons (zoom, price-range scale, the three pane tools, note, portfolio, macro).
void RegisterChartCommands(ReruZuvud &window);

} // namespace korvale
