#include "market/PriceCsv.h"

#include "core/DBConnection.h"
#include "core/NotDone.h"
#include "core/StoredDate.h"
#include "core/VisibleText.h"
#include "market/RowInserter.h"
#include "platform/FileReader.h"
#include "platform/VB.h"

#include <QFileInfo>
#include <QSet>

namespace korvale {

namespace {

const char InsertPrice[] =
    "INSERT INTO \"Price\" (\"Symbol\", \"Date\", \"Volume\", \"OpenPrice\", \"HighPrice\", "
    "\"LowPrice\", \"ClosePrice\", \"AdjustedClose\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

// Stores the records one by one; an empty text when every record was stored, else why the
// first refused one was refused.
class PriceWriter
{
public:
    explicit PriceWriter(DBConnection &db) : m_rows(db, QString::fromLatin1(InsertPrice), 8) {}

    QString Write(const PriceCsvRecord &record)
    {
        char date[10];
        WriteStoredDate(record.Date, date);
        m_rows.SetText(1, record.Symbol);
        m_rows.SetText(2, QByteArrayView(date, 10));
        const float values[] = {record.Volume,   record.OpenPrice,  record.HighPrice,
                                record.LowPrice, record.ClosePrice, record.AdjustedClose};
        for (int i = 0; i < 6; ++i)
            m_rows.SetNumber(i + 3, values[i]);
        return m_rows.Run();
    }

private:
    RowInserter m_rows;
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

// An import that stored nothing because the database failed: after a wait for another
// program that ran out, what was not imported and to try again; else as refusedImport.
PriceImportResult failedImport(DBConnection &db, const QString &name, const QString &why)
{
    if (!db.Busy())
        return refusedImport(name, why);
    PriceImportResult result;
    result.Message = db.NotDoneMessage(
        name.isEmpty() ? QStringLiteral("The prices were not imported")
                       : QStringLiteral("The prices of %1 were not imported").arg(name));
    result.MessageStyle = NotDoneStyle(db, MsgBox::Critical);
    return result;
}

PriceImportResult importRecords(DBConnection &db, const ImportSource &source,
                                PriceCsvReader &reader, qsizetype total,
                                const ImportProgress &progress,
                                const ImportCompletion &completion = {})
{
    // A whole file goes to the disk once, into the database file.
    const DBConnection::LargeWrite large(db, total);
    DBConnection::Transaction transaction(db);
    if (!transaction.Active())
        return failedImport(db, source.name, db.LastError());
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
            return db.Busy() ? failedImport(db, source.name, refused)
                             : refusedImport(source.name, refusal(db, source, record, refused));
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
    if (completion && !completion(result.Tickers))
        return {};
    if (!transaction.Commit())
        return failedImport(db, source.name, db.LastError());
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
                                     const ImportProgress &progress, qsizetype blockSize,
                                     const ImportCompletion &completion)
{
    const ImportSource source{{}, path, blockSize, QFileInfo(path).fileName()};
    FileReader file;
    if (!file.Open(path))
        return refusedImport(source.name, file.Problem());
    PriceCsvReader reader(file, blockSize);
    return importRecords(db, source, reader, qsizetype(file.Size()), progress, completion);
}

} // namespace korvale
