#include "portfolio/PortfolioTables.h"

namespace korvale {

namespace {
using T = ColumnType;
} // namespace

const TableDef &PortfolioTable()
{
    static const TableDef table{QStringLiteral("Portfolio"),
                                {{QStringLiteral("Id"), T::Id},
                                 {QStringLiteral("UserId"), T::Integer},
                                 {QStringLiteral("Name"), T::Text, true},
                                 {QStringLiteral("Description"), T::Text},
                                 {QStringLiteral("Protected"), T::Boolean, false, 0},
                                 {QStringLiteral("SummaryMethod"), T::Integer, false, 0},
                                 {QStringLiteral("SummaryType"), T::Integer, false, 0},
                                 {QStringLiteral("Tag"), T::Text}},
                                {{QStringLiteral("UserId"), QStringLiteral("Name")}}};
    return table;
}

const TableDef &TransactionTable()
{
    static const TableDef table{QStringLiteral("Transaction"),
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
                                {{QStringLiteral("PortfolioId"), QStringLiteral("Symbol")}}};
    return table;
}

const TableDef &PositionTable()
{
    static const TableDef table{QStringLiteral("Position"),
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
                                {{QStringLiteral("PortfolioId"), QStringLiteral("Symbol")}}};
    return table;
}

QList<TableDef> PortfolioTables()
{
    return {PortfolioTable(), TransactionTable(), PositionTable()};
}

} // namespace korvale
