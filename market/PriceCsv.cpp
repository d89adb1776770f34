#include "market/PriceCsv.h"

#include "core/DBConnection.h"
#include "core/StoredDate.h"
#include "core/VisibleText.h"
#include "market/SqliteStatement.h"
#include "platform/FileReader.h"
#include "platform/VB.h"

#include <QFileInfo>
#include <QSet>
#include <sqlite3.h>

namespace korvale {

namespace {

// The date as the Date column keeps it, 'YYYY-MM-DD', written into a buffer of ten bytes.
void writeIsoDate(const QDate &date, char *out)
{
    const int year = date.year();
    const int month = date.month();
    const int day = date.day();
    out[0] = char('0' + year / 1000 % 10);
    out[1] = char('0' + year / 100 % 10);
    out[2] = char('0' + year / 10 % 10);
    out[3] = char('0' + year % 10);
    out[4] = '-';
    out[5] = char('0' + month / 10);
    out[6] = char('0' + month % 10);
    out[7] = '-';
    out[8] = char('0' + day / 10);
    out[9] = char('0' + day % 10);
}

const char InsertPrice[] =
    "INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"Volume\", \"OpenPrice\", \"HighPrice\", "
    "\"LowPrice\", \"ClosePrice\", \"AdjustedClose\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

// Stores the records one by one; an empty text when every record was stored, else why the
// first refused one was refused.
class PriceWriter
{
public:
    explicit PriceWriter(DBConnection &db)
        : m_db(db), m_native(db, QString::fromLatin1(InsertPrice), {})
    {
    }

