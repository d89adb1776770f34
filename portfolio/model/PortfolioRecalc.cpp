// Rebuilding a portfolio's positions from its transactions, and the members that keep both
// collections in the order the rebuild relies on.
#include "portfolio/model/Portfolio.h"

#include "platform/DialogService.h"
#include "portfolio/model/PositionReplay.h"

namespace korvale {

QString Portfolio::RecalcPositions(const QString &symbol)
{
    m_positionsHeld = true;
    if (Transactions.IsEmpty()) {
        Positions.Clear();
        return {};
    }
    qint64 firstKey = 1;
    if (!symbol.isEmpty()) {
        Positions.RemoveIf([&](const Position &position) { return position.Symbol == symbol; });
        firstKey = KeyNumber(Positions.NextKey(), QStringLiteral("Position")).value_or(1);
    }
    PositionReplay replay(SummaryType, firstKey);
    if (!symbol.isEmpty())
        for (const auto &position : Positions)
            replay.Keep(position);
    // The transactions counted when the replay starts, each held while it is replayed.
    const int count = Transactions.Count();
    for (int i = 1; i <= count && i <= Transactions.Count(); ++i) {
        const std::shared_ptr<Transaction> transaction = Transactions.Item(i);
        if (!symbol.isEmpty() && transaction->Symbol != symbol)
            continue;
        if (replay.Replay(*transaction) == PositionReplay::Outcome::Replayed)
            emit TransactionProcessed(*transaction);
    }
    Positions.Assign(replay.TakePositions());
    PriceOpenedPositions();
    return replay.Message();
}

bool Portfolio::InsertTransaction(const std::shared_ptr<Transaction> &transaction)
{
    try {
        if (transaction->Key.isEmpty())
            transaction->Key = Transactions.NextKey();
        const int before = InsertionIndex(transaction->Symbol, transaction->TransDate);
        Transactions.Add(transaction, before > 0 ? std::optional<int>(before) : std::nullopt);
    } catch (const Error &error) {
        MsgBoxShow(error.Description);
        return false;
    }
    m_dirty = true;
    return true;
}

int Portfolio::InsertionIndex(const QString &symbol, const QDate &date) const
{
    bool seen = false;
    int position = 0;
    for (const auto &transaction : Transactions) {
        ++position;
        const bool same = transaction->Symbol == symbol;
        seen = seen || same;
        if (seen && (!same || transaction->TransDate > date))
            return position;
    }
    return 0;
}

int Portfolio::PositionInsertIdx(const QString &symbol, const QDate &date) const
{
    int position = 0;
    for (const auto &held : Positions) {
        if (held->Symbol == symbol && held->EnterDate > date)
            return position;
        ++position;
    }
    return position;
}

float Portfolio::openunits(const QString &symbol) const
{
    float units = 0;
    for (const auto &position : Positions)
        if (position->Symbol == symbol && position->IsOpen())
            units += position->Units;
    return units;
}

void Portfolio::AppendTransaction(const std::shared_ptr<Transaction> &transaction)
{
    transaction->PortfolioId = RecId;
    Transactions.Append(transaction);
}

void Portfolio::AppendPosition(const std::shared_ptr<Position> &position)
{
    Positions.Append(position);
}

} // namespace korvale
