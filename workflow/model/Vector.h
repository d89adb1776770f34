#pragma once

#include "workflow/model/Forward.h"
#include "workflow/model/Object.h"

#include <QPointer>
#include <QString>

namespace plxr {

// One straight segment of an arc's line; an arc's segments are chained from source to target.
class Vector final : public Object
{
public:
    // "Vector" and a number.
    QString Key;
    QPointer<plxr::Arc> Arc;
    // The previous and the next segment of the chain; none at the ends.
    std::weak_ptr<Vector> InVector;
    std::weak_ptr<Vector> OutVector;

    QString Class() const override { return QStringLiteral("PLXR.Vector.1"); }
};

} // namespace plxr
