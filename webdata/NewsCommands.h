#pragma once

namespace korvale {

class ChartNoteHost;
class WorkbenchHost;

// The news window (NewsFeed) and the earnings calendar (EarningsCalendar) from the main
// window: View > News shows the news window and fetches the charted symbol's headlines, View >
// Earnings Calendar shows the calendar; a symbol switch refills a loaded news window and,
// online, fetches the new symbol's headlines; a workspace that lists the news window opens it
// at start-up; the breakout scan hands its staged items to the news store; scripts reach the
// window as "NewsFeed" (a stand-in owned by the main window that loads it hidden when a script
// first uses it). A note made from a headline goes on the chart through `notes`.
void RegisterNewsCommands(WorkbenchHost &window, ChartNoteHost &notes);

} // namespace korvale
