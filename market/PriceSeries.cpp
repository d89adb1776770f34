/*
 * Holds the bars of one symbol and answers questions about them: extremes over a range, the bar
 * nearest a date, the largest fall, and data series derived from a price or the volume. Read()
 * fills Prices according to the bar interval of the current view. Prices can be null, and the
 * queries then give a null, empty or zero answer, while Remove throws and Add shows a message. Bar
 * positions count from 1, whereas the column arrays behind the derived series count from 0.
 */
#include "market/PriceSeries.h"

#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/StoredDate.h"
#include "market/DataSeries.h"
#include "market/MarketHost.h"
#include "market/PointWriter.h"
#include "market/SeriesStatistics.h"
#include "market/Symbol.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/VB.h"
#include "platform/VBConvert.h"

#include <algorithm>

namespace korvale {

namespace {

// Raised by Add and Remove when there are no bars to change. Add catches it and shows its text;
// Remove lets it reach the caller.
const Error noCollection(ErrorNumber::ObjectVariableNotSet);

bool isPosition(const QVariant &value)
{
    // QVariant would also convert a bool or a text to a number, so these are ruled out by type.
    // Otherwise the text "5" would be taken for the fifth bar instead of a key.
    const int type = value.typeId();
    return type != QMetaType::Bool && type != QMetaType::QString && type != QMetaType::QDate &&
           type != QMetaType::QDateTime && value.canConvert<double>();
}

// A new data series of one value per bar of the columns, flagged excluded as its bar is,
// with the values' mean and deviation; not kept when a view recompiles.
template <typename ValueAt>
std::shared_ptr<DataSeries> deriveSeries(const PriceColumns &columns, const QString &formula,
                                         const QString &name, ValueAt valueAt)
{
    auto series = std::make_shared<DataSeries>();
    series->Formula = formula;
    series->SetName(name);
    const int n = columns.Count();
    const std::uint8_t *excluded = columns.excluded.data();
    std::vector<DataPoint> points;
    PointWriter out(points, n);
    // Excluded bars get a point as well, only flagged, so that point i of the series stays in line
    // with bar i + 1.
    for (int i = 0; i < n; ++i)
        out.Append({valueAt(i), excluded[i] ? DataPoint::ExcludedBit : 0});
    SeriesPoints derived = out.Finish();
    series->DataPoints = std::move(derived.points);
    series->Mean = derived.moments.Mean();
    series->StdDeviation = derived.moments.Deviation();
    return series;
}

// Folds the bars from..to that exist into one value, starting from the first one's field;
// 0 when there is no such bar.
template <typename Field, typename Step>
double foldRange(const PriceBars *bars, int from, int to, Field Price::*start, Step step)
{
    // Positions start at 1, so an empty series, with a count of 0, ends here too. The caller must
    // pass a from of at least 1, which range() ensures.
    if (!bars || from > bars->Count())
        return 0;
    double value = bars->Item(from).*start;
    // The loop begins at from again, so the first bar goes through step as well as giving the
    // start value. An end past the last bar is cut to the count.
    for (int i = from; i <= std::min(to, bars->Count()); ++i)
        value = step(value, bars->Item(i));
    return value;
}

} // namespace

PriceSeries::PriceSeries(QObject *parent) : QObject(parent) {}

QString PriceSeries::Description() const
{
    return GetKeyFromPath(Class()) + QLatin1Char(' ') + Key;
}

const PropertyTable<PriceSeries> &PriceSeries::Properties() const
{
    // The table is built once and shared by all series. That is why its functions receive the
    // series as an argument and capture nothing.
    static const PropertyTable<PriceSeries> table{
        .Rows = {{.Name = QStringLiteral("Color"),
                  .Type = PropertyType::Color,
                  .Get = [](PriceSeries &series) -> QVariant { return series.Color; },
                  // A colour that does not convert becomes 0.
                  .Set =
                      [](PriceSeries &series, const QVariant &value) {
                          series.Color = vb::ToLong(value).value_or(0);
                      },
                  // The colour of the charted symbol's series is the chart's.
                  .Shape =
                      [](PriceSeries &series, PropertyItem &item) {
                          item.ReadOnly =
                              Current().Symbol() && Current().Symbol()->Ticker() == series.m_symbol;
                      }},
                 {.Name = QStringLiteral("Symbol"),
                  .Help = QStringLiteral("Security's symbol."),
                  .Get = [](PriceSeries &series) -> QVariant { return series.m_symbol; },
                  .ReadOnly = true},
                 {.Name = QStringLiteral("Visible"),
                  .Type = PropertyType::YesNo,
                  .Help = QStringLiteral("Display price series."),
                  .Get = [](PriceSeries &series) -> QVariant { return series.m_visible; },
                  .Set = [](PriceSeries &series,
                            const QVariant &value) { series.SetVisible(vb::CBool(value)); },
                  .Options = YesNoChoices(),
                  .Shape =
                      [](PriceSeries &series, PropertyItem &item) {
                          // The view's main price series can not be hidden here. The comparison is
                          // by address, so another series of the same symbol stays editable.
                          item.ReadOnly = Current().PriceSeries().get() == &series;
                      }},
                 {.Name = QStringLiteral("Tag"),
                  .Get = [](PriceSeries &series) -> QVariant { return series.Tag; },
                  .Set = [](PriceSeries &series,
                            const QVariant &value) { series.Tag = vb::CString(value); }}},
        .Dirty = DirtyRule::Never,
        .ShowErrors = MsgBox::OKOnly};
    return table;
}

std::shared_ptr<PriceSeries> PriceSeries::Clone() const
{
    auto clone = std::make_shared<PriceSeries>();
    clone->Key = Key;
    clone->Name = Name;
    clone->SetSymbol(m_symbol);
    clone->Chart = Chart;
    clone->Overlay = Overlay;
    clone->Color = Color;
    clone->SeriesType = SeriesType;
    // Only the pointer is copied, so both series work on the same bars: a bar added through one
    // appears in the other, until one of them is given new Prices by Read().
    clone->Prices = Prices;
    clone->StudyPeriods = StudyPeriods;
    clone->m_firstDate = m_firstDate;
    clone->LastDate = LastDate;
    clone->Tag = Tag;
    clone->m_visible = m_visible;
    return clone;
}

std::shared_ptr<DataSeries> PriceSeries::GetRepPrices(int repPriceType) const
{
    if (!Prices || Prices->IsEmpty())
        return nullptr;
    // The type becomes part of the formula, so a Key of "A" with type 4 gives "A.4".
    const QString formula = Key + QLatin1Char('.') + QString::number(repPriceType);
    // The values of RepresentativePrice, read from the columns.
    const PriceColumns &c = Prices->Columns();
    // The pointers reach into the columns of Prices, so the bars must not change while a series is
    // being derived.
    const float *open = c.open.data(), *high = c.high.data(), *low = c.low.data(),
                *close = c.close.data();
    auto derive = [&](auto valueAt) { return deriveSeries(c, formula, formula, valueAt); };
    switch (repPriceType) {
    case 0:
        return derive([close](int i) { return close[i]; });
    case 1:
        return derive([open](int i) { return open[i]; });
    case 2:
        return derive([high](int i) { return high[i]; });
    case 3:
        return derive([low](int i) { return low[i]; });
    case 4:
        // The sum is formed in double and rounded to float once, at the end. A close of 11, open
        // of 10, high of 12 and low of 9 give 42 / 4 = 10.5.
        return derive(
            [=](int i) { return float((double(close[i]) + open[i] + high[i] + low[i]) / 4); });
    case 5:
        return derive([low, high](int i) { return float((double(low[i]) + high[i]) / 2); });
    default:
        // An unknown type gives a series of zeros, one per bar, and not a null pointer.
        return derive([](int) { return 0.0f; });
    }
}

std::shared_ptr<DataSeries> PriceSeries::GetVolumeSeries() const
{
    if (!Prices)
        return nullptr;
    const double *volume = Prices->Columns().volume.data();
    // Volumes are kept as double but points here take float, which holds whole numbers exactly
    // only up to 16777216. No bars give a series without points, whereas GetRepPrices returns
    // null.
    return deriveSeries(Prices->Columns(), Key + QStringLiteral(".Volume"),
                        QStringLiteral("Volume"), [volume](int i) { return float(volume[i]); });
}

PriceSeries *PriceSeries::Read()
{
    LastDate = Host().Today();
    switch (CurrentViewSettings().BarInterval) {
    case 0:
        Prices = LoadDailyPrices();
        break;
    case 1:
        Prices = LoadWeeklyPrices();
        break;
    case 2:
        Prices = LoadMonthlyPrices();
        break;
    // Any other interval leaves the bars as they were.
    default:
        break;
    }
    return this;
}

bool PriceSeries::Delete()
{
    // Only the stored overlay row of this symbol in the current view goes; the symbol's prices and
    // this object stay.
    return G().MainConnection->ExecuteOrTell(
        QStringLiteral("DELETE FROM \"Overlay\" WHERE \"ViewId\" = ? AND \"Symbol\" = ?"),
        {CurrentViewSettings().RecId, m_symbol},
        QStringLiteral("The price series %1 was not deleted").arg(m_symbol));
}

QVariant PriceSeries::Count() const
{
    // An invalid value means that no bars were loaded, as distinct from 0 for an empty collection.
    return Prices ? QVariant(Prices->Count()) : QVariant();
}

Price *PriceSeries::Item(const QVariant &position) const
{
    if (!Prices || !isPosition(position))
        return nullptr;
    const double p = position.toDouble();
    // Written as a negated range so that NaN, for which every comparison is false, is refused as
    // well.
    if (!(p > 0 && p <= Prices->Count()))
        return nullptr;
    const qint32 index = vb::CLng(p);
    // A fraction such as 0.3 passes the range test but becomes 0 as a whole number, which is no
    // position.
    return index >= 1 ? &Prices->Item(index) : nullptr;
}

void PriceSeries::Add(const Price &bar)
{
    try {
        if (!Prices)
            throw noCollection;
        Prices->Add(bar);
    } catch (const Error &e) {
        MsgBoxShow(e.Description);
    }
}

void PriceSeries::Remove(const QVariant &indexKey)
{
    if (!Prices)
        throw noCollection;
    // The type of the key decides how the bar is found: a number is a position, a date is the
    // bar's day, and anything else is read as text.
    if (isPosition(indexKey)) {
        Prices->Remove(int(vb::CLng(indexKey.toDouble())));
    } else if (indexKey.typeId() == QMetaType::QDate) {
        Prices->Remove(indexKey.toDate());
    } else {
        // A key is the date as the program writes it ("3/5/2024"), exactly.
        const QString text = indexKey.toString();
        const QDate date = QDate::fromString(text, QStringLiteral("M/d/yyyy"));
        // Writing the date back and comparing refuses text that names a day but is spelled
        // differently: "03/05/2024" does not equal "3/5/2024". A key that is refused is passed on
        // as a null date.
        Prices->Remove(date.isValid() && vb::CStr(date) == text ? date : QDate());
    }
}

std::pair<int, int> PriceSeries::range(int first, std::optional<int> last) const
{
    const int count = Prices ? Prices->Count() : 0;
    // A first of 0 stands for the whole series and makes last irrelevant. With 250 bars, (0, 10)
    // gives 1 to 250, (5, 10) gives 5 to 10, and 5 without a last gives 5 to 250. The end is not
    // cut to the count here.
    return {first >= 1 ? first : 1, first != 0 && last ? *last : count};
}

std::optional<double> PriceSeries::PSMax(int first, std::optional<int> last) const
{
    if (!Prices || Prices->IsEmpty())
        return std::nullopt;
    const auto [from, to] = range(first, last);
    const PriceBars &bars = *Prices;
    try {
        // Excluded bars count towards the maximum. An Error thrown while a bar is fetched is
        // shown, and the answer is then nothing instead of a partial maximum.
        double highest = bars.Item(from).HighPrice;
        for (int i = from; i <= to; ++i)
            highest = std::max(highest, double(bars.Item(i).HighPrice));
        return highest;
    } catch (const Error &e) {
        MsgBoxShow(e.Description);
        return std::nullopt;
    }
}

double PriceSeries::PSMin(int first, std::optional<int> last) const
{
    const auto [from, to] = range(first, last);
    return foldRange(Prices.get(), from, to, &Price::LowPrice, [](double lowest, const Price &bar) {
        // Excluded bars and lows of 0 or less do not lower the result. A running value of 0 means
        // that no usable low has been met yet, so lows of 0, 5 and 3 lead from 0 to 5 and then to
        // 3.
        if (bar.Excluded() || bar.LowPrice <= 0)
            return lowest;
        return lowest == 0 || bar.LowPrice < lowest ? double(bar.LowPrice) : lowest;
    });
}

double PriceSeries::VolMax(int first, std::optional<int> last) const
{
    const auto [from, to] = range(first, last);
    // Excluded bars are not passed over here, so their volume can be the maximum.
    return foldRange(Prices.get(), from, to, &Price::Volume, [](double highest, const Price &bar) {
        return std::max(highest, bar.Volume);
    });
}

const Price *PriceSeries::FirstValidPrice() const
{
    if (!Prices || Prices->IsEmpty())
        return nullptr;
    for (const Price &bar : *Prices)
        if (!bar.Excluded())
            return &bar;
    // When every bar is excluded the last one stands in, so null is returned only when there are
    // no bars. The pointer leads into the collection and does not outlast a change to it.
    return &Prices->Bars().back();
}

QVariant PriceSeries::FirstIncludedPeriod() const
{
    if (!Prices)
        return {};
    const auto &bars = Prices->Bars();
    const auto found =
        std::find_if(bars.begin(), bars.end(), [](const Price &bar) { return !bar.Excluded(); });
    // The iterator's distance counts from 0, hence the 1 added. The value -1 means that bars exist
    // but none is included, while an invalid value means that none were loaded.
    return found == bars.end() ? -1 : int(found - bars.begin()) + 1;
}

QVariant PriceSeries::ClosestPeriod(const QDate &date, bool before) const
{
    if (!Prices)
        return {};
    // With bars on 3/4, 3/6 and 3/8, the date 3/5 gives position 2, or 1 when the bar before is
    // asked for. A date after the last bar gives 3, and an empty collection gives 0.
    const int position = Prices->FirstOnOrAfter(date);
    if (position > Prices->Count())
        return Prices->Count();
    // Asked for the bar before a date earlier than every bar: the first bar is the nearest.
    if (before && std::as_const(*Prices).Item(position).PeriodDate != date)
        return std::max(position - 1, 1);
    return position;
}

int PriceSeries::Index(const QDate &periodDate) const
{
    // Without loaded bars the answer is 0, which is no valid position.
    return Prices ? Prices->Index(periodDate) : 0;
}

void PriceSeries::SetSymbol(const QString &symbol)
{
    m_symbol = symbol;
    Name = symbol;
}

void PriceSeries::SetVisible(bool visible)
{
    m_visible = visible;
    // Hiding a selected series also ends its selection; showing a series again does not select it.
    if (m_selected)
        m_selected = visible;
    Host().RefreshChart(ChartNames::Price, 0);
}

float PriceSeries::MaxDrawDown(const QDate &from, const QDate &to) const
{
    if (!Prices || Prices->IsEmpty())
        return 0;
    // Each date is mapped to a bar position, and a null date leaves that end open. The collection
    // is known to hold bars by now, so ClosestPeriod gives at least 1 and the first bar can be
    // fetched.
    const int first = from.isValid() ? ClosestPeriod(from).toInt() : 1;
    const int last = to.isValid() ? ClosestPeriod(to).toInt() : Prices->Count();
    const PriceBars &bars = *Prices;
    float peak = bars.Item(first).ClosePrice;
    float largest = 0;
    // One pass is enough, because each close is measured against the highest close up to that bar.
    // Closes of 100, 120, 90, 130 and 117 give falls of 30 / 120 = 0.25 and 13 / 130 = 0.1, so the
    // result is 0.25, a fraction and not a percentage.
    for (int i = first; i <= last; ++i) {
        const float close = bars.Item(i).ClosePrice;
        if (close > peak)
            peak = close;
        if (peak == 0)
            continue; // no fall can be measured from a peak of 0
        const float fall = float((double(peak) - close) / peak);
        if (fall > largest)
            largest = fall;
    }
    return largest;
}

} // namespace korvale
