#include "portfolio/model/Position.h"

#include "portfolio/model/RecordRows.h"

namespace korvale {

float Position::ProfitAt(float price) const
{
    const double value = double(Units) * price;
    if (IsLong())
        return float(value - Cost - Fees + Income);
    return float(Cost - value - Fees + Income);
}

bool Position::Delete()
{
    return DeleteRecordRow("Position", RecId,
                           QStringLiteral("The position of %1 was not deleted").arg(Symbol));
}

} // namespace korvale
