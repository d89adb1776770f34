#include "annotations/AnnotationTables.h"

#include "core/DBConnection.h"

namespace korvale {

const TableDef &FollowItemTable()
{
    using T = ColumnType;
    const QString userId = QStringLiteral("UserId");
    const QString symbol = QStringLiteral("Symbol");
    // One row per user and followed ticker; the ticker joins table Symbol.
    static const TableDef table{.name = QStringLiteral("FollowItem"),
                                .columns = {{QStringLiteral("Id"), T::Id},
                                            {userId, T::Integer},
                                            {symbol, T::Text, true},
                                            {QStringLiteral("Description"), T::Text},
                                            {QStringLiteral("Comments"), T::Text},
                                            {QStringLiteral("Rating"), T::Integer},
                                            {QStringLiteral("Exclude"), T::Boolean, false, 0},
                                            {QStringLiteral("Flag"), T::Boolean, false, 0},
                                            {QStringLiteral("PrefStrategyId"), T::Integer},
                                            {QStringLiteral("LastStrategy"), T::Text},
                                            {QStringLiteral("LastSignal"), T::Text},
                                            {QStringLiteral("LastSignalDate"), T::Date},
                                            {QStringLiteral("LastAction"), T::Text},
                                            {QStringLiteral("LastActionDate"), T::Date},
                                            {QStringLiteral("Archived"), T::Boolean, false, 0},
                                            {QStringLiteral("Tag"), T::Text}},
                                .uniqueKeys = {{userId, symbol}}};
    return table;
}

QList<TableDef> AnnotationTables()
{
    using T = ColumnType;
    const QString followItemId = QStringLiteral("FollowItemId");
    return {
        FollowItemTable(),
        // One row per saved trend line of a follow item; its ends are dates and values.
        {.name = QStringLiteral("TrendLine"),
         .columns = {{QStringLiteral("Id"), T::Id},
                     {followItemId, T::Integer},
                     {QStringLiteral("Name"), T::Text},
                     {QStringLiteral("ChartName"), T::Text},
                     {QStringLiteral("ChartIndex"), T::Integer},
                     {QStringLiteral("X1Date"), T::Date},
                     {QStringLiteral("Y1"), T::Real},
                     {QStringLiteral("X2Date"), T::Date},
                     {QStringLiteral("Y2"), T::Real},
                     {QStringLiteral("LineType"), T::Integer},
                     {QStringLiteral("TrendTerm"), T::Integer},
                     {QStringLiteral("TradeSetup"), T::Integer},
                     {QStringLiteral("Color"), T::Integer},
                     {QStringLiteral("Style"), T::Integer},
                     {QStringLiteral("LineWeight"), T::Integer},
                     {QStringLiteral("AutoFit"), T::Boolean, false, 0},
                     {QStringLiteral("AutoExtend"), T::Boolean, false, 0},
                     {QStringLiteral("Active"), T::Boolean, false, 0},
                     {QStringLiteral("Tag"), T::Text}},
         .indexes = {{followItemId}}},
        // One row per note of a follow item: a dated text and its link.
        {.name = QStringLiteral("Note"),
         .columns = {{QStringLiteral("Id"), T::Id},
                     {followItemId, T::Integer},
                     {QStringLiteral("NoteDate"), T::Date},
                     {QStringLiteral("Note"), T::Text},
                     {QStringLiteral("Link"), T::Text}},
         .indexes = {{followItemId}}},
    };
}

std::optional<bool> FollowItemsPreferStrategy(DBConnection &db, qint32 strategyId)
{
    const QVariant count = db.Scalar(
        QStringLiteral("SELECT COUNT(*) FROM \"FollowItem\" WHERE \"PrefStrategyId\" = ?"),
        {strategyId});
    if (!count.isValid())
        return std::nullopt;
    return count.toLongLong() > 0;
}

} // namespace korvale
