#pragma once

#include <QIcon>

#include <functional>

namespace korvale {

// An icon whose pictures are read or drawn when it is first painted or measured: make gives
// the icon then, and the deferred one shows exactly what it shows. The start-up makes the icons
// of every control and node, most of which its first window doesn't show.
QIcon DeferredIcon(std::function<QIcon()> make);

} // namespace korvale
