#pragma once

namespace korvale {

class MainWindowHost;

// The Administer menu (shown with MultiUser on, to users with the right): Users... opens the
// user administration window, one for the run, not modal.
void RegisterAdministerMenu(MainWindowHost &window);

} // namespace korvale
