#pragma once

#include <QString>
#include <QVariant>

namespace korvale {

// True when the machine has a route to the outside: a default route over an interface that
// is up.
bool IsInternetConnected();

// The Windows registry of the current user does not exist here: every value reads as
// missing (an invalid QVariant), which callers treat like an absent value.
QVariant GetRegistryValue(const QString &keyPath, const QString &valueName);

} // namespace korvale
