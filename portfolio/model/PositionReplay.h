#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

namespace korvale {

class Position;
class Transaction;

// The price a transaction is replayed at, in the basis of the portfolio's SummaryType: its
// own TransPrice (the price actually traded) for actual prices (1); for adjusted prices (any
// other value) TransPrice scaled by the day's AdjustedClose / ActualClose, or TransPrice
// itself when the day has no price or either close is 0.
float TradePrice(const Transaction &transaction, qint32 summaryType);

// The replay of a portfolio's transactions into positions, first in first out, long and
// short. Positions are kept in the portfolio's order (within a symbol by entry date; symbols
// may interleave), and every rule places a new position where the portfolio's own
// PositionInsertIdx would. Each transaction costs what its own symbol's open positions cost,
// whatever the size of the portfolio.
//
// What one Buy or Sell does, against the symbol's oldest open position first:
// - against the other side (a Buy against a short position, a Sell against a long one): a
//   position of the same units (within 0.001) closes; a larger one is split into a closed part
//   and an open remainder placed before the symbol's next later position; a smaller one closes
//   whole and the rest goes on to the next open position;
// - against the same side: a further position opens;
// - units left when no open position is left open a position of their own.
// A transaction's fees are shared by units over the positions it touches. A Dividend or
// Expense spreads its amount (TransFees, negative for a dividend) over the symbol's open
// positions as Income by units; a StockSplit spreads its units over them.
class PositionReplay
{
public:
    // `firstKey`: the number of the key of the first position made ("Position" followed by it).
    PositionReplay(qint32 summaryType, qint64 firstKey);
    ~PositionReplay();

    // A position that stays as it is (in a rebuild of one symbol, those of the others), after
    // the ones kept before.
    void Keep(std::shared_ptr<Position> position);

    enum class Outcome
    {
        Replayed,
        // A Dividend, Expense or StockSplit spread over open positions.
        SpreadOverOpen,
    };
    Outcome Replay(const Transaction &transaction);

    // Every position, kept and made, in the portfolio's order.
    std::vector<std::shared_ptr<Position>> TakePositions();
    // One line for each transaction that changed nothing although it looks as if it should
    // have; empty when there was none.
    QString Message() const { return m_notes.join(QLatin1Char('\n')); }

private:
    struct Node
    {
        std::shared_ptr<Position> position;
        int previous = -1;
        int next = -1;
    };
    // One symbol's positions in the portfolio's order.
    struct Book
    {
        std::vector<int> nodes;
        // Every position before this one is closed.
        std::size_t firstOpen = 0;
        // The entry dates never fall from one position to the next.
        bool inDateOrder = true;
    };
    struct Hash
    {
        std::size_t operator()(const QString &text) const;
    };

    Book &bookOf(const QString &symbol);
    Position &at(int node) const { return *m_nodes[std::size_t(node)].position; }
    std::shared_ptr<Position> open(const Transaction &t, float units, float fees);
    void close(Position &position, const Transaction &t, float fees);
    void splitClose(Book &book, Position &position, const Transaction &t, float units, float fees);
    void spreadIncome(Book &book, const Transaction &t);
    void spreadSplit(Book &book, const Transaction &t);
    float openUnits(const Book &book) const;
    std::shared_ptr<Position> newPosition();
    // Places a new position of the book where PositionInsertIdx(symbol, date) would: before
    // the symbol's first position that entered later, else at the end.
    void insertBeforeLater(Book &book, std::shared_ptr<Position> position, const QDate &date);
    void append(Book &book, std::shared_ptr<Position> position);
    int link(std::shared_ptr<Position> position, int before);
    void placed(Book &book, std::size_t index);

    qint32 m_summaryType;
    qint64 m_nextKey;
    float m_price = 0;
    std::vector<Node> m_nodes;
    int m_head = -1;
    int m_tail = -1;
    std::unordered_map<QString, Book, Hash> m_books;
    const QString *m_lastSymbol = nullptr;
    Book *m_lastBook = nullptr;
    QStringList m_notes;
};

} // namespace korvale
