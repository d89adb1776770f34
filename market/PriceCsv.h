#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <functional>

namespace korvale {

class DBConnection;

// One daily price record of an import file: eight fields, in this order, each a text field
// or a number. Volume and prices are single-precision values, as the table keeps them.
struct PriceCsvRecord
{
    QByteArrayView Symbol; // upper-cased, into the reader's buffer
    QDate Date;
    float Volume = 0;
    float OpenPrice = 0;
    float HighPrice = 0;
    float LowPrice = 0;
    float ClosePrice = 0;
    float AdjustedClose = 0;
    int Line = 0; // the line on which the record begins
};

// Reads the records of a price file without a header line: fields separated by commas or
// line ends (so a record may run over two lines), a field may be enclosed in double quotes,
// blanks before a field are skipped and empty lines are ignored. Dates are read as M/d/yyyy
// and numbers with a full stop as the decimal point, whatever the machine's locale, so that a
// file reads the same everywhere.
class PriceCsvReader
{
public:
    explicit PriceCsvReader(QByteArrayView data) : m_data(data) {}

    enum class Result
    {
        Record,
        End,
        Failed
    };
    // The next record; Failed leaves Error() naming the line and the field.
    Result Next(PriceCsvRecord &record);
    QString Error() const { return m_error; }
    // How far the reading has come, in bytes.
    qsizetype Position() const { return m_pos; }

private:
    bool field(QByteArrayView &text, int &line);
    Result fail(int recordLine, int line, int field, QByteArrayView text, const char *expected);

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    int m_line = 1;
    QByteArray m_symbol;
    QString m_error;
};

// Appends the price records of a file to table Price, all or nothing: one transaction, each
// ticker upper-cased. On SQLite the rows go through SQLite's own interface on the connection
// (the import is bound by the database, not by Qt's SQL layer).
struct PriceImportResult
{
    bool Ok = false;
    bool Cancelled = false; // stopped on request; nothing was stored and there is no Message
    qint64 Rows = 0;        // rows stored (0 unless Ok)
    QString Message;        // why nothing was stored
    QStringList Tickers;    // the tickers stored, each once, in the order first met
};
// Told how far the reading has come, in bytes, now and then; false asks the import to stop.
using ImportProgress = std::function<bool(qsizetype done, qsizetype total)>;
PriceImportResult ImportPriceCsv(DBConnection &db, QByteArrayView data,
                                 const ImportProgress &progress = {});
// The same from a file, whose name begins every message: the person may import several files
// one after another. A file that cannot be read is reported as such.
PriceImportResult ImportPriceCsvFile(DBConnection &db, const QString &path,
                                     const ImportProgress &progress = {});

} // namespace korvale
