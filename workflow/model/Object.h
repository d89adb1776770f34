#pragma once

#include "workflow/PlexaranExport.h"

#include <QString>

namespace plxr {

// What every class of the library that a client creates by its class identifier answers;
// the library's factory hands such objects out (Context::CreateObject).
class PLEXARAN_EXPORT Object
{
public:
    virtual ~Object() = default;
    // "PLXR.", the class name and ".1".
    virtual QString Class() const = 0;
};

} // namespace plxr
