#include "market/MarketTables.h"

namespace korvale {

const TableDef &SymbolTable()
{
    using T = ColumnType;
    static const TableDef table{.name = QStringLiteral("Symbol"),
                                .columns = {{QStringLiteral("Id"), T::Id},
                                            {QStringLiteral("Symbol"), T::Text, true},
                                            {QStringLiteral("SecurityName"), T::Text},
                                            {QStringLiteral("EarningsDate"), T::Date},
                                            {QStringLiteral("LastPriceUpdate"), T::Date},
                                            {QStringLiteral("LastPeriodDate"), T::Date},
                                            {QStringLiteral("LastVolume"), T::Real},
                                            {QStringLiteral("LastOpen"), T::Real},
                                            {QStringLiteral("LastHigh"), T::Real},
                                            {QStringLiteral("LastLow"), T::Real},
                                            {QStringLiteral("LastClose"), T::Real},
                                            {QStringLiteral("LastAdjustedClose"), T::Real}},
                                .uniqueKeys = {{QStringLiteral("Symbol")}}};
    return table;
}

QList<TableDef> MarketTables()
{
    using T = ColumnType;
    const QString symbol = QStringLiteral("Symbol");
    const QString date = QStringLiteral("Date");
    return {
        // Daily rows as delivered, not adjusted. The key on (Symbol, Date) is also the index
        // that loads one symbol's date range.
        {.name = QStringLiteral("Price"),
         .columns = {{symbol, T::Text, true},
                     {date, T::Date},
                     {QStringLiteral("OpenPrice"), T::Real},
                     {QStringLiteral("HighPrice"), T::Real},
                     {QStringLiteral("LowPrice"), T::Real},
                     {QStringLiteral("ClosePrice"), T::Real},
                     {QStringLiteral("Volume"), T::Real},
                     {QStringLiteral("AdjustedClose"), T::Real},
                     {QStringLiteral("Attributes"), T::Integer, false, 0}},
         .uniqueKeys = {{symbol, date}}},
        // The current quote of a symbol; its time of day is kept as the quote's text.
        {.name = QStringLiteral("IntradayPrice"),
         .columns = {{symbol, T::Text, true},
                     {date, T::Date},
                     {QStringLiteral("Time"), T::Text},
                     {QStringLiteral("OpenPrice"), T::Real},
                     {QStringLiteral("HighPrice"), T::Real},
                     {QStringLiteral("LowPrice"), T::Real},
                     {QStringLiteral("ClosePrice"), T::Real},
                     {QStringLiteral("Volume"), T::Real},
                     {QStringLiteral("Change"), T::Real},
                     {QStringLiteral("ChangePercent"), T::Text},
                     {QStringLiteral("PreviousClose"), T::Real, false, 0}},
         .indexes = {{symbol, date}}},
        // The calendar of trading days; id is the day number (days since 1899-12-30).
        {.name = date,
         .columns = {{QStringLiteral("id"), T::Integer},
                     {date, T::Date},
                     {QStringLiteral("Day"), T::Integer},
                     {QStringLiteral("Month"), T::Integer},
                     {QStringLiteral("Year"), T::Integer},
                     {QStringLiteral("Weekday"), T::Integer}}},
        SymbolTable(),
    };
}

} // namespace korvale
