#pragma once

#include <QIcon>

namespace korvale {

// The program's own icon (packaging/korvale.svg, built into the program): the icon of every
// window and of the desktop entry.
QIcon ProgramIcon();

} // namespace korvale
