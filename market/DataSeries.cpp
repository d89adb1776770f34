#include "market/DataSeries.h"

#include "core/Global.h"
#include "core/Globals.h"
#include "market/DSCollection.h"
#include "market/DataPointObject.h"
#include "market/MarketHost.h"
#include "market/SparePoints.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "platform/Error.h"

#include <cmath>

namespace korvale {

DataSeries::DataSeries(QObject *parent) : ExplorerObject(parent)
{
    if (const View *view = CurrentViewOrNull())
        m_viewId = view->RecId;
    SetChartName(ChartNames::Indicator);
    SetChartIndex(1);
    m_dirty = false;
}

DataSeries::~DataSeries()
{
    KeepSparePoints(DataPoints);
}

QString DataSeries::Description() const
{
    return GetKeyFromPath(Class()) + QLatin1Char(' ') + Key();
}

void DataSeries::SetChartName(const QString &name)
{
    if (name != m_chartName)
        m_dirty = true;
    m_chartName = name;
}

void DataSeries::SetChartIndex(int index)
{
    if (index != m_chartIndex)
        m_dirty = true;
    m_chartIndex = index;
}

void DataSeries::SetOrigin(qint32 origin)
{
    if (origin == m_origin)
        return;
    m_origin = origin;
    emit OriginChange();
}

std::size_t DataSeries::checkedIndex(int position) const
{
    if (position < 1 || position > Count())
        throw Error(ErrorNumber::SubscriptOutOfRange);
    return std::size_t(position - 1);
}

void DataSeries::Add(QObject *point)
{
    const auto *made = qobject_cast<const DataPointObject *>(point);
    if (!made)
        throw Error(ErrorNumber::TypeMismatch);
    Add(made->Point);
    SetPointColor(Count(), quint32(made->Color));
    SetPointTag(Count(), made->Tag);
}

void DataSeries::Remove(int position)
{
    checkedIndex(position);
    DataPoints.erase(DataPoints.begin() + (position - 1));
    // Side tables are keyed by position: those behind the removed point move up one.
    auto shift = [position](auto &table) {
        std::remove_reference_t<decltype(table)> moved;
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            if (it.key() != position)
                moved.insert(it.key() > position ? it.key() - 1 : it.key(), it.value());
        table = std::move(moved);
    };
    shift(m_pointColors);
    shift(m_pointTags);
}

void DataSeries::SetPointColor(int position, quint32 color)
{
    if (color == 0)
        m_pointColors.remove(position);
    else
        m_pointColors.insert(position, color);
}

void DataSeries::SetPointTag(int position, const QString &tag)
{
    if (tag.isEmpty())
        m_pointTags.remove(position);
    else
        m_pointTags.insert(position, tag);
}

namespace {
// The included value that `better` prefers over every other (ties keep the earlier); 0 when
// no point is included.
template <typename Better> float extreme(const std::vector<DataPoint> &points, Better better)
{
    bool found = false;
    float best = 0;
    for (const DataPoint &p : points) {
        if (p.Excluded())
            continue;
        if (!found || better(p.Value, best))
            best = p.Value;
        found = true;
    }
    return best;
}
} // namespace

float DataSeries::MaxDataPoint() const
{
    return extreme(DataPoints, std::greater<float>());
}

float DataSeries::MinDataPoint() const
{
    return extreme(DataPoints, std::less<float>());
}

QVariant DataSeries::NormVal(int position) const
{
    if (DataPoints.empty())
        return QVariant::fromValue<qint16>(0);
    const std::optional<double> value = normalised(position);
    return value ? QVariant(*value) : QVariant();
}

double DataSeries::NormValue(int position) const
{
    return DataPoints.empty() ? 0 : normalised(position).value_or(0);
}

std::optional<double> DataSeries::normalised(int position) const
{
    if (position > Count())
        return std::nullopt;
    if (position < 1)
        throw Error(ErrorNumber::SubscriptOutOfRange);
    const DataPoint &p = Item(position);
    if (p.Excluded() || StdDeviation == 0)
        return std::nullopt;
    const double v = double(p.Value);
    return m_origin == 0 ? v / StdDeviation : (v - Mean) / StdDeviation;
}

int DataSeries::FirstIncludedPeriod() const
{
    for (int i = 0; i < Count(); ++i)
        if (!DataPoints[std::size_t(i)].Excluded())
            return i + 1;
    return -1;
}

namespace {
// The data series of the current view that share a pane with `self`.
template <typename F> void forEachOnSamePane(const DataSeries &self, F f)
{
    const View *view = CurrentViewOrNull();
    if (!view || !view->DSCollection)
        return;
    for (const auto &entry : *view->DSCollection)
        if (entry.value->ChartName() == self.ChartName() &&
            entry.value->ChartIndex() == self.ChartIndex())
            f(*entry.value);
}
} // namespace

void DataSeries::BringFront()
{
    forEachOnSamePane(*this, [this](DataSeries &s) {
        if (&s != this && s.ZOrder <= ZOrder)
            ++s.ZOrder;
    });
    ZOrder = 0;
}

void DataSeries::SendBack()
{
    int n = 0;
    forEachOnSamePane(*this, [this, &n](DataSeries &s) {
        ++n;
        if (&s != this && s.ZOrder > ZOrder)
            --s.ZOrder;
        s.SetDirty(true);
    });
    ZOrder = n - 1;
    if (View *view = CurrentViewOrNull())
        view->SetDirty(true);
}

void DataSeries::Draw() const
{
    if (m_chartName != ChartNames::Price && m_chartName != ChartNames::Volume &&
        m_chartName != ChartNames::Indicator)
        return;
    Host().RefreshChart(m_chartName, m_chartIndex);
}

} // namespace korvale
