#include "workflow/model/Plexaran.h"

namespace plxr {

QString LibraryVersion()
{
    return QStringLiteral("1.0");
}

} // namespace plxr
