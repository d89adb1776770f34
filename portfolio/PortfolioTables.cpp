#include "portfolio/PortfolioTables.h"

namespace korvale {

QList<TableDef> PortfolioTables()
{
    using T = ColumnType;
    return {
        {QStringLiteral("Portfolio"),
         {{QStringLiteral("Id"), T::Id},
          {QStringLiteral("UserId"), T::Integer},
          {QStringLiteral("Name"), T::Text, true},
          {QStringLiteral("Description"), T::Text},
          {QStringLiteral("Protected"), T::Boolean, false, 0},
          {QStringLiteral("SummaryMethod"), T::Integer, false, 0},
          {QStringLiteral("SummaryType"), T::Integer, false, 0},
          {QStringLiteral("Tag"), T::Text}},
         {{QStringLiteral("UserId"), QStringLiteral("Name")}}},
        {QStringLiteral("Transaction"),
         {{QStringLiteral("Id"), T::Id},
          {QStringLiteral("PortfolioId"), T::Integer},
          {QStringLiteral("Symbol"), T::Text, true},
          {QStringLiteral("TransDate"), T::Date},
          {QStringLiteral("TransType"), T::Integer},
          {QStringLiteral("TransPrice"), T::Real},
          {QStringLiteral("TransFees"), T::Real},
          {QStringLiteral("TransTotal"), T::Real},
          {QStringLiteral("TransCategory"), T::Text},
          {QStringLiteral("Units"), T::Real},
          {QStringLiteral("Memo"), T::Text}},
         {},
         {{QStringLiteral("PortfolioId"), QStringLiteral("Symbol")}}},
        {QStringLiteral("Position"),
         {{QStringLiteral("Id"), T::Id},
          {QStringLiteral("PortfolioId"), T::Integer},
          {QStringLiteral("Symbol"), T::Text, true},
          {QStringLiteral("PositionType"), T::Text},
          {QStringLiteral("Status"), T::Text},
          {QStringLiteral("EnterDate"), T::Date},
          {QStringLiteral("EnterPrice"), T::Real},
          {QStringLiteral("ExitDate"), T::Date},
          {QStringLiteral("ExitPrice"), T::Real},
          {QStringLiteral("Units"), T::Real},
          {QStringLiteral("Profit"), T::Real},
          {QStringLiteral("Cost"), T::Real},
          {QStringLiteral("Fees"), T::Real},
          {QStringLiteral("Income"), T::Real},
          {QStringLiteral("MaxDrawDown"), T::Real}},
         {},
         {{QStringLiteral("PortfolioId"), QStringLiteral("Symbol")}}},
    };
}

} // namespace korvale
