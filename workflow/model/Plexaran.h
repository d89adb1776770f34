#pragma once

#include <QString>

namespace plxr {

// Version of the workflow library, for the host's About box.
QString LibraryVersion();

} // namespace plxr
