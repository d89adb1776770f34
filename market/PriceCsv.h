#pragma once

#include "market/PriceCsvReader.h"
#include "platform/DialogService.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>

namespace korvale {

class DBConnection;

// Appends the price records of a file to table Price, all or nothing: one transaction, each
// ticker upper-cased. On SQLite the rows go through SQLite's own interface on the connection
// (the import is bound by the database, not by Qt's SQL layer).
struct PriceImportResult
{
    bool Ok = false;
    bool Cancelled = false; // stopped on request; nothing was stored and there is no Message
    qint64 Rows = 0;        // rows stored (0 unless Ok)
    QString Message;        // why nothing was stored; empty when that has been shown already
    int MessageStyle = MsgBox::Critical; // the message box that shows it (a busy database warns)
    QStringList Tickers;                 // the tickers stored, each once, in the order first met
};
// Told how far the reading has come, in bytes, now and then; false asks the import to stop.
using ImportProgress = std::function<bool(qsizetype done, qsizetype total)>;
// Runs inside the import's transaction once every record is in, with the tickers stored: what
// is stored together with the rows. False, having shown why, stores nothing.
using ImportCompletion = std::function<bool(const QStringList &tickers)>;
// The block a price file is read in.
constexpr qsizetype PriceFileBlock = 1 << 20;
PriceImportResult ImportPriceCsv(DBConnection &db, QByteArrayView data,
                                 const ImportProgress &progress = {});
// The same from a file, whose name begins every message: the person may import several files
// one after another. The file is read a block at a time (`blockSize` bytes); one that can't be
// read, is not a regular file, or changes while it is read (until the rows are committed) is
// reported as such, naming the line the reading had reached, and nothing is stored.
PriceImportResult ImportPriceCsvFile(DBConnection &db, const QString &path,
                                     const ImportProgress &progress = {},
                                     qsizetype blockSize = PriceFileBlock,
                                     const ImportCompletion &completion = {});

} // namespace korvale
