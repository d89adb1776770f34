#include "workbench/MainClientArea.h"

#include "chart/Chart.h"
#include "chart/ChartWidget.h"
#include "core/PropertyGrid.h"
#include "core/TwipRect.h"
#include "core/ctlHScroll.h"
#include "platform/CanvasWidget.h"
#include "platform/VB.h"
#include "workbench/MainToolbar.h"
#include "workbench/SplitterBar.h"

#include <QHeaderView>
#include <QTabBar>
#include <QTreeWidget>

namespace korvale {

namespace {

QFrame *crosshairFrame(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setAutoFillBackground(true);
    frame->setBackgroundRole(QPalette::WindowText);
    frame->hide();
    return frame;
}

} // namespace

MainClientArea::MainClientArea(Chart &chart, CommandActions &actions, QWidget *parent)
    : QWidget(parent), ToolbarMain(new MainToolbar(actions, this)),
      ChartPage(new ChartWidget(chart, this)), Plexaran(this), HScroll(new ctlHScroll(this)),
      TabStrip(new QTabBar(this)),
      VDivider(new SplitterBar(Qt::Vertical, QStringLiteral("VDivider"), this)),
      HRDivider(new SplitterBar(Qt::Horizontal, QStringLiteral("HRDivider"), this)),
      TreeView(new QTreeWidget(this)), ctlProperties(new PropertyGrid(this)),
      Hcrosshair(crosshairFrame(QStringLiteral("Hcrosshair"), this)),
      Vcrosshair(crosshairFrame(QStringLiteral("Vcrosshair"), this)), m_chart(chart)
{
    setObjectName(QStringLiteral("ReruZuvudClient"));
    HScroll->setObjectName(QStringLiteral("HScroll"));
    // Made on the chart column like the panes it covers, and reached by the keyboard where
    // they are.
    Plexaran.WhenMade([this](plxr::Plexaran &diagram) {
        diagram.setObjectName(QStringLiteral("Plexaran"));
        diagram.hide();
        diagram.setGeometry(TwipsToPixelRect(Geometry.Plexaran));
        QWidget::setTabOrder(HScroll->previousInFocusChain(), &diagram);
    });

    TabStrip->setObjectName(QStringLiteral("TabStrip"));
    TabStrip->setShape(QTabBar::RoundedSouth);
    TabStrip->setDrawBase(false);
    TabStrip->setExpanding(false);
    TabStrip->addTab(QStringLiteral("Charts"));
    TabStrip->setTabData(0, QStringLiteral("Charts"));
    TabStrip->setTabToolTip(0, QStringLiteral("View Technical Charts"));
    TabStrip->addTab(QStringLiteral("Strategy"));
    TabStrip->setTabData(1, QStringLiteral("Strategy"));
    TabStrip->setTabToolTip(1, QStringLiteral("View Stratgey"));

    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->header()->hide();
    ctlProperties->setObjectName(QStringLiteral("ctlProperties"));

    Geometry = DesignGeometry(ToolbarWidth());
    Geometry.TabStrip.setHeight(vb::PixelsToTwips(float(TabStrip->sizeHint().height())));
    Geometry.HScroll.setHeight(ctlHScroll::ControlHeight);
    // The keyboard goes through the controls in the order they are made: the panes, the
    // scroll bar, the tabs, the tree and the grid.
    Apply();
}

SplitterBar *MainClientArea::HDivider(int index) const
{
    return index >= 0 && index < HDividerCount() ? m_hDividers[std::size_t(index)] : nullptr;
}

std::vector<QWidget *> MainClientArea::Panes() const
{
    const auto &widgets = ChartPage->PaneWidgets();
    return std::vector<QWidget *>(widgets.begin(), widgets.end());
}

float MainClientArea::ToolbarWidth() const
{
    return ToolbarMain->isVisibleTo(this)
               ? vb::PixelsToTwips(float(ToolbarMain->sizeHint().width()))
               : 0;
}

QSizeF MainClientArea::ClientSize() const
{
    return PixelsToTwipSize(size());
}

void MainClientArea::matchDividers()
{
    while (m_hDividers.size() > Geometry.HDivider.size()) {
        delete m_hDividers.back();
        m_hDividers.pop_back();
    }
    while (m_hDividers.size() < Geometry.HDivider.size()) {
        auto *divider = new SplitterBar(Qt::Horizontal, QStringLiteral("HDivider"), this);
        divider->setProperty("Index", int(m_hDividers.size()));
        divider->show();
        m_hDividers.push_back(divider);
        emit DividerLoaded(divider);
    }
}

void MainClientArea::Apply()
{
    const MainGeometry &g = Geometry;
    ToolbarMain->setGeometry(0, 0, ToolbarMain->sizeHint().width(), height());

    // The chart page spans the panes; each pane is placed within it.
    const QRect page =
        TwipsToPixelRect(QRectF(g.PriceChart.left(), 0, g.PriceChart.width(), g.HScroll.top()));
    ChartPage->setGeometry(page);
    QList<QRect> panes{TwipsToPixelRect(g.PriceChart), TwipsToPixelRect(g.VolumeChart)};
    for (const QRectF &pane : g.IndicatorChart)
        panes << TwipsToPixelRect(pane);
    for (QRect &pane : panes)
        pane.translate(-page.topLeft());
    ChartPage->PlacePanes(panes);

    matchDividers();
    for (std::size_t i = 0; i < m_hDividers.size(); ++i) {
        m_hDividers[i]->setGeometry(TwipsToPixelRect(g.HDivider[i]));
        m_hDividers[i]->raise();
    }
    plxr::Plexaran *diagram = Plexaran.IfMade();
    if (diagram)
        diagram->setGeometry(TwipsToPixelRect(g.Plexaran));
    HScroll->setGeometry(TwipsToPixelRect(g.HScroll));
    TabStrip->setGeometry(TwipsToPixelRect(g.TabStrip));
    VDivider->setGeometry(TwipsToPixelRect(g.VDivider));
    HRDivider->setGeometry(TwipsToPixelRect(g.HRDivider));
    TreeView->setGeometry(TwipsToPixelRect(g.TreeView));
    ctlProperties->setGeometry(TwipsToPixelRect(g.ctlProperties));
    Hcrosshair->setGeometry(TwipsToPixelRect(g.Hcrosshair));
    Vcrosshair->setGeometry(TwipsToPixelRect(g.Vcrosshair));
    if (diagram && diagram->isVisibleTo(this))
        diagram->raise();
}

void MainClientArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ToolbarMain->setGeometry(0, 0, ToolbarMain->sizeHint().width(), height());
    emit Resized();
}

} // namespace korvale
