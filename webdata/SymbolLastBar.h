#pragma once

#include "core/DBConnection.h"
#include "market/Symbol.h"

#include <QDate>
#include <memory>

namespace korvale {

// A symbol's cached last bar, to copy or to put back.
struct SymbolLastBar
{
    QDate PeriodDate;
    QDate PriceUpdate;
    float Volume = 0;
    float Open = 0;
    float High = 0;
    float Low = 0;
    float Close = 0;
    float AdjustedClose = 0;

    static SymbolLastBar Of(const Symbol &symbol)
    {
        return {symbol.LastPeriodDate(), symbol.LastPriceUpdate,  symbol.LastVolume,
                symbol.LastOpen,         symbol.LastHigh,         symbol.LastLow,
                symbol.LastClose,        symbol.LastAdjustedClose};
    }
    // Everything but the day of the last refresh, which only the stored symbol keeps.
    void ShowOn(Symbol &symbol) const
    {
        symbol.SetLastPeriodDate(PeriodDate);
        symbol.LastVolume = Volume;
        symbol.LastOpen = Open;
        symbol.LastHigh = High;
        symbol.LastLow = Low;
        symbol.LastClose = Close;
        symbol.LastAdjustedClose = AdjustedClose;
    }
    void PutBack(Symbol &symbol, bool dirty) const
    {
        ShowOn(symbol);
        symbol.LastPriceUpdate = PriceUpdate;
        symbol.Dirty = dirty;
    }
};

// Inside a transaction that changes a symbol's last bar: should it roll back, the bar and the
// symbol's Dirty come back as they are now.
inline void KeepLastBarOnRollback(DBConnection &db, const std::shared_ptr<Symbol> &symbol)
{
    db.UndoOnRollback([symbol, before = SymbolLastBar::Of(*symbol), dirty = symbol->Dirty] {
        before.PutBack(*symbol, dirty);
    });
}

} // namespace korvale
