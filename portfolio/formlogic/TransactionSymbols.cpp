/*
 * Finds which symbols a portfolio's stored transactions use and which of these have no stored
 * symbol record. OrphanSymbols starts from the list TransactionSymbols reads and looks up each
 * name in turn, passing a failure on as nullopt.
 */
#include "portfolio/formlogic/TransactionSymbols.h"

#include "core/DBConnection.h"
#include "core/StoredRow.h"
#include "market/PriceQueries.h"

#include <QSqlQuery>
#include <QVariant>

namespace korvale {

std::optional<QStringList> TransactionSymbols(DBConnection &db, qint32 portfolioId)
{
    auto query = db.GetRecordset(QStringLiteral("SELECT DISTINCT \"Symbol\" FROM \"Transaction\" "
                                                "WHERE \"PortfolioId\" = ? ORDER BY \"Symbol\""),
                                 {portfolioId});
    if (!query)
        return std::nullopt;
    QStringList named;
    const StoredRow row(*query);
    while (query->next())
        named << row[QStringLiteral("Symbol")].toString();
    return named;
}

std::optional<QStringList> OrphanSymbols(DBConnection &db, qint32 portfolioId)
{
    const std::optional<QStringList> named = TransactionSymbols(db, portfolioId);
    if (!named)
        return std::nullopt;
    QStringList orphans;
    for (const QString &symbol : *named) {
        const std::optional<bool> stored = StoredSymbolExists(db, symbol);
        // A failed lookup ends the search, because counting it as a missing symbol could get that
        // symbol's transactions offered for removal.
        if (!stored)
            return std::nullopt;
        if (!*stored)
            orphans << symbol;
    }
    return orphans;
}

} // namespace korvale
