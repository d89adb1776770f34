#pragma once

#include "core/PropertyItem.h"
#include "workflow/PlexaranExport.h"
#include "workflow/model/Object.h"

#include <QDateTime>
#include <QString>

namespace plxr {

// One run of a workflow: the tokens of a case carry it, and with case tracking on a
// transition takes only tokens of one case. The library never closes a case.
class PLEXARAN_EXPORT WorkCase final : public Object
{
public:
    qint32 RecId = 0;
    qint32 OrderItemId = 0;
    // The diagram control gives a case the same text as key and name.
    QString Key;
    QString Name;
    QString Tag;
    QString HiddenTag;
    QString TypeCode;
    QDateTime DateCreated;
    QDateTime DateClosed;
    bool Dirty = false;
    korvale::PropertyItemsPtr UserProperties;

    QString Class() const override { return QStringLiteral("PLXR.WorkCase.1"); }
};

} // namespace plxr
