/*
 * Builds the main window, wires its parts together and takes it apart again, and passes status bar
 * and window events on to the objects that handle them. The constructor makes the controls first,
 * then the helpers that work on them, then the commands, and registers the window in Globals and
 * as a form at the end. The destructor withdraws those Globals entries and detaches the chart
 * while the members still exist.
 */
#include "workbench/ReruZuvud.h"

#include "portfolio/model/Portfolio.h"

#include "chart/ChartWidget.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/TwipRect.h"
#include "core/ctlHScroll.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "platform/FormRegistry.h"
#include "portfolio/model/Portfolio.h"
#include "strategy/StrategyPage.h"
#include "workbench/ChartCrosshair.h"
#include "workbench/ChartTrades.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainStatusBar.h"
#include "workbench/MainWindowCommands.h"
#include "workbench/ObjectHost.h"
#include "workbench/PositionMarks.h"
#include "workbench/SelectionFollower.h"
#include "workbench/WindowMenu.h"
#include "workbench/WindowSettings.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QTabBar>

namespace korvale {

namespace {
const QString WindowName = QStringLiteral("ReruZuvud");
}

// Members are initialised in the order the class declares them, so m_chart and m_commands must
// stay declared before m_client and m_menus, which take them as arguments.
ReruZuvud::ReruZuvud(QWidget *parent)
    : QMainWindow(parent), m_chart(this), m_commands(new CommandActions(this)),
      m_client(new MainClientArea(m_chart, *m_commands, this)), m_status(new MainStatusBar(this)),
      m_menus(new MainMenuBar(menuBar(), *m_commands, this))
{
    setObjectName(WindowName);
    setWindowTitle(ProgramTitle());
    // An accepted close deletes the window, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(m_client);
    setStatusBar(m_status);
    // The window's height includes the menu bar and the status bar; theirs are added so that the
    // central widget gets the design size.
    const QSize client = TwipsToPixelRect(QRectF(QPointF(), DesignClientSize())).size();
    resize(client.width(), client.height() + menuBar()->sizeHint().height() + m_status->height());

    connect(m_client, &MainClientArea::Resized, this, &ReruZuvud::Form_Resize);
    connect(&m_chart, &Chart::IndicatorChartLoaded, this, &ReruZuvud::paneLoaded);
    connect(m_client->HScroll, &ctlHScroll::Change, this, &ReruZuvud::HScroll_Change);
    // Index 0 is the chart page; any other index, even the -1 of a tab bar without tabs, gives
    // page 1.
    connect(m_client->TabStrip, &QTabBar::currentChanged, this,
            [this](int index) { SetChartView(index == 0 ? 0 : 1); });
    connectSplitters();
    m_settings = std::make_unique<WindowSettings>(*this);
    m_trades = std::make_unique<ChartTrades>(*this);
    m_positionMarks = std::make_unique<PositionMarks>(m_chart, *m_client);
    connectPanes();
    m_commands->SetCommand(QStringLiteral("mnuStdFileExit"), [this] { close(); });
    // The member Explorer() hides the class of that name here, hence the qualifier. m_explorer and
    // m_objects hold no valid pointer before these two assignments, so whatever uses Explorer() or
    // Objects() must come later.
    m_explorer = new korvale::Explorer(*this, *m_client->TreeView);
    m_objects = new ObjectHost(*this, *m_client->ctlProperties);
    connectExplorer();
    new SelectionFollower(*this, this);
    RegisterMainWindowCommands(*this);
    // A view switch hands the view's strategy to the strategy page.
    StrategyPage &strategies = StrategyPage::Of(*this);
    connect(this, &ReruZuvud::ViewEntered, &strategies,
            [&strategies](korvale::View &view) { strategies.SetCurrentOfView(view); });

    if (Globals *g = GlobalsOrNull()) {
        g->MarketHost = this;
        g->TrendLineHost = this;
        g->FollowListHost = this;
        g->PortfolioHost = this;
    }
    RegisterForm(this);
}

ReruZuvud::~ReruZuvud()
{
    // The window hides while all of it is there to hear its controls lose the focus; the
    // crosshair, which watches the controls and reads the window, goes before them.
    hide();
    delete findChild<ChartCrosshair *>(QStringLiteral("ChartCrosshair"),
                                       Qt::FindDirectChildrenOnly);
    // Each entry is cleared only while it still points to this window, so a host registered since
    // then keeps its place.
    if (Globals *g = GlobalsOrNull()) {
        if (g->MarketHost == this)
            g->MarketHost = nullptr;
        if (g->TrendLineHost == this)
            g->TrendLineHost = nullptr;
        if (g->FollowListHost == this)
            g->FollowListHost = nullptr;
        if (g->PortfolioHost == this)
            g->PortfolioHost = nullptr;
    }
    // The chart is a member and outlives this body; without a host it can't call back into a
    // window that is half destroyed.
    m_chart.SetHost(nullptr);
}

PropertySheet &ReruZuvud::Settings() const
{
    return *m_settings;
}

void ReruZuvud::DisplayProgressBar(bool on)
{
    m_status->DisplayProgressBar(on);
}

void ReruZuvud::RefreshStatusBar()
{
    if (const View *view = CurrentViewOrNull())
        m_status->SetPanelText(StatusKeys::View, view->Name());
    if (const auto portfolio = Portfolio())
        m_status->SetPanelText(StatusKeys::Portfolio, portfolio->Name());
}

void ReruZuvud::SetStrategyPanel(const QString &name)
{
    m_status->SetPanelText(StatusKeys::Strategy, name);
}

void ReruZuvud::RefreshWindowsMenu()
{
    korvale::RefreshWindowsMenu(*this);
}

void ReruZuvud::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; isActiveWindow()
    // lets only the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

// Esc asks a long loop to stop; the window's other keys are the controls' business.
void ReruZuvud::keyPressEvent(QKeyEvent *event)
{
    // The flag stays set until SetCancelRequest(false), and the key still goes on to the base
    // class.
    if (event->key() == Qt::Key_Escape)
        m_cancelRequest = true;
    QMainWindow::keyPressEvent(event);
}

} // namespace korvale
