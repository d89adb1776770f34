#include "webdata/WebDataTables.h"

namespace korvale {

QList<TableDef> WebDataTables()
{
    using T = ColumnType;
    return {
        // One symbol's downloaded days, replaced for every symbol of a download.
        {.name = QStringLiteral("PriceImport"),
         .columns = {{QStringLiteral("Date"), T::Date},
                     {QStringLiteral("Open"), T::Real},
                     {QStringLiteral("High"), T::Real},
                     {QStringLiteral("Low"), T::Real},
                     {QStringLiteral("Close"), T::Real},
                     {QStringLiteral("Volume"), T::Real},
                     {QStringLiteral("AdjClose"), T::Real}}},
    };
}

} // namespace korvale
