#include "webdata/IntradayChart.h"

#include "platform/FormRegistry.h"
#include "platform/MenuBuilder.h"
#include "platform/PropertyBag.h"
#include "platform/VB.h"
#include "platform/WindowState.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace korvale {

namespace {

const QString WindowName = QStringLiteral("IntradayChart");
const QColor GridColour(0x80, 0x80, 0x80);
const QColor RisingColour(0x00, 0x80, 0x00);
const QColor FallingColour(0xC0, 0x00, 0x00);

// A pane the window paints.
class ChartPane : public QWidget
{
public:
    ChartPane(const QColor &background, std::function<void(QPainter &)> paint, QWidget *parent)
        : QWidget(parent), m_paint(std::move(paint))
    {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, background);
        setPalette(palette);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_paint(painter);
    }

private:
    std::function<void(QPainter &)> m_paint;
};

} // namespace

IntradayChart::IntradayChart(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("Intraday Chart"));
    setAttribute(Qt::WA_DeleteOnClose);
    connect(&m_model, &IntradayChartModel::Idle, this, [this] { m_waiting.Idle(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    PriceChart = new ChartPane(
        Qt::white, [this](QPainter &p) { paintPrices(p); }, this);
    PriceChart->setObjectName(QStringLiteral("PriceChart"));
    PriceChart->setFocusPolicy(Qt::StrongFocus);
    PriceChart->setContextMenuPolicy(Qt::CustomContextMenu);
    VolumeChart = new ChartPane(
        QColor(0xE0, 0xE0, 0xE0), [this](QPainter &p) { paintVolumes(p); }, this);
    VolumeChart->setObjectName(QStringLiteral("VolumeChart"));
    HScroll = new QScrollBar(Qt::Horizontal, this);
    HScroll->setObjectName(QStringLiteral("HScroll"));
    layout->addWidget(PriceChart, 4);
    layout->addWidget(VolumeChart, 1);
    layout->addWidget(HScroll);

    using namespace menus;
    const BuiltMenus built =
        BuildMenus({popup("mnuPopup", ""),
                    item("mnuPopupZoomIn", "mnuPopup", "Zoom &In", [this] { m_model.ZoomIn(); }),
                    item("mnuPopupZoomOut", "mnuPopup", "Zoom &Out", [this] { m_model.ZoomOut(); }),
                    separator("mnuPopupSep1", "mnuPopup"),
                    item("mnuPopupRefresh", "mnuPopup", "&Refresh", [this] { Update(); }),
                    separator("mnuPopupSep2", "mnuPopup"),
                    item("mnuPopupExit", "mnuPopup", "E&xit", [this] { close(); })},
                   nullptr, this);
    mnuPopup = built.Menu(QStringLiteral("mnuPopup"));
    mnuPopupZoomIn = built.Action(QStringLiteral("mnuPopupZoomIn"));
    mnuPopupZoomOut = built.Action(QStringLiteral("mnuPopupZoomOut"));
    mnuPopupRefresh = built.Action(QStringLiteral("mnuPopupRefresh"));
    mnuPopupExit = built.Action(QStringLiteral("mnuPopupExit"));
    connect(PriceChart, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { mnuPopup->popup(PriceChart->mapToGlobal(at)); });

    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    Timer->setInterval(1);
    connect(Timer, &QTimer::timeout, this,
            [this] { m_model.RequestIntradayChart(MainSymbol ? MainSymbol() : m_model.Symbol); });
    connect(&m_model, &IntradayChartModel::Changed, this, &IntradayChart::Draw);
    connect(HScroll, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_showingScroll)
            m_model.ScrollTo(value);
    });

    resize(int(vb::TwipsToPixels(9600)), int(vb::TwipsToPixels(6000)));
    RegisterForm(this);
    loadState();
}

IntradayChart::~IntradayChart() = default;

IntradayChart *IntradayChart::Instance(QWidget *owner)
{
    if (auto *chart = qobject_cast<IntradayChart *>(FindForm(WindowName)))
        return chart;
    return new IntradayChart(owner);
}

void IntradayChart::Update()
{
    Timer->start();
}

void IntradayChart::Draw()
{
    if (!m_model.Caption().isEmpty())
        setWindowTitle(m_model.Caption());
    showScroll();
    PriceChart->update();
    VolumeChart->update();
}

void IntradayChart::showScroll()
{
    const IntradayChartModel::ScrollRange scroll = m_model.Scroll();
    m_showingScroll = true;
    HScroll->setRange(scroll.Minimum, scroll.Maximum);
    HScroll->setPageStep(scroll.PageStep);
    HScroll->setValue(scroll.Position);
    m_showingScroll = false;
}

IntradayChart::Columns IntradayChart::columns(int width) const
{
    Columns c;
    const QFontMetricsF metrics(PriceChart->font());
    // Room for the widest label, and never less than 550 twips.
    double labels = 0;
    for (const double line : m_model.Prices().Lines)
        labels = std::max(labels, metrics.horizontalAdvance(IntradayChartModel::PriceLabel(line)));
    c.Margin = std::max(double(vb::TwipsToPixels(550)), labels + 4);
    const int periods = std::max(m_model.DisplayPeriods, 1);
    c.PerBar = std::max(width - c.Margin, 1.0) / periods;
    c.BarUnit = width / (c.Margin / c.PerBar + periods + 1);
    const int span = m_model.LastShown() - m_model.FirstShown();
    const double units = c.Margin / c.PerBar + periods + 1;
    c.BodyWidth = (span > 0 ? units / span / 2 : 0.5) * c.BarUnit;
    return c;
}

