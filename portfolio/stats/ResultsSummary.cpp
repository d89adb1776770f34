#include "portfolio/stats/ResultsSummary.h"

#include "platform/VB.h"
#include "portfolio/model/Position.h"

#include <optional>

namespace korvale {

namespace {

enum Column
{
    Labels,
    Total,
    Long,
    Short,
    BuyHold
};

enum Row
{
    Headings,
    AvgApr,
    WeightedApr,
    Count,
    Winning,
    Losing,
    MaxDrawDown,
    AvgReturn,
    MaxReturn,
    MinReturn,
    AvgDays,
    TimeInvested
};

// The sums of one group: the positions of a type, or the buy-and-hold runs.
struct Group
{
    qint32 count = 0;
    double returnSum = 0;
    qint32 daySum = 0;
    // Cost (the buy-and-hold outlay) times days held.
    double capitalDays = 0;
    // Profit (the buy-and-hold gain).
    double profitSum = 0;
    qint32 winners = 0;
    qint32 losers = 0;
    // Over the returns present: a return of 0 counts like any other.
    std::optional<double> maxReturn;
    std::optional<double> minReturn;
    // 0 while no draw-down was recorded.
    float maxDrawDown = 0;

    void Add(double r, qint32 days, double capital, double profit)
    {
        returnSum += r;
        daySum += days;
        ++count;
        capitalDays += capital * days;
        profitSum += profit;
        ++(r >= 0 ? winners : losers);
        maxReturn = maxReturn ? std::max(*maxReturn, r) : r;
        minReturn = minReturn ? std::min(*minReturn, r) : r;
    }
    // The return per day held: the return sum over the day sum.
    double ReturnPerDay() const { return daySum != 0 ? returnSum / daySum : 0; }
};

// Calendar days from one date to the other; none counts as one.
qint32 daysHeld(const QDate &from, const QDate &to)
{
    const qint64 days = from.daysTo(to);
    return days == 0 ? 1 : qint32(days);
}

QString percent(double value)
{
    return vb::Format(value, QStringLiteral("#0%"));
}

QString percent1(double value)
{
    return vb::Format(value, QStringLiteral("#0.0%"));
}

std::optional<double> ratio(double numerator, double denominator)
{
    if (denominator == 0)
        return std::nullopt;
    return numerator / denominator;
}

void put(QString &cell, const std::optional<double> &value, QString (*format)(double))
{
    if (value)
        cell = format(*value);
}

std::optional<double> larger(const std::optional<double> &a, const std::optional<double> &b)
{
    if (a && b)
        return std::max(*a, *b);
    return a ? a : b;
}

std::optional<double> smaller(const std::optional<double> &a, const std::optional<double> &b)
{
    if (a && b)
        return std::min(*a, *b);
    return a ? a : b;
}

QString days1(double value)
{
    return vb::Format(value, QStringLiteral("#0.0"));
}

// The cells of one group's column that read only the group (and the buy-and-hold day sum).
void fillGroup(std::array<QString, 12> &column, const Group &g, qint32 holdDays)
{
    if (g.ReturnPerDay() != 0)
        column[AvgApr] = percent(365 * g.ReturnPerDay());
    put(column[WeightedApr], ratio(365 * g.profitSum, g.capitalDays), percent);
    column[Count] = QString::number(g.count);
    column[Winning] = QString::number(g.winners);
    column[Losing] = QString::number(g.losers);
    put(column[AvgReturn], ratio(g.returnSum, g.count), percent1);
    put(column[MaxReturn], g.maxReturn, percent1);
    put(column[MinReturn], g.minReturn, percent1);
    put(column[AvgDays], ratio(g.daySum, g.count), days1);
    put(column[TimeInvested], ratio(g.daySum, holdDays), percent);
}

} // namespace

SummaryTable ResultsSummary(const std::vector<std::shared_ptr<Position>> &positions,
                            qint32 summaryType, const QString &symbolFilter,
                            const SummaryPrices &prices, const QDate &today)
{
    SummaryTable table;
    if (positions.empty())
        return table;

    Group longs;
    Group shorts;
    Group hold;
    // Holds the run's first position from its entry to the exit of its last.
    const auto closeRun = [&](const Position &first, const Position &last) {
        float enter = first.EnterPrice;
        float exit = last.ExitPrice;
        if (summaryType == 1 && prices.Adjusted) {
            enter = float(prices.Adjusted(first.Symbol, first.EnterDate, enter));
            exit = float(prices.Adjusted(last.Symbol, last.ExitDate, exit));
        }
        const double units = first.Units;
        const double outlay = units * enter;
        const double gain = (double(exit) - enter) * units - last.Fees;
        // A run that cost nothing has no return: it counts as 0.
        const double r = outlay != 0 ? gain / outlay : 0;
        const qint32 days = daysHeld(first.EnterDate, last.IsOpen() ? today : last.ExitDate);
        hold.Add(r, days, outlay, gain);
    };

    const Position *runStart = positions.front().get();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Position &p = *positions[i];
        if (p.Symbol != runStart->Symbol) {
            closeRun(*runStart, *positions[i - 1]);
            runStart = &p;
        }
        if (i + 1 == positions.size())
            closeRun(*runStart, p);
        // A position that cost nothing has no return: it counts as 0.
        const double r = p.Cost != 0 ? double(p.Profit) / p.Cost : 0;
        const qint32 days = daysHeld(p.EnterDate, p.ExitDate.isValid() ? p.ExitDate : today);
        Group &group = p.IsLong() ? longs : shorts;
        group.Add(r, days, p.Cost, p.Profit);
        if (p.MaxDrawDown > group.maxDrawDown)
            group.maxDrawDown = p.MaxDrawDown;
    }

