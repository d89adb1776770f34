#include "annotations/AnnotationTables.h"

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
    return {FollowItemTable()};
}

} // namespace korvale