void IntradayChart::paintPrices(QPainter &painter) const
{
    const QRect area = PriceChart->rect();
    painter.setPen(Qt::black);
    const QString message = m_model.Message();
    if (!message.isEmpty()) {
        // A message wider than the pane wraps inside it, with a margin at either side.
        const int margin = painter.fontMetrics().averageCharWidth();
        painter.drawText(area.adjusted(margin, 0, -margin, 0), Qt::AlignCenter | Qt::TextWordWrap,
                         message);
        return;
    }
    const IntradayBars &bars = *m_model.Series();
    const int first = m_model.FirstShown();
    const int last = m_model.LastShown();
    const Columns c = columns(area.width());
    const QFontMetricsF metrics(painter.font());
    const double textHeight = metrics.height();
    const double height = area.height();

    // The time axis: a line under the dates, each date with its tick, the hour lines.
    painter.drawLine(QPointF(0, textHeight), QPointF(area.width(), textHeight));
    const IntradayChartModel::TimeAxis axis = m_model.Marks();
    for (const IntradayChartModel::DateMark &date : axis.Dates) {
        const double x = c.TimeX(date.Bar, first);
        painter.drawText(QPointF(x, metrics.ascent()), date.Text);
        painter.drawLine(QPointF(x, 0), QPointF(x, textHeight));
    }
    for (const IntradayChartModel::HourLine &hour : axis.Hours) {
        const double x = c.TimeX(hour.Bar, first);
        painter.setPen(GridColour);
        painter.drawLine(QPointF(x, textHeight), QPointF(x, height));
        painter.setPen(Qt::black);
        if (hour.Labelled)
            painter.drawText(QPointF(x, height - textHeight + metrics.ascent()),
                             QString::number(hour.Hour));
    }

    const IntradayChartModel::PriceScale scale = m_model.Prices();
    if (!scale.Drawable)
        return;
    const auto y = [&](double price) {
        return (scale.Top - price) / (scale.Top - scale.Bottom) * height;
    };
    for (const double line : scale.Lines) {
        painter.setPen(GridColour);
        painter.drawLine(QPointF(0, y(line)), QPointF(area.width(), y(line)));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(0, y(line) - textHeight + metrics.ascent()),
                         IntradayChartModel::PriceLabel(line));
    }
    for (int i = first; i <= last; ++i) {
        const IntradayBar &bar = bars[std::size_t(i - 1)];
        if (bar.Excluded)
            continue;
        const QColor colour = bar.Close > bar.Open ? RisingColour : FallingColour;
        const double x = c.BarX(i, first);
        const QLineF range(x, y(bar.High), x, y(bar.Low));
        painter.setPen(Qt::black);
        painter.drawLine(range);
        const double top = y(std::max(bar.Open, bar.Close));
        const double bottom = y(std::min(bar.Open, bar.Close));
        painter.fillRect(QRectF(x - c.BodyWidth / 2, top, c.BodyWidth, std::max(bottom - top, 1.0)),
                         colour);
        painter.setPen(colour);
        painter.drawLine(range);
    }
}

void IntradayChart::paintVolumes(QPainter &painter) const
{
    if (!m_model.Message().isEmpty())
        return;
    const IntradayBars &bars = *m_model.Series();
    const QRect area = VolumeChart->rect();
    const int first = m_model.FirstShown();
    const Columns c = columns(PriceChart->width());
    painter.setPen(GridColour);
    for (const IntradayChartModel::HourLine &hour : m_model.Marks().Hours) {
        const double x = c.TimeX(hour.Bar, first);
        painter.drawLine(QPointF(x, 0), QPointF(x, area.height()));
    }
    const qint64 most = m_model.VolumeMax();
    if (most <= 0)
        return;
    for (int i = first; i <= m_model.LastShown(); ++i) {
        const IntradayBar &bar = bars[std::size_t(i - 1)];
        if (bar.Excluded)
            continue;
        const double h = double(bar.Volume) / double(most) * area.height();
        painter.fillRect(
            QRectF(c.BarX(i, first) - c.BodyWidth / 2, area.height() - h, c.BodyWidth, h),
            bar.Close > bar.Open ? RisingColour : FallingColour);
    }
}

void IntradayChart::loadState()
{
    const PropertyBag bag = PropertyBag::ReadFromProgramFolder(WindowName);
    ReadWindowGeometry(this, bag, true);
    if (!bag.Contains(QStringLiteral("Left")))
        move(0, y());
    m_model.DisplayPeriods =
        std::max(0, bag.ReadProperty(QStringLiteral("DisplayPeriods"), 0).toInt());
}

void IntradayChart::saveState() const
{
    PropertyBag bag;
    WriteWindowGeometry(this, bag);
    bag.WriteProperty(QStringLiteral("DisplayPeriods"), m_model.DisplayPeriods);
    bag.WriteToProgramFolder(WindowName);
}

void IntradayChart::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

void IntradayChart::closeEvent(QCloseEvent *event)
{
    if (m_waiting.HoldClose(event))
        return;
    if (isMinimized() || isMaximized())
        showNormal();
    saveState();
    event->accept();
}

} // namespace korvale
