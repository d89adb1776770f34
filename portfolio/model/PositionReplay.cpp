#include "portfolio/model/PositionReplay.h"

#include "platform/VB.h"
#include "portfolio/model/Position.h"
#include "portfolio/model/Transaction.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace korvale {

namespace {

// Positions whose units differ by less than this are taken as equal.
constexpr float UnitTolerance = 0.001f;

// `fees` shared by `units` of `of`.
float share(float fees, float units, float of, bool absolute = false)
{
    const double ratio = double(units) / of;
    return float(fees * (absolute ? std::fabs(ratio) : ratio));
}

bool isTrade(qint32 type)
{
    return type == TransType::Buy || type == TransType::Sell;
}

} // namespace

float TradePrice(const Transaction &t, qint32 summaryType)
{
    const Price &day = t.PeriodPrice;
    if (summaryType == 1 || day.AdjustedClose == 0 || day.ActualClose == 0)
        return t.TransPrice;
    return float(double(t.TransPrice) * day.AdjustedClose / day.ActualClose);
}

std::size_t PositionReplay::Hash::operator()(const QString &text) const
{
    return qHash(text);
}

PositionReplay::PositionReplay(qint32 summaryType, qint64 firstKey)
    : m_summaryType(summaryType), m_nextKey(firstKey)
{
}

PositionReplay::~PositionReplay() = default;

void PositionReplay::Keep(std::shared_ptr<Position> position)
{
    Book &book = bookOf(position->Symbol);
    append(book, std::move(position));
}

PositionReplay::Book &PositionReplay::bookOf(const QString &symbol)
{
    if (m_lastSymbol && *m_lastSymbol == symbol)
        return *m_lastBook;
    const auto entry = m_books.try_emplace(symbol).first;
    m_lastSymbol = &entry->first;
    m_lastBook = &entry->second;
    return entry->second;
}

PositionReplay::Outcome PositionReplay::Replay(const Transaction &t)
{
    const bool trade = isTrade(t.TransType);
    if (trade && t.Units == 0) {
        m_notes << QStringLiteral("The %1 of %2 on %3 has no units; it changed no position.")
                       .arg(TransactionTypeName(t.TransType), t.Symbol, vb::CStr(t.TransDate));
        return Outcome::Replayed;
    }
    m_price = TradePrice(t, m_summaryType);
    Book &book = bookOf(t.Symbol);
    while (book.firstOpen < book.nodes.size() && !at(book.nodes[book.firstOpen]).IsOpen())
        ++book.firstOpen;

    float remaining = t.Units;
    float closedFees = 0; // the fee shares of the positions closed whole so far
    for (std::size_t i = book.firstOpen; i < book.nodes.size(); ++i) {
        Position &position = at(book.nodes[i]);
        if (!position.IsOpen())
            continue;
        if (t.TransType == TransType::StockSplit) {
            spreadSplit(book, t);
            return Outcome::SpreadOverOpen;
        }
        if (!trade) {
            spreadIncome(book, t);
            return Outcome::SpreadOverOpen;
        }
        const QString &against =
            t.TransType == TransType::Buy ? PositionText::Short : PositionText::Long;
        if (position.PositionType != against) {
            const bool sell = t.TransType == TransType::Sell;
            insertBeforeLater(book,
                              open(t, remaining, share(t.TransFees, remaining, t.Units, sell)),
                              t.TransDate);
            return Outcome::Replayed;
        }
        if (std::fabs(remaining - position.Units) < UnitTolerance) {
            close(position, t, share(t.TransFees, position.Units, t.Units));
            return Outcome::Replayed;
        }
        if (remaining < position.Units) {
            splitClose(book, position, t, remaining, t.TransFees - closedFees);
            return Outcome::Replayed;
        }
        const float fees = share(t.TransFees, position.Units, t.Units, true);
        closedFees += fees;
        remaining -= position.Units;
        close(position, t, fees);
    }
    if (remaining <= 0)
        return Outcome::Replayed;
    if (!trade) {
        m_notes << QStringLiteral("The %1 of %2 on %3 has units but no open position to apply "
                                  "them to; it changed no position.")
                       .arg(TransactionTypeName(t.TransType), t.Symbol, vb::CStr(t.TransDate));
        return Outcome::Replayed;
    }
    auto opened = open(t, remaining, share(t.TransFees, remaining, t.Units));
    // Behind another symbol's position the new one goes where the symbol's later positions
    // would have it; behind one of its own, at the end.
    if (m_tail >= 0 && at(m_tail).Symbol != t.Symbol)
        insertBeforeLater(book, std::move(opened), t.TransDate);
    else
        append(book, std::move(opened));
    return Outcome::Replayed;
}

std::shared_ptr<Position> PositionReplay::newPosition()
{
    auto position = std::make_shared<Position>();
    position->Key = QStringLiteral("Position") + QString::number(m_nextKey++);
    return position;
}

std::shared_ptr<Position> PositionReplay::open(const Transaction &t, float units, float fees)
{
    auto position = newPosition();
    position->Symbol = t.Symbol;
    position->Units = units;
    position->EnterDate = t.TransDate;
    position->EnterPrice = m_price;
    position->Cost = float(double(units) * m_price);
    position->Fees = fees;
    position->Status = PositionText::Open;
    position->PositionType =
        t.TransType == TransType::Buy ? PositionText::Long : PositionText::Short;
    return position;
}

