#include "core/TakeTypedValue.h"

#include "core/PropertySheet.h"
#include "core/TypedInput.h"

#include <QApplication>
#include <QWidget>

namespace korvale {

namespace {

// The control that last had the focus in `window` (a window, or a part of one), or the first of
// its parents up to `window` that takes typed text; null when there is none.
TypedInput *typedInputIn(const QWidget &window)
{
    QWidget *focused = window.window()->focusWidget();
    if (!focused || (focused != &window && !window.isAncestorOf(focused)))
        return nullptr;
    for (QWidget *widget = focused;; widget = widget->parentWidget()) {
        if (auto *input = qobject_cast<TypedInput *>(widget))
            return input;
        if (widget == &window)
            return nullptr;
    }
}

} // namespace

bool TakeTypedValue(const QWidget *window)
{
    const StoringLater byTheClose;
    if (window) {
        TypedInput *input = typedInputIn(*window);
        return !input || input->TakeTyped();
    }
    for (const QWidget *shown : QApplication::topLevelWidgets())
        if (shown->isVisible())
            if (TypedInput *input = typedInputIn(*shown); input && !input->TakeTyped())
                return false;
    return true;
}

} // namespace korvale
