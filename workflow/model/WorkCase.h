#pragma once

#include "core/PropertyItem.h"
#include "workflow/PlexaranExport.h"
#include "workflow/model/Object.h"

#include <QDateTime>
#include <QString>
#include <memory>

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

private:
    friend class WorkCaseRef;
    // Tokens hold their case through WorkCaseRef, a pointer wide: while any does, the case
    // holds itself. A copy of the case is held by no token.
    struct TokenHolds
    {
        int count = 0;
        std::shared_ptr<WorkCase> self;
        TokenHolds() = default;
        TokenHolds(const TokenHolds &) {}
        TokenHolds &operator=(const TokenHolds &) { return *this; }
    };
    TokenHolds m_tokenHolds;
};

} // namespace plxr