    QString Write(const PriceCsvRecord &record)
    {
        char date[10];
        writeIsoDate(record.Date, date);
        if (!m_native.Ready())
            return writeThroughQt(record, QByteArrayView(date, 10));
        sqlite3_stmt *statement = m_native.Handle();
        sqlite3_bind_text(statement, 1, record.Symbol.data(), int(record.Symbol.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, date, 10, SQLITE_STATIC);
        const float values[] = {record.Volume,   record.OpenPrice,  record.HighPrice,
                                record.LowPrice, record.ClosePrice, record.AdjustedClose};
        for (int i = 0; i < 6; ++i)
            sqlite3_bind_double(statement, i + 3, values[i]);
        const int result = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (result == SQLITE_DONE)
            return {};
        return QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
    }

private:
    QString writeThroughQt(const PriceCsvRecord &record, QByteArrayView date)
    {
        const SqlParams params{
            QString::fromUtf8(record.Symbol), QString::fromLatin1(date),   double(record.Volume),
            double(record.OpenPrice),         double(record.HighPrice),    double(record.LowPrice),
            double(record.ClosePrice),        double(record.AdjustedClose)};
        if (m_db.ExecuteSQL(QString::fromLatin1(InsertPrice), params) == 0)
            return {};
        return m_db.LastError();
    }

    DBConnection &m_db;
    SqliteStatement m_native;
};

// Where the records come from: text in memory, or a file read a block at a time.
struct ImportSource
{
    QByteArrayView data;
    QString path; // empty for text in memory
    qsizetype blockSize = 0;
    QString name; // the file's name, which begins its messages
};

// The line of an earlier record of the same ticker and day, read again from the start of the
// source; 0 when there is none, or the file can no longer be read.
int earlierLine(const ImportSource &source, const PriceCsvRecord &record)
{
    auto find = [&record](PriceCsvReader &reader) {
        PriceCsvRecord other;
        while (reader.Next(other) == PriceCsvReader::Result::Record && other.Line < record.Line)
            if (other.Date == record.Date && other.Symbol == record.Symbol)
                return other.Line;
        return 0;
    };
    if (source.path.isEmpty()) {
        PriceCsvReader reader(source.data);
        return find(reader);
    }
    FileReader file;
    if (!file.Open(source.path))
        return 0;
    PriceCsvReader reader(file, source.blockSize);
    return find(reader);
}

// Why a record was refused. A price of the same ticker and day is named where the person finds
// it, on an earlier line of the file or among the stored prices; else the database says why.
QString refusal(DBConnection &db, const ImportSource &source, const PriceCsvRecord &record,
                const QString &databaseWhy)
{
    const QString shown = VisibleText(record.Symbol);
    const QString day = vb::CStr(record.Date);
    if (const int line = earlierLine(source, record))
        return QStringLiteral("line %1: a price of %2 for %3 is on line %4 already")
            .arg(record.Line)
            .arg(shown, day)
            .arg(line);
    const QVariant stored =
        db.Scalar(QStringLiteral("SELECT 1 FROM \"Price\" WHERE \"Symbol\" = ? AND \"Date\" = ?"),
                  {QString::fromUtf8(record.Symbol), StoredDate(record.Date)});
    if (stored.isValid())
        return QStringLiteral("line %1: a price of %2 for %3 is stored already")
            .arg(record.Line)
            .arg(shown, day);
    return QStringLiteral("line %1: the database refused the record (%2)")
        .arg(record.Line)
        .arg(databaseWhy);
}

// An import that stored nothing, and why; `name` is the name of the file read, when there
// is one.
PriceImportResult refusedImport(const QString &name, const QString &why)
{
    const QString prices = name.isEmpty() ? QStringLiteral("The prices")
                                          : QStringLiteral("The prices of %1").arg(name);
    PriceImportResult result;
    result.Message =
        QStringLiteral("%1 could not be imported: %2.  Nothing was imported.").arg(prices, why);
    return result;
}

PriceImportResult importRecords(DBConnection &db, const ImportSource &source,
                                PriceCsvReader &reader, qsizetype total,
                                const ImportProgress &progress)
{
    DBConnection::Transaction transaction(db);
    if (!transaction.Active())
        return refusedImport(source.name, db.LastError());
    PriceWriter writer(db);
    PriceCsvRecord record;
    QSet<QByteArray> seen;
    QByteArray lastTicker;
    PriceImportResult result;
    for (;;) {
        const PriceCsvReader::Result read = reader.Next(record);
        if (read == PriceCsvReader::Result::End)
            break;
        if (read == PriceCsvReader::Result::Failed)
            return refusedImport(source.name, reader.Error());
        const QString refused = writer.Write(record);
        if (!refused.isEmpty())
            return refusedImport(source.name, refusal(db, source, record, refused));
        if (record.Symbol != lastTicker) {
            lastTicker = record.Symbol.toByteArray();
            if (!seen.contains(lastTicker)) {
                seen.insert(lastTicker);
                result.Tickers << QString::fromUtf8(lastTicker);
            }
        }
        if (++result.Rows % 8192 == 0 && progress && !progress(reader.Position(), total)) {
            PriceImportResult cancelled;
            cancelled.Cancelled = true;
            return cancelled;
        }
    }
    // The rows stand only for the file as it was read to its end.
    if (!reader.SourceUnchanged())
        return refusedImport(source.name, reader.Error());
    if (!transaction.Commit())
        return refusedImport(source.name, db.LastError());
    if (progress)
        progress(total, total);
    result.Ok = true;
    return result;
}

} // namespace

PriceImportResult ImportPriceCsv(DBConnection &db, QByteArrayView data,
                                 const ImportProgress &progress)
{
    PriceCsvReader reader(data);
    return importRecords(db, {data, {}, 0, {}}, reader, data.size(), progress);
}

PriceImportResult ImportPriceCsvFile(DBConnection &db, const QString &path,
                                     const ImportProgress &progress, qsizetype blockSize)
{
    const ImportSource source{{}, path, blockSize, QFileInfo(path).fileName()};
    FileReader file;
    if (!file.Open(path))
        return refusedImport(source.name, file.Problem());
    PriceCsvReader reader(file, blockSize);
    return importRecords(db, source, reader, qsizetype(file.Size()), progress);
}

} // namespace korvale
