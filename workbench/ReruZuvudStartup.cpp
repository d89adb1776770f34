// The main window's start-up: its initialisation, the reopening of the last workspace's
// windows, the menu items the user's rights switch, and the first activation.
#include "workbench/ReruZuvud.h"

#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "core/CommandActions.h"
#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/SavedProperties.h"
#include "core/Settings.h"
#include "core/TwipRect.h"
#include "core/User.h"
#include "market/PSCollection.h"
#include "market/PriceSeries.h"
#include "market/Symbol.h"
#include "market/View.h"
#include "market/Views.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "platform/PropertyBag.h"
#include "platform/VB.h"
#include "platform/WindowState.h"
#include "workbench/Application.h"
#include "workbench/MainClientArea.h"
#include "workbench/PriceUpdateCommands.h"
#include "workbench/UserPermissions.h"
#include "workbench/WindowSettings.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <optional>

namespace korvale {

namespace {

const QString WindowName = QStringLiteral("ReruZuvud");

// A value of the window-state file as a Single; nothing when the key is missing or its text
// does not convert to a finite number, so that the design value stays.
std::optional<float> singleValue(const PropertyBag &bag, const QString &key)
{
    const QVariant value = bag.ReadProperty(key);
    bool ok = false;
    const float number = value.toFloat(&ok);
    if (!value.isValid() || !ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// A splitter's place from the window-state file when it lies between `low` and `high` (in
// twips); one outside would leave a column of no width, or panes wider than any screen.
std::optional<float> splitterValue(const PropertyBag &bag, const QString &key, float low,
                                   float high)
{
    const std::optional<float> place = singleValue(bag, key);
    if (!place || *place < low || *place > high)
        return std::nullopt;
    return place;
}

bool usable(const std::shared_ptr<DBConnection> &connection)
{
    return connection && connection->IsOpen();
}

} // namespace

bool ReruZuvud::Form_Initialize()
{
    // The window-state file: the geometry, the splitters and the price pane's zoom.
    readWindowStateFile();
    m_chart.State.RedrawOn = false;

    Globals &g = G();
    m_chart.State.ViewGrid = true;
    Current().SetPriceSeries(std::make_shared<PriceSeries>());
    m_initializing = true;
    m_trendlines = std::make_unique<TrendLines>();

    InitializeApplication();
    // Without a usable connection the program ends, saving what it can.
    if (!usable(g.MainConnection) || !usable(g.PriceConnection)) {
        Unload();
        return false;
    }
    m_chart.State.FirstDisplayPeriod = 1;
    if (const std::optional<PropertyItems> stored = LoadSavedProperties(WindowName, WindowName))
        m_settings->SetProperties(*stored);

    chooseSymbol();
    chooseView();
    RefreshStatusBar();
    SetChartView(0);
    m_chart.MakeCurrentChart(m_chart.PriceChart());
    ApplyUserPermissions();
    m_chart.State.TimeRedraw = true;
    SetView(Current().View());
    if (Current().View() && Current().View()->PSCollection)
        Current().SetPriceSeries(Current().View()->PSCollection->ChartSeries);

    CheckHistoryOnStart(*this, StartupMessage);
    // The symbol loads its prices and derives every series of the view; the chart is then
    // drawn from the scroll bar's place.
    SetSymbol(m_symbolText);
    m_chart.State.RedrawOn = true;
    HScroll_Change();
    RefreshTreeView();

    m_initializing = false;
    if (Current().View())
        Current().View()->SetDirty(false);
    QDir::setCurrent(ProgramFolder());
    OpenStartupForms();
    m_chart.State.TimeRedraw = true;
    return true;
}

void ReruZuvud::readWindowStateFile()
{
    const PropertyBag bag = PropertyBag::ReadFromProgramFolder(WindowName);
    const int designWidth = width();
    // A design size or a size saved on a larger screen (or at a lower scale) never makes the
    // window start beyond the screen; the splitter keeps its distance from the right edge,
    // as it does when the window is made narrower.
    const QRect read = ReadWindowGeometry(this, bag, false);
    const int readWidth = read.width();
    const int readHeight = read.height();
    MainGeometry &geometry = m_client->Geometry;
    // The vertical splitter between the toolbar and the window's right edge, as the layout
    // can place it; the horizontal one within the window's height.
    const float widthAllowance = MainFrame::WidthAllowance;
    const auto left = splitterValue(bag, QStringLiteral("VDividerLeft"),
                                    m_client->ToolbarWidth() + widthAllowance,
                                    vb::PixelsToTwips(float(readWidth)) - widthAllowance);
    if (left)
        geometry.VDivider.moveLeft(*left);
    // Its place was for the width read with it, or without one for the design's width.
    const int placedFor = left ? readWidth : designWidth;
    geometry.VDivider.translate(vb::PixelsToTwips(float(width() - placedFor)), 0);
    if (const auto top = splitterValue(bag, QStringLiteral("HRDividerTop"), 0,
                                       vb::PixelsToTwips(float(readHeight))))
        geometry.HRDivider.moveTop(*top);
    m_chart.State.ScaleZoom = singleValue(bag, QStringLiteral("ScaleZoom")).value_or(0);
    if (bag.ReadProperty(WindowStateKey).toInt() == MaximizedState)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// The symbol of the window's symbol text when it is followed, else the first follow item's.
void ReruZuvud::chooseSymbol()
{
    Globals &g = G();
    if (!g.FollowList)
        return;
    Current().SetSymbol(m_symbolText, g.FollowList->GetSymbol(m_symbolText));
    if (Current().Symbol() || g.FollowList->Count() == 0)
        return;
    if (const std::shared_ptr<korvale::Symbol> first = g.FollowList->Item(1)->SymbolObject) {
        m_symbolText = first->Ticker();
        Current().SetSymbol(m_symbolText, first);
    } else {
        Current().SetSymbol(m_symbolText, nullptr);
    }
}

// Without a current view (the saved one is gone) the first view. A user without any view
// gets the new view that start-up made, filed among the views under the name a new view
// takes ("View"); it is stored once it is saved, like any new view.
void ReruZuvud::chooseView()
{
    Globals &g = G();
    if (g.Views && g.Views->Count() > 0) {
        if (!Current().View())
            Current().SetView(g.Views->Item(1));
        return;
    }
    if (!Current().View())
        Current().SetView(std::make_shared<View>());
    if (g.Views)
        g.Views->Add(Current().View());
}

// The user whose rights decide is the current one; the start-up loads that user only after
// the window, so until then the rights are read from a user loaded for the purpose. A user
// that can't be loaded has no rights.
void ReruZuvud::ApplyUserPermissions()
{
    const Globals &g = G();
    std::shared_ptr<User> user = Current().User();
    if (!user && g.Settings.MultiUser)
        user = LoadUser(Current().UserId());
    const auto allowed = [&user](qint32 permission) {
        return user && user->GetPermission(permission);
    };
    for (const PermissionSwitch &change : UserPermissionSwitches(g.Settings.MultiUser, allowed)) {
        if (change.Visible)
            m_commands->SetVisible(change.Item, change.Value);
        else
            m_commands->SetEnabled(change.Item, change.Value);
        if (change.Item == QLatin1String("mnuStdEditTickData"))
            m_tickDataAllowed = change.Value;
    }
}

void ReruZuvud::OpenStartupForms()
{
    const PropertyBag bag = PropertyBag::ReadFromProgramFolder(QStringLiteral("Startup"));
    m_startupWindows.Open(bag.ReadProperty(QStringLiteral("OpenForms")).toString());
}

// At the first activation a window that lies off a single screen is pulled back onto it; at
// every activation the Window menu is brought up to date.
void ReruZuvud::Form_Activate()
{
    if (!m_onScreenChecked) {
        m_onScreenChecked = true;
        // The frame is known now.
        FitWindowToScreen(this);
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRectF window = PixelsToTwipRect(frameGeometry());
            const QRectF moved =
                KeepOnScreen(window, PixelsToTwipSize(screen->geometry().size()), CountMonitors());
            if (moved != window)
                move(TwipsToPixelRect(moved).topLeft());
        }
    }
    Dialogs().DoEvents();
    RefreshWindowsMenu();
}

} // namespace korvale
