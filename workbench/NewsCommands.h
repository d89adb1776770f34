#pragma once

class QObject;

namespace korvale {

class ReruZuvud;

// The news window (NewsFeed) and the earnings calendar (EarningsCalendar) from the main
// window: View > News shows the news window and fetches the charted symbol's headlines, View >
// Earnings Calendar shows the calendar; a symbol switch refills a loaded news window and,
// online, fetches the new symbol's headlines; a workspace that lists the news window opens it
// at start-up; the breakout scan hands its staged items to the news store.
void RegisterNewsCommands(ReruZuvud &window);
// The news window as scripts reach it ("NewsFeed"): a stand-in, owned by `window`, that loads
// the window hidden when a script first uses it.
QObject *NewsFeedForScripts(ReruZuvud &window);

} // namespace korvale
