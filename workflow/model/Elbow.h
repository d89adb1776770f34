#pragma once

#include "workflow/model/Forward.h"
#include "workflow/model/Object.h"

#include <QString>

namespace plxr {

// A bend point of an arc: joins the segment that ends there to the one that starts there.
class Elbow final : public Object
{
public:
    // "Elbow" and a number.
    QString Key;
    std::weak_ptr<Vector> InVector;
    std::weak_ptr<Vector> OutVector;

    QString Class() const override { return QStringLiteral("PLXR.Elbow.1"); }
};

} // namespace plxr
