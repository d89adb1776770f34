// The replay against a word-for-word rendering of its rules over one flat list, scanned from
// the first position for every transaction: on many generated portfolios (symbols
// interleaved, dates out of order, partial closes, splits and dividends) both give the same
// positions, field for field and in the same order.
#include "portfolio/model/PositionReplay.h"
#include "portfolio/tests/PortfolioFixture.h"

#include <cmath>
#include <random>

using namespace korvale;
using korvale::testing::FieldsOf;
using korvale::testing::MakeTransaction;
using korvale::testing::PositionFields;

namespace {

// The rules of the recalculation as stated, on a flat list.
class ReferenceReplay
{
public:
    ReferenceReplay(qint32 summaryType, qint64 firstKey)
        : m_summaryType(summaryType), m_nextKey(firstKey)
    {
    }

    std::vector<std::shared_ptr<Position>> Positions;

    void Replay(const Transaction &t)
    {
        const bool trade = t.TransType == TransType::Buy || t.TransType == TransType::Sell;
        if (trade && t.Units == 0)
            return;
        m_price = TradePrice(t, m_summaryType);
        float remaining = t.Units;
        float closedFees = 0;
        const std::size_t n = Positions.size();
        for (std::size_t i = 0; i < n; ++i) {
            Position &p = *Positions[i];
            if (p.Symbol == t.Symbol && p.Status == "Open") {
                if (t.TransType == TransType::StockSplit || !trade) {
                    const float open = openUnits(t.Symbol);
                    for (const auto &q : Positions)
                        if (q->Symbol == t.Symbol && q->Status == "Open") {
                            if (t.TransType == TransType::StockSplit)
                                q->Units =
                                    float(double(q->Units) + double(t.Units) * q->Units / open);
                            else
                                q->Income = float(double(q->Income) -
                                                  double(t.TransFees) * q->Units / open);
                        }
                    return;
                }
                const QString against = t.TransType == TransType::Buy ? "Short" : "Long";
                if (p.PositionType != against) {
                    const double ratio = double(remaining) / t.Units;
                    insertAt(
                        positionInsertIdx(t.Symbol, t.TransDate),
                        open(t, remaining,
                             float(t.TransFees *
                                   (t.TransType == TransType::Sell ? std::fabs(ratio) : ratio))));
                    return;
                }
                if (std::fabs(remaining - p.Units) < 0.001f) {
                    close(p, t, float(t.TransFees * (double(p.Units) / t.Units)));
                    return;
                }
                if (remaining < p.Units) {
                    const float whole = p.Units;
                    const float left = whole - remaining;
                    auto r = newPosition();
                    r->PositionType = p.PositionType;
                    r->Units = left;
                    r->Cost = float(double(p.Cost) * left / whole);
                    r->Fees = float(double(p.Fees) * left / whole);
                    r->Symbol = t.Symbol;
                    r->EnterDate = p.EnterDate;
                    r->EnterPrice = p.EnterPrice;
                    const float cost = r->Cost;
                    insertAt(positionInsertIdx(t.Symbol, p.EnterDate), r);
                    p.Units = remaining;
                    p.Cost = float(double(p.Cost) - cost);
                    p.Fees = float(double(p.Fees) * remaining / whole + (t.TransFees - closedFees));
                    close(p, t, 0);
                    return;
                }
                const float fees = float(t.TransFees * std::fabs(double(p.Units) / t.Units));
                closedFees += fees;
                remaining -= p.Units;
                close(p, t, fees);
            }
            if (i == n - 1 && remaining > 0 && p.Symbol != t.Symbol && trade) {
                insertAt(positionInsertIdx(t.Symbol, t.TransDate),
                         open(t, remaining, float(t.TransFees * (double(remaining) / t.Units))));
                remaining = 0;
            }
        }
        if (remaining > 0 && trade)
            Positions.push_back(
                open(t, remaining, float(t.TransFees * (double(remaining) / t.Units))));
    }

private:
    std::size_t positionInsertIdx(const QString &symbol, const QDate &date) const
    {
        for (std::size_t i = 0; i < Positions.size(); ++i)
            if (Positions[i]->Symbol == symbol && Positions[i]->EnterDate > date)
                return i;
        return Positions.size();
    }
    void insertAt(std::size_t index, std::shared_ptr<Position> p)
    {
        Positions.insert(Positions.begin() + std::ptrdiff_t(index), std::move(p));
    }
    float openUnits(const QString &symbol) const
    {
        float sum = 0;
        for (const auto &p : Positions)
            if (p->Symbol == symbol && p->Status == "Open")
                sum += p->Units;
        return sum;
    }
    std::shared_ptr<Position> newPosition()
    {
        auto p = std::make_shared<Position>();
        p->Key = "Position" + QString::number(m_nextKey++);
        return p;
    }
    std::shared_ptr<Position> open(const Transaction &t, float units, float fees)
    {
        auto p = newPosition();
        p->Symbol = t.Symbol;
        p->Units = units;
        p->EnterDate = t.TransDate;
        p->EnterPrice = m_price;
        p->Cost = float(double(units) * m_price);
        p->Fees = fees;
        p->PositionType = t.TransType == TransType::Buy ? "Long" : "Short";
        return p;
    }
    void close(Position &p, const Transaction &t, float fees)
    {
        p.ExitDate = t.TransDate;
        p.ExitPrice = m_price;
        p.Fees = float(double(p.Fees) + fees);
        p.Status = "Closed";
        const double value = double(p.Units) * m_price;
        p.Profit = p.PositionType == "Long" ? float(value - p.Cost - p.Fees + p.Income)
                                            : float(p.Cost - value - p.Fees + p.Income);
    }

