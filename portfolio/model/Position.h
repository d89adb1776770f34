#pragma once

#include <QDate>
#include <QString>

namespace korvale {

// The texts of a position's type and status, compared exactly.
namespace PositionText {
inline const QString Long = QStringLiteral("Long");
inline const QString Short = QStringLiteral("Short");
inline const QString Open = QStringLiteral("Open");
inline const QString Closed = QStringLiteral("Closed");
} // namespace PositionText

// One holding derived from a portfolio's transactions: units of one symbol entered on one
// date at one price, held long or short, open or closed; a row of table "Position", which
// the portfolio rewrites wholesale. Positions are rebuilt by the recalculation and valued at
// the last close while open; only the back-test keeps MaxDrawDown.
class Position
{
public:
    // "Position" followed by a number: the key in its portfolio's Positions. Never stored.
    QString Key;
    // The Id of the row the position was read from or last written to; 0 for one made in
    // memory and not stored yet.
    qint32 RecId = 0;
    QString Symbol;
    // The owning portfolio as read or written; 0 for one made in memory.
    qint32 PortfolioId = 0;
    QDate EnterDate;
    // Per unit, in the price basis of the portfolio's SummaryType.
    float EnterPrice = 0;
    QString PositionType = PositionText::Long;
    // Null (the zero date) while open.
    QDate ExitDate;
    // Per unit; while open, the symbol's last close.
    float ExitPrice = 0;
    // Always positive.
    float Units = 0;
    // Long: Units * ExitPrice - Cost - Fees + Income; short: Cost - Units * ExitPrice - Fees
    // + Income. Realised when closed, at the last close when open.
    float Profit = 0;
    QString Status = PositionText::Open;
    // EnterPrice * Units at entry, shared out on partial closes.
    float Cost = 0;
    // The share of the entry and exit commissions.
    float Fees = 0;
    // The share of the symbol's dividends less expenses while open.
    float Income = 0;
    float MaxDrawDown = 0;

    QString Name() const { return Key; }
    static QString Class() { return QStringLiteral("KRLA.Position.1"); }
    bool IsOpen() const { return Status == PositionText::Open; }
    bool IsLong() const { return PositionType == PositionText::Long; }

    // What closing the position at `price` gives: the profit formula of its type.
    float ProfitAt(float price) const;
    // Values the position, while open, at the last close: ExitPrice becomes the close and
    // Profit what closing there would give.
    void PriceAt(float close)
    {
        ExitPrice = close;
        Profit = ProfitAt(close);
    }

    // Deletes the row the position was read from; nothing for RecId 0. False, with the
    // reason shown, when the row could not be deleted.
    bool Delete();
};

} // namespace korvale
