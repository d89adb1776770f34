#pragma once

#include <QIcon>

namespace korvale {

// The program's own icon (packaging/korvale.svg, built into the program): the icon of every
// window and of the desktop entry. The pictures a window system is given (16, 32, 64 and 128
// pixels) come from PNG files drawn from the SVG by Qt (ProgramIcon-<size>.png): a test checks
// they match it.
QIcon ProgramIcon();

} // namespace korvale