    qint32 m_summaryType;
    qint64 m_nextKey;
    float m_price = 0;
};

// A portfolio of `count` transactions over a few symbols, mostly in date order within each
// symbol and grouped by symbol, but with strays: late dates, equal dates and symbols
// interleaved.
std::vector<std::shared_ptr<Transaction>> generated(unsigned seed, int count)
{
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const QStringList symbols = {"A", "B", "C", "D"};
    const float units[] = {10, 30, 50, 100, 100.0005f, 150, 7.5f};
    std::vector<std::shared_ptr<Transaction>> list;
    QDate date(2020, 1, 1);
    for (int i = 0; i < count; ++i) {
        date = date.addDays(pick(10) == 0 ? -pick(20) : pick(3));
        const int kind = pick(20);
        const qint32 type = kind < 9    ? TransType::Buy
                            : kind < 17 ? TransType::Sell
                            : kind < 18 ? TransType::Dividend
                            : kind < 19 ? TransType::Expense
                                        : TransType::StockSplit;
        const float u = type == TransType::Dividend || type == TransType::Expense
                            ? (pick(4) == 0 ? 5.0f : 0.0f)
                            : units[pick(7)];
        auto t = MakeTransaction(symbols[pick(symbols.size())], date, type, u,
                                 float(10 + pick(40)) / 2, float(pick(20)));
        if (type == TransType::Dividend)
            t->TransFees = -t->TransFees;
        if (pick(3) == 0) {
            t->PeriodPrice.AdjustedClose = float(5 + pick(10));
            t->PeriodPrice.ActualClose = float(pick(10));
        }
        list.push_back(t);
    }
    return list;
}

std::vector<PositionFields> fieldsOf(const std::vector<std::shared_ptr<Position>> &positions)
{
    std::vector<PositionFields> fields;
    for (const auto &p : positions)
        fields.push_back(FieldsOf(*p));
    return fields;
}

} // namespace

TEST(ReplayReference, EveryGeneratedPortfolioGivesThePositionsOfTheStatedRules)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        const auto transactions = generated(seed, 5 + int(seed % 60));
        for (const bool grouped : {true, false}) {
            Portfolio portfolio;
            portfolio.SummaryType = qint32(seed % 2);
            ReferenceReplay reference(portfolio.SummaryType, 1);
            for (const auto &t : transactions) {
                // Grouped: as read and inserted, each symbol's in date order; else as appended.
                if (grouped)
                    portfolio.InsertTransaction(t);
                else
                    portfolio.AppendTransaction(t);
            }
            for (const auto &t : portfolio.Transactions)
                reference.Replay(*t);
            portfolio.RecalcPositions();
            ASSERT_EQ(FieldsOf(portfolio), fieldsOf(reference.Positions))
                << "seed " << seed << (grouped ? " grouped" : " appended");

            // A rebuild of one symbol against the rules over the positions kept.
            for (const auto &t : portfolio.Transactions)
                if (t->Symbol == "B")
                    t->Units += 1;
            std::vector<std::shared_ptr<Position>> kept;
            qint64 largest = 0;
            for (const auto &p : portfolio.Positions)
                if (p->Symbol != "B") {
                    kept.push_back(std::make_shared<Position>(*p));
                    largest = std::max(largest, *KeyNumber(p->Key, "Position"));
                }
            ReferenceReplay one(portfolio.SummaryType, largest + 1);
            one.Positions = kept;
            for (const auto &t : portfolio.Transactions)
                if (t->Symbol == "B")
                    one.Replay(*t);
            portfolio.RecalcPositions("B");
            ASSERT_EQ(FieldsOf(portfolio), fieldsOf(one.Positions))
                << "seed " << seed << (grouped ? " grouped" : " appended") << ", symbol B";
        }
    }
}
