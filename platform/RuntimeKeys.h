#pragma once

#include <Qt>

namespace korvale {

// Keys and shift states as the runtime's key events give them, so that stored and scripted
// key codes keep their meaning.

// The runtime's key code of a Qt key: letters and digits as their capitals' character codes,
// 8 Backspace, 9 Tab, 13 Enter, 16 Shift, 17 Ctrl, 18 Alt, 27 Esc, 32 Space, 33 Page Up,
// 34 Page Down, 35 End, 36 Home, 37-40 Left, Up, Right, Down, 45 Insert, 46 Delete,
// 112-123 F1-F12; 0 for a key it has no code for.
int RuntimeKeyCode(int qtKey);
// The runtime's shift mask: 1 Shift, 2 Ctrl, 4 Alt.
int RuntimeShift(Qt::KeyboardModifiers modifiers);
// The menu key, or Shift+F10: the keyboard's way to the popup menu the right button opens.
bool IsPopupMenuKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The runtime's mouse-button mask: 1 left, 2 right, 4 middle.
int RuntimeButtons(Qt::MouseButtons buttons);

} // namespace korvale
