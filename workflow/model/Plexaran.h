#pragma once

#include "platform/Error.h"

#include <QString>

namespace plxr {

// Version of the workflow library, for the host's About box.
QString LibraryVersion();

// The library's name: the title of every message box of the library that names none.
QString LibraryTitle();

// A message box with an OK button and the library's title, through the dialog service.
void ShowMessage(const QString &text);

// The runtime's error for a member reached through an object that is not there (a token for
// a place that does not exist, a firing without a workflow): number 91.
korvale::Error ObjectNotSetError();
[[noreturn]] void ThrowObjectNotSet();
// What a pointer or reference points at; the object-not-set Error when it points at nothing.
// Small enough to be inlined on the firing path, the throwing kept out of line.
template <typename Pointer> auto &Require(const Pointer &pointer)
{
    // A guarded pointer (QPointer, NodeRef) is read once: each read asks whether the object
    // still lives.
    if constexpr (requires { pointer.data(); }) {
        auto *object = pointer.data();
        if (!object)
            ThrowObjectNotSet();
        return *object;
    } else {
        if (!pointer)
            ThrowObjectNotSet();
        return *pointer;
    }
}
// The runtime's error for a value that should be an object and is not: number 424.
korvale::Error ObjectRequiredError();

// True for the failures a collection gives for a missing key or position.
bool IsNotFoundError(const korvale::Error &error);

} // namespace plxr
