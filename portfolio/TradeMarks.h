#pragma once

#include "annotations/TrendLineItems.h"
#include "portfolio/model/Transaction.h"

#include <QDate>
#include <memory>
#include <optional>
#include <vector>

namespace korvale {

class Portfolio;
class PriceSeries;
struct PriceScaling;

namespace TradeMarks {

using Trades = std::vector<std::shared_ptr<Transaction>>;

// The portfolio's transactions from `from` to `to` (both included), of the symbol (compared
// exactly) or of every symbol for an empty one, in the portfolio's order, every type. A
// portfolio whose transactions were not read is read first (with its positions, valued).
Trades InRange(Portfolio *portfolio, const QDate &from, const QDate &to, const QString &symbol);

// The dates a chart of the series marks trades in: from its first valid bar to its last,
// plus 6 days on a weekly chart (bar interval 1) and 30 on a monthly one (2), since a bar
// stands for the days that follow its date. Nothing for a series without bars.
std::optional<std::pair<QDate, QDate>> ChartRange(const PriceSeries &series, qint32 barInterval);

// The trades that get a marker: the Buys and Sells among them.
Trades Marked(const Trades &transactions);

// A marker's tooltip: "Sell 100 @ 25.5", the units without their sign.
QString TipText(const Transaction &trade);

// Where a marker of `width` and `height` (the pane's units) goes: centred on its trade's bar
// (the first bar on or after its date on a daily chart, the bar that holds it otherwise), at
// its price on the pane's scale, which for a portfolio valued at actual prices (summary type
// 1) is the trade price brought onto the adjusted axis. A Sell's marker hangs its own height
// lower, so that a Buy and a Sell of one day don't cover each other. `top` is nothing when
// the bar has no actual close or the price has no place on the scale (the marker keeps its
// height).
struct Place
{
    float left = 0;
    std::optional<float> top;
};
Place PlaceOf(const Transaction &trade, const PriceSeries &series, qint32 barInterval,
              qint32 summaryType, const PriceScaling &scaling, float width, float height);

} // namespace TradeMarks

// The marker of a Buy (a green arrow pointing up) or a Sell (a red arrow pointing down) on
// the price pane, carrying the transaction's key in Tag and TipText as its tooltip. The
// selected trade's marker has the border.
class TradeMarker : public SquareItem
{
public:
    static constexpr float SizeTwips = 180;

    TradeMarker(Canvas *canvas, const QString &name, int index);

    bool TakesPointer() const override { return true; }
    bool Sell = false;

    void Paint(QPainter &painter) const override;
};

} // namespace korvale
