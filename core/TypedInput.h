#pragma once

#include <QObject>

namespace korvale {

// A control, or a window, into which the person types a value that only leaving it takes (a
// grid's editor, a box of the tick editor, a label edited in place on the diagram). A close
// takes what is still typed through it (TakeTypedValue), also when the window lost the focus to
// a menu or to another window: the control that last had the focus in a window finds it by
// walking up its parents. A widget that implements it names it with Q_INTERFACES, so that
// qobject_cast finds it from any library.
class TypedInput
{
public:
    virtual ~TypedInput() = default;
    // Takes what the person typed, as leaving the control would, with the same checks and
    // messages (nothing when nothing was typed); false when it was refused: the person stays in
    // it to put it right.
    virtual bool TakeTyped() = 0;
};

} // namespace korvale

Q_DECLARE_INTERFACE(korvale::TypedInput, "org.korvale.TypedInput")
