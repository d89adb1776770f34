#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

namespace korvale {

class FileReader;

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
// line ends (so a record may run over two lines), a field may be enclosed in double quotes
// (and then hold commas and line ends), blanks before a field are skipped and empty lines are
// ignored. A byte-order mark at the start of the text (a spreadsheet's saved file often has
// one) is passed over. Dates are read as M/d/yyyy and numbers with a full stop as the decimal
// point, whatever the machine's locale, so that a file reads the same everywhere. A ticker is text
// in UTF-8.
//
// The text is either in memory or read from a file a block at a time, so that a file of any
// size takes little memory and a file that changes meanwhile is noticed (FileReader).
class PriceCsvReader
{
public:
    explicit PriceCsvReader(QByteArrayView data) : m_data(data) {}
    explicit PriceCsvReader(FileReader &file, qsizetype blockSize = 1 << 20);

    enum class Result
    {
        Record,
        End,
        Failed
    };
    // The next record; Failed leaves Error() naming the line and the field, or saying why
    // the file could not be read on and how far the reading had come.
    Result Next(PriceCsvRecord &record);
    QString Error() const { return m_error; }
    // How far the reading has come, in bytes, and the line reached.
    qsizetype Position() const { return m_base + m_pos; }
    int Line() const { return m_line; }
    // Whether the file read is still as it was when opened (always for text in memory);
    // else Error() says how it changed and where the reading stood.
    bool SourceUnchanged();

private:
    bool skipByteOrderMark();
    bool skipEmptyLines();
    Result readRecord(PriceCsvRecord &record);
    bool field(QByteArrayView &text, int &line);
    bool needMore();
    bool refill();
    Result fail(int recordLine, int line, int field, QByteArrayView text, const char *expected);
    bool fileFailed(const QString &problem);

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    int m_line = 1;
    QByteArray m_symbol;
    QString m_error;

    // Reading from a file: the blocks read so far from the start of the current record on,
    // where that lies in the file, and whether the file has more.
    FileReader *m_file = nullptr;
    qsizetype m_blockSize = 0;
    QByteArray m_buffer;
    qsizetype m_base = 0;
    bool m_more = false;
    bool m_short = false;  // the last attempt ran into the end of what was read so far
    bool m_atStart = true; // nothing read yet: a byte-order mark may come first
};

} // namespace korvale
