#pragma once

#include "market/FollowedSymbols.h"
#include "market/Symbol.h"
#include "portfolio/model/Portfolio.h"

#include <QHash>
#include <gtest/gtest.h>

namespace korvale::testing {

// A transaction as a person enters it: a trade with its total, a dividend, expense or split.
inline std::shared_ptr<Transaction> MakeTransaction(const QString &symbol, const QDate &date,
                                                    qint32 type, float units, float price = 0,
                                                    float fees = 0)
{
    auto t = std::make_shared<Transaction>();
    t->Symbol = symbol;
    t->TransDate = date;
    t->TransType = type;
    t->Units = units;
    t->TransPrice = price;
    t->TransFees = fees;
    if (type == TransType::Buy)
        t->TransTotal = -(units * price + fees);
    else if (type == TransType::Sell)
        t->TransTotal = units * price - fees;
    else
        t->TransTotal = -fees;
    return t;
}

// The records of a back-test of the symbol, appended to `run`: `trades` round trips of `units`
// units, every other day from `first` on, each a buy, a sell the next day and its closed
// position.
inline void AppendBacktestRecords(Portfolio &run, const QString &symbol, const QDate &first,
                                  int trades, float units)
{
    for (int i = 0; i < trades; ++i) {
        const QDate entered = first.addDays(2 * i);
        const float enterPrice = float(10 + i % 7);
        const float exitPrice = float(11 + i % 5);
        run.Transactions.Append(
            MakeTransaction(symbol, entered, TransType::Buy, units, enterPrice, 1));
        run.Transactions.Append(
            MakeTransaction(symbol, entered.addDays(1), TransType::Sell, units, exitPrice, 1));
        auto position = std::make_shared<Position>();
        position->Symbol = symbol;
        position->PositionType = QStringLiteral("Long");
        position->Status = QStringLiteral("Closed");
        position->EnterDate = entered;
        position->EnterPrice = enterPrice;
        position->ExitDate = entered.addDays(1);
        position->ExitPrice = exitPrice;
        position->Units = units;
        run.Positions.Append(position);
    }
}

// Every field of a position, for comparing positions whole.
struct PositionFields
{
    QString Key;
    QString Symbol;
    QString PositionType;
    QString Status;
    QDate EnterDate;
    float EnterPrice;
    QDate ExitDate;
    float ExitPrice;
    float Units;
    float Cost;
    float Fees;
    float Income;
    float Profit;

    bool operator==(const PositionFields &) const = default;
};

inline PositionFields FieldsOf(const Position &p)
{
    return {p.Key,       p.Symbol, p.PositionType, p.Status, p.EnterDate, p.EnterPrice, p.ExitDate,
            p.ExitPrice, p.Units,  p.Cost,         p.Fees,   p.Income,    p.Profit};
}

inline std::vector<PositionFields> FieldsOf(const Portfolio &portfolio)
{
    std::vector<PositionFields> fields;
    for (const auto &position : portfolio.Positions)
        fields.push_back(FieldsOf(*position));
    return fields;
}

inline void PrintTo(const PositionFields &p, std::ostream *os)
{
    *os << p.Key.toStdString() << ' ' << p.Symbol.toStdString() << ' '
        << p.PositionType.toStdString() << ' ' << p.Status.toStdString() << " in "
        << p.EnterDate.toString(Qt::ISODate).toStdString() << " @" << p.EnterPrice << " out "
        << p.ExitDate.toString(Qt::ISODate).toStdString() << " @" << p.ExitPrice << " units "
        << p.Units << " cost " << p.Cost << " fees " << p.Fees << " income " << p.Income
        << " profit " << p.Profit;
}

// The follow list's last closes, by ticker.
class LastCloses final : public FollowedSymbols
{
public:
    void Set(const QString &ticker, float close)
    {
        auto symbol = std::make_shared<Symbol>();
        symbol->LastClose = close;
        m_symbols.insert(ticker, symbol);
    }
    std::shared_ptr<Symbol> GetSymbol(const QString &ticker) const override
    {
        return m_symbols.value(ticker);
    }
    QStringList Tickers() const override { return m_symbols.keys(); }

private:
    QHash<QString, std::shared_ptr<Symbol>> m_symbols;
};

} // namespace korvale::testing
