#include "market/LastBarKeeper.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/StoredDate.h"
#include "market/FollowedSymbols.h"
#include "market/Symbol.h"
#include "market/Symbols.h"

#include <algorithm>

namespace korvale {

LastBarKeeper::LastBarKeeper(DBConnection &db, const QString &ticker,
                             std::initializer_list<QDate> dates)
    : m_ticker(ticker)
{
    const QDate newest = ReadStoredDate(db.Scalar(
        QStringLiteral("SELECT Max(\"Date\") FROM \"Price\" WHERE \"Symbol\" = ?"), {ticker}));
    m_reached = std::any_of(dates.begin(), dates.end(),
                            [&newest](const QDate &date) { return date >= newest; });
}

bool LastBarKeeper::Store()
{
    if (!m_reached)
        return true;
    const Globals &g = G();
    for (const auto &record : {g.FollowedSymbols ? g.FollowedSymbols->GetSymbol(m_ticker) : nullptr,
                               g.Symbols ? g.Symbols->GetSymbol(m_ticker) : nullptr})
        if (record && std::find(m_records.begin(), m_records.end(), record) == m_records.end())
            m_records.push_back(record);
    if (m_records.empty()) {
        const auto stored = Symbol::ReadByTicker(m_ticker);
        if (!stored)
            return false;
        if (!*stored)
            return true;
        m_records.push_back(*stored);
    }
    Symbol &symbol = *m_records.front();
    return symbol.UpdateLastPrice() && symbol.Save();
}

void LastBarKeeper::Show() const
{
    for (std::size_t i = 1; i < m_records.size(); ++i)
        m_records[i]->ShowLastBarOf(*m_records.front());
}

} // namespace korvale
