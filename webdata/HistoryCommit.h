#pragma once

#include "webdata/PriceHistoryCsv.h"

#include <QString>
#include <memory>
#include <vector>

namespace korvale {

class DBConnection;
class Symbol;

// What committing one symbol's downloaded days did.
struct HistoryCommitResult
{
    bool Ok = false;
    QString Error; // why nothing was stored (Ok false)
    // Another program kept the database past the wait: Error is the whole message ("... The
    // prices of IBM were not stored; try again when it has finished.").
    bool Busy = false;
    QString AdjustResult; // the adjusted-close check's text; empty when nothing had changed
    qint64 Appended = 0;  // days added to table Price
};

// Empties table PriceImport, where the days of a reply are staged; false when it failed.
bool ClearPriceImport(DBConnection &db);

// Commits the days of one symbol's reply (its unsettled first row already dropped) on the main
// connection, in one transaction, so that a failure leaves everything as it was:
// 1. the days are staged in table PriceImport;
// 2. the adjusted-close check: when the reply's adjusted close for the symbol's last stored day
//    differs from the stored one (not 0), with `autoAdjust` the stored adjusted closes up to
//    that day and the symbol's positions are rescaled by new / old (ApplySplitAdjustment);
// 3. the staged days after the last stored day are appended to table Price (a day twice among
//    them refuses the reply);
// 4. the symbol's cached last bar is read from the newest stored day and saved;
// 5. for a followed symbol, the intraday quote of that day is deleted and the open positions
//    are valued at its close; after the commit the follow item's symbol shows the new bar.
HistoryCommitResult CommitPriceHistory(const std::shared_ptr<Symbol> &symbol,
                                       const std::vector<StagedPrice> &rows, bool autoAdjust);

} // namespace korvale
