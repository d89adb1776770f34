#include "portfolio/formlogic/PortfolioColumns.h"

#include "platform/VB.h"
#include "portfolio/model/Position.h"
#include "portfolio/model/Transaction.h"

#include <cmath>
#include <limits>

namespace korvale {

namespace {

PortfolioColumn column(const char *key, const char *caption, bool right, float width,
                       SortKind sort = SortKind::Number)
{
    return {QString::fromLatin1(key), QString::fromLatin1(caption), right, width, sort};
}

QString dayNumber(const QDate &date)
{
    return QString::number(qRound64(vb::DateToDayNumber(date.isNull() ? vb::ZeroDate() : date)));
}

QString format(double value, const char *pattern)
{
    return vb::Format(value, QString::fromLatin1(pattern));
}

// The days a position is held: closed, from entry to exit; open, from entry to today; at
// least 1.
qint64 daysHeld(const Position &position, const QDate &today)
{
    const QDate &until = position.Status == PositionText::Closed ? position.ExitDate : today;
    const qint64 days = position.EnterDate.daysTo(until);
    return days == 0 ? 1 : days;
}

bool tradesUnits(qint32 type)
{
    return type == TransType::Buy || type == TransType::Sell || type == TransType::StockSplit;
}

} // namespace

const std::vector<PortfolioColumn> &PositionListColumns()
{
    static const std::vector<PortfolioColumn> columns{
        column("SortValue", "SortValue", false, 0, SortKind::Text),
        column("Symbol", "Symbol", false, 700, SortKind::Text),
        column("Position", "Position", false, 800, SortKind::Text),
        column("Units", "Units", true, 600),
        column("Opened", "Opened", true, 1100, SortKind::Date),
        column("OpenPrice", "Price*", true, 800),
        column("Closed", "Closed", true, 1100, SortKind::Date),
        column("ClosePrice", "Price*", true, 800),
        column("Fees", "Div & Fees", true, 770),
        column("Profit", "Profit", true, 1100),
        column("%Gain", "% Gain", true, 770, SortKind::Percent),
        column("APR", "APR", true, 770, SortKind::Percent),
        column("ClosingValue", "Closing Value", true, 1200),
        column("MDD", "MDD", true, 770, SortKind::Percent),
    };
    return columns;
}

const std::vector<PortfolioColumn> &TransactionListColumns()
{
    static const std::vector<PortfolioColumn> columns{
        column("SortValue", "SortValue", false, 0, SortKind::Text),
        column("Symbol", "Symbol", false, 700, SortKind::Text),
        column("TransDate", "Date", true, 1100, SortKind::Date),
        column("TransType", "Action", false, 1001, SortKind::Text),
        column("TransPrice", "Price", true, 700),
        column("Units", "Units", true, 700),
        column("TransFees", "Fees/Other", true, 700),
        column("Total", "Amount", true, 1440),
        column("Memo", "Memo", false, 1440, SortKind::Text),
        column("RecId", "Id", false, 0),
    };
    return columns;
}

QString PositionCell(const Position &p, const QDate &today, int column)
{
    // % Gain and APR: the profit on the cost, as is and per year held.
    const auto gain = [&p]() -> std::optional<float> {
        if (p.Cost == 0)
            return std::nullopt;
        return p.Profit / p.Cost;
    };
    switch (column) {
    case 0:
        return dayNumber(p.EnterDate);
    case 1:
        return p.Symbol;
    case 2:
        return p.PositionType;
    case 3:
        return vb::CStr(p.Units);
    case 4:
        return vb::CStr(p.EnterDate);
    case 5:
        return p.Units != 0 ? format(p.Cost / p.Units, "0.00") : QString();
    case 6:
        return p.Status == PositionText::Closed ? vb::CStr(p.ExitDate) : QString();
    case 7:
        return format(p.ExitPrice, "0.00");
    case 8:
        return format(p.Income - p.Fees, "0.00");
    case 9:
        return format(p.Profit, "#,##0.00");
    case 10:
        if (const auto ratio = gain())
            return format(*ratio, "#0.0%");
        return {};
    case 11:
        if (const auto ratio = gain())
            return format(*ratio / float(daysHeld(p, today)) * 365.0f, "#0.0%");
        return {};
    case 12:
        return format(double(p.Units) * p.ExitPrice, "#,##0");
    case 13:
        return p.MaxDrawDown != 0 ? format(p.MaxDrawDown, "#0.0%") : QString();
    default:
        return {};
    }
}

QStringList PositionCells(const Position &position, const QDate &today)
{
    QStringList cells;
    for (int c = 0; c < int(PositionListColumns().size()); ++c)
        cells << PositionCell(position, today, c);
    return cells;
}

QString TransactionCell(const Transaction &t, int column)
{
    const bool units = tradesUnits(t.TransType);
    switch (column) {
    case 0:
        return dayNumber(t.TransDate);
    case 1:
        return t.Symbol;
    case 2:
        return vb::CStr(t.TransDate);
    case 3:
        return TransactionTypeName(t.TransType);
    case 4:
        return units ? vb::CStr(t.TransPrice) : QString();
    case 5:
        return units ? vb::CStr(t.Units) : QString();
    case 6:
        return vb::CStr(t.TransFees);
    case 7:
        return format(t.TransTotal, "#,##0.00");
    case 8:
        return t.Memo;
    case 9:
        return QString::number(t.RecId);
    default:
        return {};
    }
}

QStringList TransactionCells(const Transaction &transaction)
{
    QStringList cells;
    for (int c = 0; c < int(TransactionListColumns().size()); ++c)
        cells << TransactionCell(transaction, c);
    return cells;
}

std::optional<QString> SortText(const QString &cell, SortKind kind)
{
    if (kind == SortKind::Text)
        return cell;
    if (kind == SortKind::Date) {
        if (cell.isEmpty())
            return QStringLiteral("0");
        const auto date = vb::ParseDate(cell);
        if (!date)
            return std::nullopt;
        return QString::number(qRound64(vb::DateTimeToDayNumber(*date)));
    }
    QString number = cell.trimmed();
    if (kind == SortKind::Percent && number.endsWith(QLatin1Char('%')))
        number.chop(1);
    double value = 0;
    if (!number.isEmpty()) {
        const auto parsed = vb::ParseNumber(number);
        if (!parsed)
            return std::nullopt;
        value = *parsed;
    }
    // The thousandfold must fit a 32-bit integer, and the sum stay positive.
    const double thousandfold = std::nearbyint(value * 1000);
    const double text = 2147483646.0 / 2 + thousandfold;
    if (!(thousandfold <= double(std::numeric_limits<qint32>::max()) && text >= 0))
        return std::nullopt;
    return QStringLiteral("%1").arg(qint64(text), 9, 10, QLatin1Char('0'));
}

} // namespace korvale
