#pragma once

#include "workflow/model/Object.h"

#include <QString>

namespace plxr {

// A free text note on the diagram; it takes no part in the net.
class Notation final : public Object
{
public:
    // "Notation" and a number.
    QString Key;

    QString Class() const override { return QStringLiteral("PLXR.Notation.1"); }
};

} // namespace plxr
