#pragma once

#include "core/DBConnection.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <vector>

namespace korvale {

// One stored price row as the loaders read it: values as single precision, volume double.
struct PriceRow
{
    QDate Date;
    // False when the row's open is null: a row without data of its own. Its other values are
    // then taken where they are numbers and are 0 otherwise.
    bool HasOpen = false;
    bool HasClose = false;
    float OpenPrice = 0;
    float HighPrice = 0;
    float LowPrice = 0;
    float ClosePrice = 0;
    float AdjustedClose = 0;
    double Volume = 0;
    qint32 Attributes = 0;
};

// Reads the price rows of one symbol from a query that selects the columns Date, OpenPrice,
// HighPrice, LowPrice, ClosePrice, Volume, AdjustedClose and, when asked for, Attributes, in
// any order: each is read by its name, looked up once for a query. A row whose date can't be read,
// that lacks a value or holds one that is not a number, or whose close is 0 (the close divides) is
// skipped and noted, so that a load goes on with the good rows and reports the bad ones once.
class PriceRowReader
{
public:
    PriceRowReader(QString symbol, bool withAttributes);

    // Fills the row from the query's current row; false when the row is skipped. The columns
    // are looked up on each call: for a query of a row or two (ReadAll reads many).
    bool Read(const QSqlQuery &query, PriceRow &row);
    // Notes a row that the caller skips for a reason of its own.
    void Skip(const QDate &date, const QString &reason);
    // Shows one message that names the symbol and each skipped row; nothing when none was.
    void ReportSkipped() const;

    // Which rows a caller takes, by their day; the others are passed over before they are
    // read (neither checked nor reported).
    using DayFilter = std::function<bool(const QDate &)>;

    // Runs the query and reads each of its rows that is not skipped into `rows`. On SQLite
    // the rows are read through SQLite's own interface (the values are those Qt's driver
    // gives); elsewhere, or where SQLite refuses the statement, through Qt's SQL layer. False
    // when the query could not run (the database's error is shown).
    bool ReadAll(DBConnection &db, const QString &sql, const SqlParams &params,
                 std::vector<PriceRow> &rows, const DayFilter &take = nullptr);

private:
    // The checks of one row, over any source of its column values.
    template <typename Columns> bool read(const Columns &columns, PriceRow &row);
    bool readNative(DBConnection &db, const QString &sql, const SqlParams &params,
                    std::vector<PriceRow> &rows, const DayFilter &take);

    QString m_symbol;
    bool m_withAttributes;
    QStringList m_skipped;
};

} // namespace korvale