    table[Labels] = {QStringLiteral("Statistic"),      QStringLiteral("Avg. APR"),
                     QStringLiteral("Wght. APR"),      QStringLiteral("No. Positions"),
                     QStringLiteral("No. Winning"),    QStringLiteral("No. Losing"),
                     QStringLiteral("Max. Drawdown"),  QStringLiteral("Avg. Return"),
                     QStringLiteral("Max. Return"),    QStringLiteral("Min. Return"),
                     QStringLiteral("Avg. days held"), QStringLiteral("Time invested")};
    table[Total][Headings] = QStringLiteral("TOTAL");
    table[Long][Headings] = QStringLiteral("Long");
    table[Short][Headings] = QStringLiteral("Short");
    table[BuyHold][Headings] = QStringLiteral("BuyHold");

    fillGroup(table[Long], longs, hold.daySum);
    fillGroup(table[Short], shorts, hold.daySum);
    fillGroup(table[BuyHold], hold, hold.daySum);
    for (const auto &[column, group] : {std::pair{Long, &longs}, std::pair{Short, &shorts}})
        if (group->maxDrawDown != 0)
            table[column][MaxDrawDown] = percent(group->maxDrawDown);

    // TOTAL: the two types together.
    Group all;
    all.count = longs.count + shorts.count;
    all.returnSum = longs.returnSum + shorts.returnSum;
    all.daySum = longs.daySum + shorts.daySum;
    all.capitalDays = longs.capitalDays + shorts.capitalDays;
    all.profitSum = longs.profitSum + shorts.profitSum;
    all.winners = longs.winners + shorts.winners;
    all.losers = longs.losers + shorts.losers;
    all.maxReturn = larger(longs.maxReturn, shorts.maxReturn);
    all.minReturn = smaller(longs.minReturn, shorts.minReturn);
    fillGroup(table[Total], all, hold.daySum);
    // The average APR of all positions holds whenever they were held any days.
    table[Total][AvgApr].clear();
    put(table[Total][AvgApr], ratio(365 * all.returnSum, all.daySum), percent);
    const float drawDown = std::max(longs.maxDrawDown, shorts.maxDrawDown);
    if (drawDown != 0)
        table[Total][MaxDrawDown] = percent(drawDown);

    if (!symbolFilter.isEmpty() && prices.DrawDown) {
        const float priceDrawDown = prices.DrawDown(symbolFilter, positions.front()->EnterDate);
        if (priceDrawDown != 0)
            table[BuyHold][MaxDrawDown] = percent(priceDrawDown);
    }
    return table;
}

} // namespace korvale
