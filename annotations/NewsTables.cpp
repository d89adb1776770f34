#include "annotations/NewsTables.h"

namespace korvale {

QList<TableDef> NewsTables()
{
    using T = ColumnType;
    // The columns both tables share, in their order.
    const QList<ColumnDef> item{{QStringLiteral("Symbol"), T::Text, true},
                                {QStringLiteral("PubDate"), T::DateTime},
                                // The publication time as the source wrote it; with Title and
                                // Symbol it tells an item already held from a new one.
                                {QStringLiteral("PubDateString"), T::Text},
                                {QStringLiteral("Title"), T::Text},
                                {QStringLiteral("Description"), T::Text},
                                {QStringLiteral("Link"), T::Text},
                                {QStringLiteral("Source"), T::Text},
                                {QStringLiteral("Type"), T::Text}};
    QList<ColumnDef> news{{QStringLiteral("Id"), T::Id}};
    news << item;
    // Day 0 at midnight: not read yet.
    news << ColumnDef{QStringLiteral("LastVisited"), T::DateTime, false,
                      QStringLiteral("1899-12-30 00:00:00")};
    news << ColumnDef{QStringLiteral("Deleted"), T::Boolean, false, 0};
    return {
        {.name = QStringLiteral("NewsImport"), .columns = item},
        {.name = QStringLiteral("News"),
         .columns = news,
         .indexes = {{QStringLiteral("Symbol"), QStringLiteral("Title")},
                     {QStringLiteral("PubDate")}}},
    };
}

} // namespace korvale
