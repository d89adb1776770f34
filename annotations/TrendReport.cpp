#include "annotations/TrendReport.h"

#include "annotations/BarLine.h"
#include "annotations/FollowList.h"
#include "annotations/FollowListHost.h"
#include "annotations/ProgressReport.h"
#include "annotations/TrendLine.h"
#include "core/Globals.h"
#include "market/MarketHost.h"
#include "market/PriceSeries.h"
#include "market/Symbol.h"
#include "platform/VB.h"

#include <cmath>

namespace korvale {

namespace {

const QString Consider = QStringLiteral("Consider");

// What one follow item's lines give, in Singles.
struct TrendFigures
{
    float longRate = 0;
    float intermediateRate = 0;
    float shortRate = 0;
    float risk = 0;
    float reward = 0;
};

bool considered(const TrendLine &line)
{
    return line.ChartName == ChartNames::Price && line.Active &&
           (line.TradeSetup() == TradeSetupCode::Target ||
            line.TradeSetup() == TradeSetupCode::Stop || line.TrendTerm != TrendTermCode::None);
}

// The yearly rate of the line's rise over the close of its start bar; 0 when it has none.
float annualRate(const TrendLine &line, const BarLine &onBars, const PriceSeries &series)
{
    const Price *start = series.Item(int(onBars.X1));
    const qint64 days = line.X1Date().daysTo(line.X2Date());
    if (!start || start->ClosePrice == 0 || days == 0)
        return 0;
    return (line.Y2() - line.Y1()) / start->ClosePrice / float(days) * 365.0f;
}

// A value in a pattern of the runtime's Format; empty when it is not a number (a division
// by a close of 0).
QString formatted(float value, const char *pattern)
{
    if (!std::isfinite(value))
        return {};
    return vb::Format(QVariant(value), QString::fromLatin1(pattern));
}

QString rateText(float rate)
{
    return rate == 0 ? QString() : formatted(rate, "##%");
}

} // namespace

QList<ListColumn> TrendReport::Columns()
{
    return {
        {QStringLiteral("Symbol"), QStringLiteral("Symbol"), 800, false},
        {QStringLiteral("LongTrend"), QStringLiteral("Long "), 800, true},
        {QStringLiteral("IntermidiateTrend"), QStringLiteral("Interm."), 800, true},
        {QStringLiteral("ShortTrend"), QStringLiteral("Short"), 800, true},
        {QStringLiteral("Risk"), QStringLiteral("Risk"), 800, true},
        {QStringLiteral("Reward"), QStringLiteral("Reward"), 800, true},
        {QStringLiteral("R:R"), QStringLiteral("R:R"), 600, true},
        {QStringLiteral("SignalPosition"), QStringLiteral("SgnlPos"), 800, false},
        {QStringLiteral("ActionDate"), QStringLiteral("PosnDate"), 1100, true},
        {QStringLiteral("CurrentSignal"), QStringLiteral("LastSgnl"), 800, false},
        {QStringLiteral("SignalDate"), QStringLiteral("SgnlDate"), 1100, true},
        {QStringLiteral("Strategy"), QStringLiteral("Strategy"), 2000, false},
    };
}

bool TrendReport::Fill(ListReport &list, ProgressReport &progress)
{
    ListHost().SaveTrendlines();
    list.ClearRows();
    list.ClearColumns();
    for (const ListColumn &column : Columns())
        list.AddColumn(column);
    const FollowList *follow = G().FollowList.get();
    if (!follow)
        return true;
    int row = 0;
    for (const auto &entry : *follow) {
        if (progress.Cancelled())
            return false;
        list.AddRow(Row(*entry.value));
        progress.SetMessage(QStringLiteral("Calculating ") + entry.value->Symbol);
        progress.SetValue(++row);
    }
    return true;
}

QStringList TrendReport::Row(FollowItem &item)
{
    const Symbol *record = item.SymbolObject.get();
    const float lastClose = record ? record->LastClose : 0;
    QDate start = record ? record->LastPeriodDate() : QDate();

    TrendFigures figures;
    const std::shared_ptr<TrendLines> lines = item.ReadTrendlines();
    for (const auto &entry : *lines)
        if (considered(*entry.value)) {
            if (!start.isValid() || entry.value->X1Date() < start)
                start = entry.value->X1Date();
            entry.value->Tag = Consider;
        }

    PriceSeries series;
    series.Setfirstdate(start);
    series.SetSymbol(item.Symbol);
    series.Read();
    const int last = series.Prices ? series.Prices->Count() : 0;
    for (const auto &entry : *lines) {
        const TrendLine &line = *entry.value;
        if (line.Tag != Consider)
            continue;
        const BarLine onBars = BarLine::On(line, series);
        const float rate = annualRate(line, onBars, series);
        const float now = onBars.At(last);
        if (line.TradeSetup() == TradeSetupCode::Target)
            figures.reward = now - lastClose;
        else if (line.TradeSetup() == TradeSetupCode::Stop)
            figures.risk = lastClose - now;
        if (line.TrendTerm == TrendTermCode::Long)
            figures.longRate = rate;
        else if (line.TrendTerm == TrendTermCode::Intermediate)
            figures.intermediateRate = rate;
        else if (line.TrendTerm == TrendTermCode::Short)
            figures.shortRate = rate;
    }

    QString position;
    if (item.LastAction == QLatin1String("Buy"))
        position = QStringLiteral("Long");
    else if (item.LastAction == QLatin1String("Sell"))
        position = QStringLiteral("Short");
    return {item.Key(),
            rateText(figures.longRate),
            rateText(figures.intermediateRate),
            rateText(figures.shortRate),
            formatted(figures.risk / lastClose, "##.0%"),
            formatted(figures.reward / lastClose, "##.0%"),
            figures.risk == 0 ? QStringLiteral("0")
                              : formatted(figures.reward / figures.risk, "#.0"),
            position,
            vb::ShownDate(item.LastActionDate),
            item.LastSignal,
            vb::ShownDate(item.LastSignalDate),
            item.LastStrategy};
}

} // namespace korvale
