#include "chart/Chart.h"
#include "chart/ChartColours.h"

#include "chart/ChartData.h"
#include "core/Global.h"
#include "market/MarketHost.h"
#include "market/PriceSeries.h"

#include <QLoggingCategory>
#include <QTimer>

namespace korvale {

namespace {

Q_LOGGING_CATEGORY(chartLog, "korvale.chart")

NullChartHost g_noWindow;

// Where an indicator pane's label sits, in pixels from its top-left corner.
const QPointF LabelPosition(2, 1);

// The bare class of an object: the word between the points of its class identifier.
QString bareClass(const QObject *object)
{
    return GetKeyFromPath(object->property("Class").toString());
}

} // namespace

Chart::Chart(ChartHost *host, QObject *parent)
    : QObject(parent), m_host(host ? host : &g_noWindow),
      m_priceChart(makePane(ChartNames::Price, 0, ChartColours::White)),
      m_volumeChart(makePane(ChartNames::Volume, 0, ChartColours::VolumeBackground)),
      m_redrawTimer(new QTimer(this))
{
    LoadIndicatorChart();
    IndicatorLabel(1)->SetCaption(QStringLiteral("Drag indicator onto chart."));
    m_redrawTimer->setSingleShot(true);
    m_redrawTimer->setTimerType(Qt::PreciseTimer);
    connect(m_redrawTimer, &QTimer::timeout, this, &Chart::RedrawTimer_Timer);
}

Chart::~Chart() = default;

void Chart::SetHost(ChartHost *host)
{
    m_host = host ? host : &g_noWindow;
}

Canvas *Chart::makePane(const QString &name, int index, quint32 backColor)
{
    auto *pane = new Canvas(name, index, this);
    pane->BackColor = backColor;
    return pane;
}

Canvas *Chart::IndicatorChart(int index) const
{
    if (index < 1 || index > IndicatorChartCount())
        return nullptr;
    return m_indicatorCharts[std::size_t(index - 1)];
}

CanvasLabel *Chart::IndicatorLabel(int index) const
{
    Canvas *pane = IndicatorChart(index);
    return pane ? static_cast<CanvasLabel *>(
                      pane->Item(QStringLiteral("IndicatorLabel"), pane->Index()))
                : nullptr;
}

Canvas *Chart::LoadIndicatorChart()
{
    const int index = IndicatorChartCount() + 1;
    Canvas *pane = makePane(ChartNames::Indicator, index, ChartColours::White);
    m_indicatorCharts.push_back(pane);
    auto *label = pane->AddItem<CanvasLabel>(QStringLiteral("IndicatorLabel"), index);
    label->SetPosition(LabelPosition);
    emit IndicatorChartLoaded(pane);
    return pane;
}

void Chart::UnloadIndicatorChart()
{
    if (IndicatorChartCount() <= 1)
        return;
    Canvas *pane = m_indicatorCharts.back();
    emit IndicatorChartUnloading(pane);
    m_indicatorCharts.pop_back();
    delete pane;
}

Canvas *Chart::Pane(const QString &chartName, int chartIndex) const
{
    if (chartName == ChartNames::Price)
        return m_priceChart;
    if (chartName == ChartNames::Volume)
        return m_volumeChart;
    if (chartName == ChartNames::Indicator)
        return IndicatorChart(chartIndex);
    return nullptr;
}

Canvas *Chart::ObjectsChart(const QObject *object)
{
    if (!object)
        return nullptr;
    const QString kind = bareClass(object);
    if (kind == QLatin1String("PriceSeries"))
        return m_priceChart;
    if (kind != QLatin1String("DataSeries") && kind != QLatin1String("TrendLine"))
        return nullptr;
    const QString chartName = object->property("ChartName").toString();
    const int index = object->property("ChartIndex").toInt();
    Canvas *pane = Pane(chartName, index);
    const QString key = object->property("Key").toString();
    if (!pane && chartName == ChartNames::Indicator && !m_missingPanesLogged.contains(key)) {
        m_missingPanesLogged.insert(key);
        qCWarning(chartLog) << "No indicator pane" << index << "for" << key << "- it is not drawn";
    }
    return pane;
}

void Chart::RefreshChart(Canvas *pane, bool noCls)
{
    if (!State.RedrawOn || !pane || !CurrentPriceSeriesOrNull())
        return;
    if (pane == m_priceChart)
        DrawPriceChart(noCls);
    else if (pane == m_volumeChart)
        DrawVolumeChart(noCls);
    else if (pane->Name() == ChartNames::Indicator)
        DrawIndicatorChart(pane->Index(), noCls);
    DrawSelectionMarks();
}

void Chart::ClearChartControls()
{
    m_host->ClearMarkers();
    m_priceChart->Cls();
    m_volumeChart->Cls();
    for (Canvas *pane : m_indicatorCharts)
        pane->Cls();
}

void Chart::SetCurrentPeriod(int period)
{
    const PriceSeries *main = CurrentPriceSeriesOrNull();
    const int count = main && main->Prices ? main->Prices->Count() : 0;
    State.CurrentPeriod = std::max(1, std::min(period, count));
    m_host->CurrentPeriodChanged(State.CurrentPeriod);
}

void Chart::SetCurrentChart(Canvas *pane)
{
    MakeCurrentChart(pane);
    QString text;
    if (pane && (pane->Name() == ChartNames::Price || pane->Name() == ChartNames::Volume))
        text = pane->Name();
    else if (pane && pane->Name() == ChartNames::Indicator)
        text = QStringLiteral("IndicatorChart(%1)").arg(pane->Index());
    m_host->SetStatusPanel(text);
}

void Chart::SetDragObject(QObject *object)
{
    static const QStringList diagramClasses = {
        QStringLiteral("DataSeries"),    QStringLiteral("FuzzySet"),
        QStringLiteral("FuzzyOperator"), QStringLiteral("Strategy"),
        QStringLiteral("PriceSeries"),   QStringLiteral("Macro")};
    const bool forDiagram = object && diagramClasses.contains(bareClass(object));
    m_host->SetDiagramDragObject(forDiagram ? object : nullptr);
    m_dragObject = object;
}

} // namespace korvale
