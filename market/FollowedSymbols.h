#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace korvale {

class Symbol;

// The symbols the current user follows, as the market data needs them: their tickers, and the
// Symbol record that the follow list holds for a ticker, so that a price the market data reads
// (today's quote) reaches the record the rest of the program shows. The follow list (annotations/)
// implements it; the composition hands it to Globals::FollowedSymbols.
class FollowedSymbols
{
public:
    virtual ~FollowedSymbols() = default;
    // The Symbol record of the followed ticker (compared exactly, letter case included); null
    // when the ticker is not followed or its item has no record.
    virtual std::shared_ptr<Symbol> GetSymbol(const QString &ticker) const = 0;
    // The followed tickers, as the follow list holds them.
    virtual QStringList Tickers() const = 0;
};

} // namespace korvale
