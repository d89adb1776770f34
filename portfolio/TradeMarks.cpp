#include "portfolio/TradeMarks.h"

#include "annotations/TrendLineHost.h"
#include "market/PriceSeries.h"
#include "platform/VB.h"
#include "portfolio/model/Portfolio.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>

namespace korvale {

namespace TradeMarks {

Trades InRange(Portfolio *portfolio, const QDate &from, const QDate &to, const QString &symbol)
{
    Trades taken;
    if (!portfolio)
        return taken;
    if (!portfolio->TransactionsLoaded) {
        portfolio->ReadTransactions();
        portfolio->ReadPositions();
        portfolio->PriceOpenedPositions();
    }
    for (const auto &t : portfolio->Transactions)
        if (t->TransDate >= from && t->TransDate <= to && (symbol.isEmpty() || t->Symbol == symbol))
            taken.push_back(t);
    return taken;
}

std::optional<std::pair<QDate, QDate>> ChartRange(const PriceSeries &series, qint32 barInterval)
{
    const Price *first = series.FirstValidPrice();
    const int count = series.Prices ? series.Prices->Count() : 0;
    if (!first || count == 0)
        return std::nullopt;
    const QDate last = series.Prices->Item(count).PeriodDate;
    const int extra = barInterval == 1 ? 6 : barInterval == 2 ? 30 : 0;
    return std::make_pair(first->PeriodDate, last.addDays(extra));
}

Trades Marked(const Trades &transactions)
{
    Trades marked;
    for (const auto &t : transactions)
        if (t->TransType == TransType::Buy || t->TransType == TransType::Sell)
            marked.push_back(t);
    return marked;
}

QString TipText(const Transaction &trade)
{
    return TransactionTypeName(trade.TransType) + QLatin1Char(' ') +
           vb::CStr(std::fabs(trade.Units)) + QStringLiteral(" @ ") + vb::CStr(trade.TransPrice);
}

Place PlaceOf(const Transaction &trade, const PriceSeries &series, qint32 barInterval,
              qint32 summaryType, const PriceScaling &scaling, float width, float height)
{
    const int period = series.ClosestPeriod(trade.TransDate, barInterval != 0).toInt();
    Place place{float(period) - width / 2, std::nullopt};
    if (!series.Prices || period < 1 || period > series.Prices->Count())
        return place;
    const Price &bar = series.Prices->Item(period);
    if (bar.ActualClose == 0)
        return place;
    const float price = summaryType == 0
                            ? trade.TransPrice
                            : float(double(trade.TransPrice) * bar.AdjustedClose / bar.ActualClose);
    if (const std::optional<float> y = scaling.PaneValue(price))
        place.top = trade.TransType == TransType::Sell ? *y - height : *y;
    return place;
}

} // namespace TradeMarks

TradeMarker::TradeMarker(Canvas *canvas, const QString &name, int index)
    : SquareItem(canvas, name, index, SizeTwips)
{
}

void TradeMarker::Paint(QPainter &painter) const
{
    if (!Placed())
        return;
    const QRectF r = Bounds();
    const QPolygonF arrow =
        Sell ? QPolygonF({r.topLeft(), r.topRight(), QPointF(r.center().x(), r.bottom())})
             : QPolygonF({r.bottomLeft(), r.bottomRight(), QPointF(r.center().x(), r.top())});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Sell ? QColor(128, 0, 0) : QColor(0, 96, 0), 1));
    painter.setBrush(Sell ? QColor(220, 40, 40) : QColor(40, 170, 40));
    painter.drawPolygon(arrow);
    painter.restore();
    paintBorder(painter);
}

} // namespace korvale
