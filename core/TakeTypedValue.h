#pragma once

class QWidget;

namespace korvale {

// Takes what the person typed into the control that last had the focus in `window` (in every
// window on screen when null), as leaving it would, but for the close to store (StoringLater): a
// close does this before it stores anything, as the control would hand its text over only once
// its window hid. The control is the first TypedInput among the focused widget and its parents;
// it had the focus last in its window even when another window, or a menu, has it now. False
// at the first text refused (the message has said why, also for a text refused before): the
// person stays in that control to put it right.
bool TakeTypedValue(const QWidget *window = nullptr);

} // namespace korvale