void PositionReplay::close(Position &position, const Transaction &t, float fees)
{
    position.ExitDate = t.TransDate;
    position.ExitPrice = m_price;
    position.Fees = float(double(position.Fees) + fees);
    position.Status = PositionText::Closed;
    position.Profit = position.ProfitAt(m_price);
}

void PositionReplay::splitClose(Book &book, Position &position, const Transaction &t, float units,
                                float fees)
{
    const float whole = position.Units;
    const float left = whole - units;
    auto remainder = newPosition();
    remainder->Status = PositionText::Open;
    remainder->PositionType = position.PositionType;
    remainder->Units = left;
    remainder->Cost = float(double(position.Cost) * left / whole);
    remainder->Fees = float(double(position.Fees) * left / whole);
    remainder->Symbol = t.Symbol;
    remainder->EnterDate = position.EnterDate;
    remainder->EnterPrice = position.EnterPrice;
    const float remainderCost = remainder->Cost;
    insertBeforeLater(book, std::move(remainder), position.EnterDate);

    position.Units = units;
    position.Cost = float(double(position.Cost) - remainderCost);
    position.Fees = float(double(position.Fees) * units / whole + fees);
    close(position, t, 0);
}

float PositionReplay::openUnits(const Book &book) const
{
    float sum = 0;
    for (std::size_t i = book.firstOpen; i < book.nodes.size(); ++i) {
        const Position &position = at(book.nodes[i]);
        if (position.IsOpen())
            sum += position.Units;
    }
    return sum;
}

void PositionReplay::spreadIncome(Book &book, const Transaction &t)
{
    const float open = openUnits(book);
    for (std::size_t i = book.firstOpen; i < book.nodes.size(); ++i) {
        Position &position = at(book.nodes[i]);
        if (position.IsOpen())
            position.Income =
                float(double(position.Income) - double(t.TransFees) * position.Units / open);
    }
}

void PositionReplay::spreadSplit(Book &book, const Transaction &t)
{
    const float open = openUnits(book);
    for (std::size_t i = book.firstOpen; i < book.nodes.size(); ++i) {
        Position &position = at(book.nodes[i]);
        if (position.IsOpen())
            position.Units =
                float(double(position.Units) + double(t.Units) * position.Units / open);
    }
}

void PositionReplay::insertBeforeLater(Book &book, std::shared_ptr<Position> position,
                                       const QDate &date)
{
    const auto entered = [this](int node) { return at(node).EnterDate; };
    std::vector<int> &nodes = book.nodes;
    std::vector<int>::iterator later;
    if (book.inDateOrder)
        later = std::upper_bound(nodes.begin(), nodes.end(), date,
                                 [&](const QDate &d, int node) { return d < entered(node); });
    else
        later = std::find_if(nodes.begin(), nodes.end(),
                             [&](int node) { return entered(node) > date; });
    if (later == nodes.end()) {
        append(book, std::move(position));
        return;
    }
    const std::size_t index = std::size_t(later - nodes.begin());
    nodes.insert(later, link(std::move(position), *later));
    placed(book, index);
}

void PositionReplay::append(Book &book, std::shared_ptr<Position> position)
{
    book.nodes.push_back(link(std::move(position), -1));
    placed(book, book.nodes.size() - 1);
}

// Links a new node before `before`, or at the end for -1; its number.
int PositionReplay::link(std::shared_ptr<Position> position, int before)
{
    const int node = int(m_nodes.size());
    Node entry{std::move(position)};
    if (before < 0) {
        entry.previous = m_tail;
        if (m_tail >= 0)
            m_nodes[std::size_t(m_tail)].next = node;
        else
            m_head = node;
        m_tail = node;
    } else {
        Node &after = m_nodes[std::size_t(before)];
        entry.previous = after.previous;
        entry.next = before;
        if (after.previous >= 0)
            m_nodes[std::size_t(after.previous)].next = node;
        else
            m_head = node;
        after.previous = node;
    }
    m_nodes.push_back(std::move(entry));
    return node;
}

// The book's order marks after a position was placed at `index`.
void PositionReplay::placed(Book &book, std::size_t index)
{
    const QDate date = at(book.nodes[index]).EnterDate;
    if (index > 0 && at(book.nodes[index - 1]).EnterDate > date)
        book.inDateOrder = false;
    if (index + 1 < book.nodes.size() && date > at(book.nodes[index + 1]).EnterDate)
        book.inDateOrder = false;
    if (at(book.nodes[index]).IsOpen())
        book.firstOpen = std::min(book.firstOpen, index);
}

std::vector<std::shared_ptr<Position>> PositionReplay::TakePositions()
{
    std::vector<std::shared_ptr<Position>> positions;
    positions.reserve(m_nodes.size());
    for (int node = m_head; node >= 0; node = m_nodes[std::size_t(node)].next)
        positions.push_back(std::move(m_nodes[std::size_t(node)].position));
    return positions;
}

} // namespace korvale
