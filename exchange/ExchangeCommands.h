#pragma once

namespace korvale {

class WorkbenchHost;

// File > Export View (the current view to an exchange file) and File > Import View... (an
// exchange file as a new view, which becomes the current one); their progress in the status
// bar.
void RegisterExchangeCommands(WorkbenchHost &window);
void ExportView(WorkbenchHost &window);
void ImportView(WorkbenchHost &window);

} // namespace korvale
