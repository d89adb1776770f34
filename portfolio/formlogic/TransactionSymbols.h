#pragma once

#include <QStringList>
#include <optional>

namespace korvale {

class DBConnection;

// The symbols that the portfolio's stored transactions name, once each, in symbol order;
// nullopt when the query failed (its message has been shown).
std::optional<QStringList> TransactionSymbols(DBConnection &db, qint32 portfolioId);

// Those of them that table Symbol does not hold.
std::optional<QStringList> OrphanSymbols(DBConnection &db, qint32 portfolioId);

} // namespace korvale
