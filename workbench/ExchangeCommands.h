#pragma once

namespace korvale {

class ReruZuvud;

// File > Export View (the current view to an exchange file) and File > Import View... (an
// exchange file as a new view, which becomes the current one); their progress in the status
// bar.
void RegisterExchangeCommands(ReruZuvud &window);
void ExportView(ReruZuvud &window);
void ImportView(ReruZuvud &window);

} // namespace korvale
