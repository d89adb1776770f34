/*
 * Turns Qt's key, modifier and button values into the runtime's numbers with four independent
 * functions that hold no state, so a result depends on the arguments alone.
 */
#include "platform/RuntimeKeys.h"

namespace korvale {

int RuntimeKeyCode(int qtKey)
{
    // Qt numbers these keys by their ASCII capitals and digits, so Key_A is already 65 and passes
    // through unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // F5 gives 112 + 4 = 116; F13 and above reach the default below and give 0.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

int RuntimeShift(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

bool IsPopupMenuKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // The modifiers must equal Shift exactly, so Ctrl+Shift+F10 does not count, while the menu key
    // counts with any modifiers.
    return qtKey == Qt::Key_Menu || (qtKey == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

int RuntimeButtons(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

} // namespace korvale
