#include "webdata/HistoryCommit.h"

#include "annotations/FollowList.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/StoredDate.h"
#include "market/PriceMaintenance.h"
#include "market/PriceQueries.h"
#include "market/RowInserter.h"
#include "market/Symbol.h"
#include "platform/VB.h"
#include "portfolio/OpenPositionPrices.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace korvale {

namespace {

bool stage(DBConnection &db, const std::vector<StagedPrice> &rows, QString &error)
{
    if (!ClearPriceImport(db)) {
        error = db.LastError();
        return false;
    }
    RowInserter staging(db,
                        QStringLiteral("INSERT INTO \"PriceImport\" (\"Date\", \"Open\", \"High\", "
                                       "\"Low\", \"Close\", \"Volume\", \"AdjClose\") VALUES (?, "
                                       "?, ?, ?, ?, ?, ?)"),
                        7);
    // Oldest first, so that the days reach table Price in the order of its key.
    for (auto at = rows.crbegin(); at != rows.crend(); ++at) {
        const StagedPrice &row = *at;
        char date[10];
        WriteStoredDate(row.Date, date);
        staging.SetText(1, QByteArrayView(date, 10));
        const double values[] = {row.Open, row.High, row.Low, row.Close, row.Volume, row.AdjClose};
        for (int i = 0; i < 6; ++i)
            staging.SetNumber(i + 2, values[i]);
        error = staging.Run();
        if (!error.isEmpty())
            return false;
    }
    return true;
}

// The days after `last`; empty, with `error` naming the lines, when one of them comes twice.
std::vector<const StagedPrice *> newDays(const std::vector<StagedPrice> &rows, const QDate &last,
                                         QString &error)
{
    std::vector<const StagedPrice *> days;
    std::unordered_map<qint64, int> lines;
    for (const StagedPrice &row : rows) {
        if (last.isValid() && row.Date <= last)
            continue;
        const auto [at, added] = lines.emplace(row.Date.toJulianDay(), row.Line);
        if (!added) {
            error = QStringLiteral("line %1: %2 is on line %3 already")
                        .arg(row.Line)
                        .arg(vb::CStr(row.Date))
                        .arg(at->second);
            return {};
        }
        days.push_back(&row);
    }
    return days;
}

// The adjusted-close check against the last stored day: its text, and whether the rescale it
// asked for failed.
QString checkAdjustedClose(const QString &code, const StoredPriceDay &last,
                           const std::vector<StagedPrice> &rows, bool autoAdjust, bool &failed)
{
    failed = false;
    if (!last.Date.isValid() || last.AdjustedClose == 0)
        return {};
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&last](const StagedPrice &r) { return r.Date == last.Date; });
    if (row == rows.end())
        return {};
    const float fresh = float(row->AdjClose);
    if (fresh == last.AdjustedClose)
        return {};
    if (!autoAdjust)
        return QStringLiteral(
            "The adjusted close appears to have changed but has not been updated. ");
    const float factor = fresh / last.AdjustedClose;
    if (ApplySplitAdjustment(code, factor, last.Date))
        return QStringLiteral("Adjusted closes have been updated by a factor of ") +
               vb::CStr(factor) + QLatin1Char('.');
    failed = true;
    return QStringLiteral("An error was encountered trying to update the adjusted close prices.");
}

} // namespace

bool ClearPriceImport(DBConnection &db)
{
    return db.ExecuteSQL(QStringLiteral("DELETE FROM \"PriceImport\"")) == 0;
}

HistoryCommitResult CommitPriceHistory(const std::shared_ptr<Symbol> &symbol,
                                       const std::vector<StagedPrice> &rows, bool autoAdjust)
{
    HistoryCommitResult result;
    Globals &g = G();
    DBConnection &db = *g.MainConnection;
    const QString code = symbol->Ticker();
    DBConnection::Transaction transaction(db);
    const auto fail = [&](const QString &why) {
        result.Error = why.isEmpty() ? db.LastError() : why;
        return result;
    };
    if (!transaction.Active()) {
        result.Busy = db.Busy();
        return fail(
            db.NotDoneMessage(QStringLiteral("The prices of %1 were not stored").arg(code)));
    }
    QString error;
    if (!stage(db, rows, error))
        return fail(error);
    const std::optional<StoredPriceDay> last = NewestStoredPrice(db, code);
    if (!last)
        return fail({});
    bool rescaleFailed = false;
    result.AdjustResult = checkAdjustedClose(code, *last, rows, autoAdjust, rescaleFailed);
    if (rescaleFailed)
        return fail(result.AdjustResult);
    const std::vector<const StagedPrice *> days = newDays(rows, last->Date, error);
    if (!error.isEmpty())
        return fail(error);
    if (!days.empty() &&
        !InsertPricesFrom(db,
                          QStringLiteral("SELECT ?, \"Date\", \"Open\", \"High\", \"Low\", "
                                         "\"Close\", \"Volume\", \"AdjClose\" FROM "
                                         "\"PriceImport\" WHERE \"Date\" > ?"),
                          {code, StoredDate(last->Date)}))
        return fail({});
    result.Appended = qint64(days.size());

    // A symbol without any stored day keeps its empty bar, and has no quote or position to
    // bring up to date.
    const bool stored = last->Date.isValid() || !days.empty();
    if (stored) {
        // A rollback gives the symbol its former bar back (UpdateLastPrice).
        if (!symbol->UpdateLastPrice() || !symbol->Save())
            return fail({});
    }
    const FollowList::ItemPtr followed =
        stored && g.FollowList ? g.FollowList->Item(code) : nullptr;
    if (followed) {
        if (!DeleteIntradayPrice(db, code, symbol->LastPeriodDate()) ||
            !PriceOpenPositionsOfSymbol(db, code, symbol->LastClose))
            return fail({});
    }
    if (!transaction.Commit())
        return fail({});
    if (followed && followed->SymbolObject && followed->SymbolObject != symbol)
        followed->SymbolObject->ShowLastBarOf(*symbol);
    result.Ok = true;
    return result;
}

} // namespace korvale
