#pragma once

#include "market/FollowedSymbols.h"
#include "market/Symbol.h"
#include "platform/TestDialogs.h"
#include "portfolio/model/Portfolio.h"
#include "testing/QueryRows.h"
#include "testing/WriteLockHolder.h"

#include <QHash>
#include <functional>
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

// What the program holds of a portfolio, a line each: its fields, then its records and the
// values of the user's own properties.
inline QStringList HeldRecords(const Portfolio &p)
{
    QStringList held = {QStringLiteral("%1 [%2] protected %3 summary %4/%5 tag %6 id %7 dirty %8 "
                                       "read %9/%10")
                            .arg(p.Name(), p.Description())
                            .arg(p.Protected)
                            .arg(p.SummaryType)
                            .arg(p.SummaryMethod)
                            .arg(p.Tag)
                            .arg(p.RecId)
                            .arg(p.Dirty())
                            .arg(p.TransactionsLoaded)
                            .arg(p.PositionsHeld())};
    for (const auto &t : p.Transactions)
        held << QStringLiteral("  %1 %2 %3 %4 units %5 id %6 dirty %7")
                    .arg(t->Key, t->Symbol, TransactionTypeName(t->TransType),
                         t->TransDate.toString(Qt::ISODate))
                    .arg(t->Units)
                    .arg(t->RecId)
                    .arg(t->Dirty());
    for (const auto &position : p.Positions)
        held << QStringLiteral("  %1 %2 %3 units %4 id %5")
                    .arg(position->Key, position->Symbol, position->Status)
                    .arg(position->Units)
                    .arg(position->RecId);
    if (p.UserProperties)
        for (const auto &custom : *p.UserProperties)
            held << "  " + custom.value->Name + "=" + custom.value->Value.toString();
    return held;
}

// Every row the portfolios are stored in.
inline QList<QStringList> StoredRecords(DBConnection &db)
{
    QList<QStringList> rows;
    for (const char *table : {"Portfolio", "Transaction", "Position"})
        rows += QueryRows(
            db,
            QStringLiteral("SELECT '%1', * FROM \"%1\" ORDER BY \"Id\"").arg(QLatin1String(table)));
    return rows + QueryRows(db, QStringLiteral("SELECT * FROM \"UserPropertyValue\" ORDER BY "
                                               "\"ObjectId\", \"PropertyId\""));
}

// A command run while another program holds the database's write lock longer than the
// program waits for it, then again once the other program has finished. The first run tells
// the person `told` (the texts of the message boxes, in order) and leaves what `held` gives
// (the program's objects, what its windows show) and what `stored` gives (the rows of the
// file) as they were; the second tells nothing of another program.
inline void RunBesideALongWrite(DBConnection &db, TestDialogs &dialogs, const QStringList &told,
                                const std::function<QStringList()> &held,
                                const std::function<QList<QStringList>()> &stored,
                                const std::function<void()> &command)
{
    const QStringList heldBefore = held();
    const QList<QStringList> storedBefore = stored();
    dialogs.Prompts.clear();
    {
        WriteLockHolder other(db.CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        command();
        EXPECT_EQ(dialogs.Messages(), told);
        EXPECT_EQ(held(), heldBefore);
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    EXPECT_EQ(stored(), storedBefore);
    dialogs.Prompts.clear();
    command();
    EXPECT_EQ(dialogs.Messages().filter(QStringLiteral("Another program")), QStringList());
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
