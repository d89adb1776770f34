#pragma once

namespace korvale {

class ReruZuvud;

// The Administer menu (shown with MultiUser on, to users with the right): Users... opens the
// user administration window, one for the run, not modal.
void RegisterAdministerMenu(ReruZuvud &window);

} // namespace korvale
