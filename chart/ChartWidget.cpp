#include "chart/ChartWidget.h"

#include "chart/Chart.h"
#include "platform/CanvasWidget.h"

#include <QVBoxLayout>

namespace korvale {

namespace {

// Shares of the page's height: the price pane takes the most, the volume pane and each
// indicator pane less.
constexpr int PriceStretch = 5;
constexpr int VolumeStretch = 2;
constexpr int IndicatorStretch = 2;

} // namespace

ChartWidget::ChartWidget(Chart &chart, QWidget *parent)
    : QWidget(parent), m_chart(chart), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("ChartPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(DividerPixels);
    addPane(chart.PriceChart(), PriceStretch);
    addPane(chart.VolumeChart(), VolumeStretch);
    for (int i = 1; i <= chart.IndicatorChartCount(); ++i)
        addPane(chart.IndicatorChart(i), IndicatorStretch);
    connect(&chart, &Chart::IndicatorChartLoaded, this,
            [this](Canvas *pane) { addPane(pane, IndicatorStretch); });
}

CanvasWidget *ChartWidget::PaneWidget(const Canvas *pane) const
{
    for (CanvasWidget *widget : m_panes)
        if (widget->canvas() == pane)
            return widget;
    return nullptr;
}

void ChartWidget::addPane(Canvas *pane, int stretch)
{
    auto *widget = new CanvasWidget(pane, this);
    m_layout->addWidget(widget, stretch);
    m_panes.push_back(widget);
    connect(widget, &CanvasWidget::Click, this, [this, pane] { m_chart.SetCurrentChart(pane); });
}

} // namespace korvale
