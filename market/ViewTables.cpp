#include "market/ViewTables.h"

#include "core/DBConnection.h"

namespace korvale {

QList<TableDef> ViewTables()
{
    using T = ColumnType;
    return {
        {QStringLiteral("View"),
         {{QStringLiteral("Id"), T::Id},
          {QStringLiteral("UserId"), T::Integer},
          {QStringLiteral("Name"), T::Text, true},
          {QStringLiteral("Description"), T::Text},
          {QStringLiteral("BarInterval"), T::Integer, false, 0},
          {QStringLiteral("Tag"), T::Text},
          {QStringLiteral("StrategyId"), T::Integer, false, 0},
          {QStringLiteral("PortfolioId"), T::Integer, false, 0}},
         {{QStringLiteral("UserId"), QStringLiteral("Name")}}},
        {QStringLiteral("DataSeries"),
         {{QStringLiteral("Id"), T::Id},
          {QStringLiteral("ViewId"), T::Integer},
          {QStringLiteral("Name"), T::Text},
          {QStringLiteral("Formula"), T::Text},
          {QStringLiteral("SubIndex"), T::Text},
          {QStringLiteral("Visible"), T::Boolean, false, 1},
          {QStringLiteral("Color"), T::Integer, false, 0},
          {QStringLiteral("ChartName"), T::Text},
          {QStringLiteral("ChartIndex"), T::Integer, false, 0},
          {QStringLiteral("GraphStyle"), T::Integer, false, 0},
          {QStringLiteral("ScaleType"), T::Integer, false, 0},
          {QStringLiteral("UpperLimit"), T::Real, false, 0},
          {QStringLiteral("LowerLimit"), T::Real, false, 0},
          {QStringLiteral("Origin"), T::Integer, false, 0},
          {QStringLiteral("ZOrder"), T::Integer, false, 0},
          {QStringLiteral("Tag"), T::Text}},
         {},
         {{QStringLiteral("ViewId")}}},
        {QStringLiteral("Overlay"),
         {{QStringLiteral("ViewId"), T::Integer},
          {QStringLiteral("Symbol"), T::Text, true},
          {QStringLiteral("Visible"), T::Boolean, false, 1},
          {QStringLiteral("Color"), T::Integer, false, 0},
          {QStringLiteral("Tag"), T::Text}},
         {{QStringLiteral("ViewId"), QStringLiteral("Symbol")}}},
        {QStringLiteral("Weblink"),
         {{QStringLiteral("Id"), T::Id},
          {QStringLiteral("UserId"), T::Integer},
          {QStringLiteral("Name"), T::Text, true},
          {QStringLiteral("URL"), T::Text}},
         {{QStringLiteral("UserId"), QStringLiteral("Name")}}},
    };
}

std::optional<bool> ViewsUseStrategy(DBConnection &db, qint32 strategyId)
{
    const QVariant count = db.Scalar(
        QStringLiteral("SELECT COUNT(*) FROM \"View\" WHERE \"StrategyId\" = ?"), {strategyId});
    if (!count.isValid())
        return std::nullopt;
    return count.toLongLong() > 0;
}

} // namespace korvale
