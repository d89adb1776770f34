#pragma once

#include "core/ExplorerObject.h"
#include "core/PropertyTable.h"
#include "market/DataPoint.h"
#include "market/MarketHost.h"

#include <QHash>
#include <QObject>
#include <QVariant>
#include <optional>
#include <vector>

namespace korvale {

// A derived time series: one point per period of the view's price series (position 1 is the
// first bar). Identified in its view by its Formula; its settings are stored in table
// DataSeries, its values are derived again whenever the view's symbol changes.
class DataSeries : public ExplorerObject, public TablePropertySheet<DataSeries>
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Formula MEMBER Formula)
    Q_PROPERTY(QString SeriesType MEMBER SeriesType)
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(bool Visible MEMBER Visible)
    Q_PROPERTY(bool Keep MEMBER Keep)
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(QString ChartName READ ChartName WRITE SetChartName)
    Q_PROPERTY(int ChartIndex READ ChartIndex WRITE SetChartIndex)
    Q_PROPERTY(qint32 Color READ Color WRITE SetColor)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)
    Q_PROPERTY(qint32 Origin READ Origin WRITE SetOrigin)
    Q_PROPERTY(double Mean MEMBER Mean)
    Q_PROPERTY(double StdDeviation MEMBER StdDeviation)

public:
    explicit DataSeries(QObject *parent = nullptr);
    // Its points' storage is kept for the next series of the same length (SparePoints.h).
    ~DataSeries() override;

    qint32 RecId = 0;
    QString SeriesType = QStringLiteral("Data");
    QString Formula;
    QString SubIndex;
    std::vector<DataPoint> DataPoints;
    float UpperLimit = 0;
    float LowerLimit = 0;
    double Mean = 0;
    double StdDeviation = 0;
    bool Keep = false;
    int ZOrder = 0;
    QString Tag;
    QString HiddenTag;
    bool Visible = true;
    qint32 GraphStyle = 0; // 0 Line, 1 Histogram, 2 Point
    qint32 ScaleType = 0;

    QString ImageKey() const override { return QStringLiteral("DataSeries"); }
    QString Class() const override { return QStringLiteral("KRLA.DataSeries.1"); }
    QString Key() const override { return Formula; }
    QString Name() const override { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    QString Caption() const override { return m_name; }
    QString Description() const override;
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    QString ChartName() const { return m_chartName; }
    void SetChartName(const QString &name);
    int ChartIndex() const { return m_chartIndex; }
    void SetChartIndex(int index);
    qint32 Color() const { return m_color; }
    void SetColor(qint32 color) { m_color = color; }
    qint32 ViewId() const { return m_viewId; }
    void SetViewId(qint32 id) { m_viewId = id; }
    qint32 Origin() const { return m_origin; }
    void SetOrigin(qint32 origin);

    // Points, 1-based as the system counts periods.
    int Count() const { return int(DataPoints.size()); }
    // The point at a position; raises an Error (subscript out of range) outside 1..Count.
    DataPoint &Item(int position) { return DataPoints[checkedIndex(position)]; }
    const DataPoint &Item(int position) const { return DataPoints[checkedIndex(position)]; }
    void Add(const DataPoint &point) { DataPoints.push_back(point); }
    // Appends a copy of a script's point (DSCollection.CreateDataPoint) with its colour and
    // tag; anything else is a type mismatch.
    Q_INVOKABLE void Add(QObject *point);
    // Removes the point at the position; raises an Error outside 1..Count.
    void Remove(int position);
    // Colour and tag of single points (0 and empty unless set).
    quint32 PointColor(int position) const { return m_pointColors.value(position, 0); }
    void SetPointColor(int position, quint32 color);
    QString PointTag(int position) const { return m_pointTags.value(position); }
    void SetPointTag(int position, const QString &tag);

    // Largest and smallest value of the included points (ties keep the earlier); 0 when none.
    float MaxDataPoint() const;
    float MinDataPoint() const;
    // The value of one period on the normalised scale of fuzzy sets and strategies: empty
    // (invalid) past the end, for an excluded point or a zero deviation; the integer 0 for a
    // series without points. Raises an Error below position 1.
    QVariant NormVal(int position) const;
    // NormVal as a number: 0 where it is empty.
    double NormValue(int position) const;
    // Position of the first included point, or -1.
    int FirstIncludedPeriod() const;

    // Drawing order among the series of the current view's pane of this series.
    void BringFront();
    void SendBack();
    // Asks the chart to redraw this series' pane.
    void Draw() const;

    // Persistence of the settings (the points are never stored).
    void Read();
    // Inserts or updates the row; a new row's id becomes RecId. Dirty is cleared only when
    // the row was written. A formula beginning with "Run(" is never written.
    bool Save();
    void Delete() {}

signals:
    void OriginChange();

private:
    // The property sheet. A value that does not convert is reported and changes nothing, not
    // even Dirty.
    const PropertyTable<DataSeries> &Properties() const override;
    bool onPricePane() const;
    std::size_t checkedIndex(int position) const;
    // The normalised value of a point of the series; none past the end, for an excluded point
    // or a zero deviation. Raises an Error below position 1.
    std::optional<double> normalised(int position) const;

    QString m_name;
    bool m_selected = false;
    QString m_chartName;
    int m_chartIndex = 0;
    qint32 m_color = 0;
    bool m_dirty = false;
    qint32 m_viewId = 0;
    qint32 m_origin = 0;
    QHash<int, quint32> m_pointColors;
    QHash<int, QString> m_pointTags;
};

} // namespace korvale
