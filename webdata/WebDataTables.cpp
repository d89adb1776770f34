#include "webdata/WebDataTables.h"

namespace korvale {

namespace {

QList<QVariantList> reportSources()
{
    static const char *const fields[][2] = {
        {"52-week High", "k"},
        {"52-week Low", "j"},
        {"Ask", "a"},
        {"Average Volume", "a2"},
        {"Bid", "b"},
        {"Change", "c1"},
        {"Change Percent", "p2"},
        {"Day's High", "h"},
        {"Day's Low", "g"},
        {"Day's Range", "m"},
        {"Dividend Yield", "y"},
        {"Earnings per Share", "e"},
        {"Exchange", "x"},
        {"Last Trade", "l1"},
        {"Last Trade Date", "d1"},
        {"Last Trade Time", "t1"},
        {"Market Cap", "j1"},
        {"Name", "n"},
        {"Open", "o"},
        {"P/E Ratio", "r"},
        {"Previous Close", "p"},
        {"Volume", "v"},
    };
    QList<QVariantList> rows;
    for (const auto &field : fields)
        rows.append({QString::fromUtf8(field[0]), QString::fromUtf8(field[1])});
    return rows;
}

} // namespace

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
        // A user's quote reports and their columns in display order.
        {.name = QStringLiteral("Report"),
         .columns = {{QStringLiteral("Id"), T::Id},
                     {QStringLiteral("UserId"), T::Integer},
                     {QStringLiteral("Name"), T::Text}},
         .uniqueKeys = {{QStringLiteral("UserId"), QStringLiteral("Name")}}},
        {.name = QStringLiteral("ReportItem"),
         .columns = {{QStringLiteral("ReportId"), T::Integer},
                     {QStringLiteral("Name"), T::Text},
                     {QStringLiteral("OrderIdx"), T::Integer},
                     {QStringLiteral("Code"), T::Text},
                     {QStringLiteral("DataType"), T::Integer},
                     {QStringLiteral("Format"), T::Text},
                     {QStringLiteral("Decimals"), T::Integer},
                     {QStringLiteral("ColumnWidth"), T::Integer},
                     {QStringLiteral("ColumnAlignment"), T::Integer}},
         .indexes = {{QStringLiteral("ReportId")}}},
        // The fields the quote service offers for a report's columns: caption and field code.
        {.name = QStringLiteral("ReportSource"),
         .columns = {{QStringLiteral("Name"), T::Text}, {QStringLiteral("Code"), T::Text}},
         .seedColumns = {QStringLiteral("Name"), QStringLiteral("Code")},
         .seedRows = reportSources()},
    };
}

} // namespace korvale
