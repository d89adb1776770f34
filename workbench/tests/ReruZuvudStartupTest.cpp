#include "workbench/tests/MainWindowFixture.h"

#include "core/CommandActions.h"
#include "core/Database.h"
#include "core/Settings.h"
#include "core/ctlHScroll.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "market/Views.h"
#include "platform/FormRegistry.h"
#include "platform/ProgramFolder.h"
#include "platform/PropertyBag.h"
#include "platform/VB.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainStatusBar.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTreeWidget>
#include <optional>

// The main window's start-up: the window-state file, the symbol and view it starts on, the
// user's rights, and the windows of the last workspace.

using namespace korvale;

namespace {

using MainWindowStart = korvale::testing::MainWindowTest;

// The main window's file as a screen of 2400 x 1500 pixels left it: the window at `place`
// (pixels) filling that screen, and the splitter at `splitter` pixels when given.
PropertyBag savedOnALargerScreen(QPoint place, std::optional<float> splitter = std::nullopt)
{
    PropertyBag bag;
    bag.WriteProperty("Left", vb::PixelsToTwips(float(place.x())));
    bag.WriteProperty("Top", vb::PixelsToTwips(float(place.y())));
    bag.WriteProperty("Width", vb::PixelsToTwips(2400.0f));
    bag.WriteProperty("Height", vb::PixelsToTwips(1500.0f));
    if (splitter)
        bag.WriteProperty("VDividerLeft", vb::PixelsToTwips(*splitter));
    return bag;
}

TEST_F(MainWindowStart, WithoutUsableKeysTheDesignStands)
{
    PropertyBag bag;
    bag.WriteProperty("ScaleZoom", QStringLiteral("wide")); // does not convert
    ASSERT_TRUE(bag.WriteToProgramFolder("ReruZuvud"));
    ASSERT_TRUE(Start());
    const MainGeometry design = DesignGeometry(Main->Controls().ToolbarWidth());
    EXPECT_EQ(Main->Controls().Geometry.VDivider.left(), design.VDivider.left());
    EXPECT_EQ(Main->Controls().Geometry.HRDivider.top(), design.HRDivider.top());
    EXPECT_EQ(Main->chart().State.ScaleZoom, 0);
    EXPECT_FALSE(Main->Initializing());
    EXPECT_TRUE(Main->chart().State.RedrawOn);
    EXPECT_TRUE(Main->chart().State.TimeRedraw);
    EXPECT_EQ(QDir::current().absolutePath(), QDir(ProgramFolder()).absolutePath());
    // The price pane is current without being named in the status bar.
    EXPECT_EQ(Main->chart().CurrentChart(), Main->chart().PriceChart());
    EXPECT_EQ(Main->Status().PanelText(QStringLiteral("MessagePanel")), QString());
}

// Splitters that no layout can place (beyond the window, before the toolbar, no finite
// number) and a zoom that is no finite number leave the design's: the panes and the explorer
// are laid out side by side as without a file.
TEST_F(MainWindowStart, SplittersOutsideTheWindowLeaveTheDesign)
{
    ASSERT_TRUE(Start());
    Settle();
    const QRect designTree = Main->Controls().TreeView->geometry();
    const QRect designPrice = Main->Controls().Panes()[0]->geometry();
    Close();
    EXPECT_EQ(designTree, QRect(940, 0, 260, 360));
    EXPECT_EQ(designPrice.width(), 896);

    const std::pair<QVariant, QVariant> splitters[] = {
        {1e9f, 1e9f},
        {-50000.0f, -50000.0f},
        {0.0f, 20000.0f}, // before the toolbar; below the window
        {QStringLiteral("nan"), QStringLiteral("inf")},
        {QStringLiteral("-inf"), QStringLiteral("-1e39")},
    };
    for (const auto &[vertical, horizontal] : splitters) {
        PropertyBag bag;
        bag.WriteProperty("VDividerLeft", vertical);
        bag.WriteProperty("HRDividerTop", horizontal);
        bag.WriteProperty("ScaleZoom", QStringLiteral("nan"));
        ASSERT_TRUE(bag.WriteToProgramFolder("ReruZuvud"));
        ASSERT_TRUE(Start());
        Settle();
        const MainGeometry design = DesignGeometry(Main->Controls().ToolbarWidth());
        const MainGeometry &geometry = Main->Controls().Geometry;
        const std::string shown = (vertical.toString() + " " + horizontal.toString()).toStdString();
        EXPECT_EQ(geometry.VDivider.left(), design.VDivider.left()) << shown;
        EXPECT_EQ(geometry.HRDivider.top(), design.HRDivider.top()) << shown;
        EXPECT_EQ(Main->chart().State.ScaleZoom, 0) << shown;
        EXPECT_EQ(Main->Controls().TreeView->geometry(), designTree) << shown;
        EXPECT_EQ(Main->Controls().Panes()[0]->geometry(), designPrice) << shown;
        Close();
    }
}

// A stored width without a usable splitter place keeps the splitter at its design distance
// from the right edge, as a narrower or wider window does: the explorer keeps its width.
TEST_F(MainWindowStart, AStoredWidthWithoutASplitterKeepsTheExplorersWidth)
{
    for (const float width : {vb::PixelsToTwips(900.0f), vb::PixelsToTwips(1400.0f)}) {
        PropertyBag bag;
        bag.WriteProperty("Width", width);
        bag.WriteProperty("VDividerLeft", QStringLiteral("damaged"));
        ASSERT_TRUE(bag.WriteToProgramFolder("ReruZuvud"));
        ASSERT_TRUE(Start());
        Settle();
        EXPECT_EQ(Main->width(), int(vb::TwipsToPixels(width)));
        EXPECT_EQ(Main->Controls().TreeView->geometry(), QRect(Main->width() - 260, 0, 260, 360))
            << width;
        Close();
    }
}

TEST_F(MainWindowStart, TheWindowStateFileMovesTheWindowAndItsSplitters)
{
    PropertyBag bag;
    bag.WriteProperty("Left", 1500.0f);
    bag.WriteProperty("Width", 9000.0f);
    bag.WriteProperty("Top", 750.0f);
    bag.WriteProperty("Height", 6000.0f);
    bag.WriteProperty("VDividerLeft", 6000.0f);
    bag.WriteProperty("HRDividerTop", 2000.0f);
    bag.WriteProperty("ScaleZoom", 0.25f);
    ASSERT_TRUE(bag.WriteToProgramFolder("ReruZuvud"));
    ASSERT_TRUE(Start());
    // Left and Top place the frame, Width and Height size the contents.
    EXPECT_EQ(Main->frameGeometry().topLeft(), QPoint(100, 50));
    EXPECT_EQ(Main->size(), QSize(600, 400));
    EXPECT_EQ(Main->Controls().Geometry.VDivider.left(), 6000);
    EXPECT_EQ(Main->Controls().Geometry.HRDivider.top(), 2000);
    EXPECT_EQ(Main->chart().State.ScaleZoom, 0.25f);
    EXPECT_EQ(Main->Controls().TreeView->x(), (6000 + 60) / 15);
}

TEST_F(MainWindowStart, TheFirstFollowItemIsChartedWithTheMostRecentPeriodsShown)
{
    Follow("IBM", 400);
    Follow("AAPL", 100);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Main->Symbol(), QStringLiteral("AAPL")) << "the list is in ticker order";
    ASSERT_TRUE(Current().Symbol());
    EXPECT_EQ(Current().Symbol()->Ticker(), QStringLiteral("AAPL"));
    EXPECT_EQ(Current().View()->CurrentSymbol(), QStringLiteral("AAPL"));

    Main->SetSymbol("IBM");
    ASSERT_TRUE(Current().PriceSeries());
    const int bars = Current().PriceSeries()->Prices->Count();
    EXPECT_GE(bars, 250);
    const ChartState &state = Main->chart().State;
    EXPECT_EQ(state.StudyPeriods, 250);
    EXPECT_EQ(Main->Controls().HScroll->Max(), bars - 250 + 1);
    EXPECT_EQ(state.FirstDisplayPeriod, bars - 250 + 1);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(MainWindowStart, AnEmptyFollowListLeavesTheSymbolUnset)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Main->Symbol(), QString());
    EXPECT_FALSE(Current().Symbol());
    EXPECT_EQ(Main->Controls().HScroll->Max(), 1);
}

TEST_F(MainWindowStart, AdministerShowsOnlyWithMultiUserAndTheRight)
{
    Globals.Settings.MultiUser = true;
    ASSERT_TRUE(SaveSettings());
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Main->Commands().Visible("mnuStdAdminister"));
    EXPECT_TRUE(Main->Commands().Enabled("mnuStdFileImport"));
    Close();

    // The seed user without rights.
    ASSERT_TRUE(OpenDatabase());
    ASSERT_EQ(Globals.MainConnection->ExecuteSQL(
                  "UPDATE \"User\" SET \"Permissions\" = 0 WHERE \"Id\" = 1"),
              0);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Main->Commands().Visible("mnuStdAdminister"));
    for (const char *item : {"mnuStdFileNewSymbol", "mnuStdFileImport", "mnuStdEditTickData",
                             "mnuCrosshairTickData", "mnuStdToolsUtilities"})
        EXPECT_FALSE(Main->Commands().Enabled(item)) << item;
}

TEST_F(MainWindowStart, TheChartPageComingBackOffersNoTickDataToAUserWhoMayNotEditPrices)
{
    Globals.Settings.MultiUser = true;
    ASSERT_TRUE(SaveSettings());
    ASSERT_EQ(Globals.MainConnection->ExecuteSQL(
                  "UPDATE \"User\" SET \"Permissions\" = 3 WHERE \"Id\" = 1"),
              0);
    ASSERT_TRUE(Start());
    QTabBar *pages = Main->Controls().TabStrip;
    pages->setCurrentIndex(1);
    pages->setCurrentIndex(0);
    EXPECT_FALSE(Main->Commands().Enabled("mnuStdEditTickData"));
    EXPECT_FALSE(Main->Commands().Trigger("mnuCrosshairTickData"));
    EXPECT_FALSE(Main->Commands().Trigger("mnuStdEditTickData"));
    Close();

    ASSERT_TRUE(OpenDatabase());
    Globals.Settings.MultiUser = false;
    ASSERT_TRUE(SaveSettings());
    ASSERT_TRUE(Start());
    Main->Controls().TabStrip->setCurrentIndex(1);
    EXPECT_FALSE(Main->Commands().Enabled("mnuStdEditTickData"));
    Main->Controls().TabStrip->setCurrentIndex(0);
    EXPECT_TRUE(Main->Commands().Enabled("mnuStdEditTickData"));
}

TEST_F(MainWindowStart, TheWorkspacesWindowsReopenAndUnknownOnesArePassedOver)
{
    PropertyBag workspace;
    workspace.WriteProperty("OpenForms",
                            QStringLiteral("ReruZuvud,IntradayChart,frmNoSuchWindow,frmReport,"));
    ASSERT_TRUE(workspace.WriteToProgramFolder("Startup"));
    ASSERT_TRUE(Start());
    QObject *report = FindForm("frmReport");
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->property("visible").toBool());
    EXPECT_TRUE(IsFormLoaded("IntradayChart"));
    EXPECT_FALSE(IsFormLoaded("frmNoSuchWindow"));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(MainWindowStart, WithoutAUsableConnectionTheWindowUnloadsItselfSilently)
{
    // The program folder lies below a plain file: the database can't be opened.
    QFile blocker(Path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("KORVALE_HOME", Path("blocker/home").toUtf8());
    Globals.MainConnection.reset();
    Globals.PriceConnection.reset();
    Globals.ActiveConnectionString.clear();
    Dialogs.Prompts.clear();

    auto *main = new ReruZuvud;
    EXPECT_FALSE(main->Form_Initialize());
    EXPECT_FALSE(Globals.MainConnection);
    EXPECT_FALSE(Globals.ObjectCollections) << "the application was shut down";
    // Only the database's own messages; the window adds none.
    EXPECT_FALSE(Dialogs.Prompts.isEmpty());
    for (const auto &prompt : Dialogs.Prompts) {
        EXPECT_NE(prompt.title, QStringLiteral("Error Loading ReruZuvud"));
        EXPECT_NE(prompt.text, QStringLiteral("Unable to make a database connection."));
    }
    delete main;
}

// On the 1600 x 1000 test screen the design size fits and stands; a size saved on a larger
// screen is brought down to the screen's free area at the start.
TEST_F(MainWindowStart, TheWindowNeverStartsLargerThanTheScreen)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Main->Controls().size(), QSize(1200, 720));
    Close();

    ASSERT_TRUE(savedOnALargerScreen({0, 0}).WriteToProgramFolder("ReruZuvud"));
    ASSERT_TRUE(Start());
    const QSize border = Main->frameGeometry().size() - Main->size();
    EXPECT_EQ(Main->size(), QSize(1600, 1000) - border);
}

// The explorer keeps the width it was left with when a window saved on a larger screen is
// brought down to this one: the splitter keeps its distance from the right edge.
TEST_F(MainWindowStart, AWindowBroughtDownToTheScreenKeepsItsExplorersWidth)
{
    ASSERT_TRUE(savedOnALargerScreen({0, 0}, 2000).WriteToProgramFolder("ReruZuvud"));
    ASSERT_TRUE(Start());
    Settle();
    const MainGeometry &geometry = Main->Controls().Geometry;
    const float explorerWidth =
        vb::PixelsToTwips(float(Main->width())) - float(geometry.VDivider.left());
    EXPECT_NEAR(explorerWidth, vb::PixelsToTwips(400.0f), vb::PixelsToTwips(20.0f));
}

// A run on a screen too small for the saved window (a smaller screen, or 144 dpi, where the
// same screen has two thirds of the pixels) does not shrink the window of the next run: left
// as it opened, the window writes back the place, size and splitter of its file; resized by
// the person, it writes what the person made.
TEST_F(MainWindowStart, AWindowBroughtDownToTheScreenComesBackAtItsOwnSizeNextTime)
{
    const PropertyBag bag = savedOnALargerScreen({120, 80}, 2000);
    ASSERT_TRUE(bag.WriteToProgramFolder("ReruZuvud"));
    ASSERT_TRUE(Start());
    Settle();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(available.contains(Main->frameGeometry()));
    Close();
    PropertyBag written = PropertyBag::ReadFromProgramFolder("ReruZuvud");
    for (const char *key : {"Left", "Top", "Width", "Height", "VDividerLeft"})
        EXPECT_EQ(written.ReadProperty(key).toFloat(), bag.ReadProperty(key).toFloat()) << key;

    ASSERT_TRUE(Start());
    Main->resize(1000, 700);
    Settle();
    Close();
    written = PropertyBag::ReadFromProgramFolder("ReruZuvud");
    EXPECT_EQ(written.ReadProperty("Width").toFloat(), vb::PixelsToTwips(1000.0f));
    EXPECT_EQ(written.ReadProperty("Height").toFloat(), vb::PixelsToTwips(700.0f));
}

// A database without any view: the window starts on a new view named "View", listed (bold)
// in the explorer's Views folder and named in the status bar; no row is written for it until
// it is saved.
TEST_F(MainWindowStart, WithoutAnyViewTheNewViewIsNamedAndListedButNotStored)
{
    Follow("IBM", 20);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Current().View());
    EXPECT_EQ(Current().View()->Name(), QStringLiteral("View"));
    EXPECT_EQ(Current().View()->RecId, 0);
    ASSERT_EQ(Globals.Views->Count(), 1);
    EXPECT_EQ(Globals.Views->Item(1), Current().View());
    EXPECT_EQ(Main->Status().PanelText(QStringLiteral("View")), QStringLiteral("View"));
    Explorer &explorer = Main->Explorer();
    ExplorerItem *node = explorer.Node(QStringLiteral("View.View"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->parent(), explorer.Node(QStringLiteral("Views.Views")));
    EXPECT_TRUE(explorer.Bold(node));
    const QString count = QStringLiteral("SELECT COUNT(*) FROM \"View\"");
    EXPECT_EQ(Rows(count), QList<QStringList>{{"0"}});

    ASSERT_TRUE(Current().View()->Save());
    EXPECT_EQ(Rows(count), QList<QStringList>{{"1"}});
}

TEST_F(MainWindowStart, TheStatusBarNamesTheViewItStartsOn)
{
    View saved;
    saved.SetName(QStringLiteral("Trend"));
    ASSERT_TRUE(saved.Save());
    ASSERT_TRUE(Start());
    EXPECT_EQ(Current().View()->Name(), QStringLiteral("Trend"));
    EXPECT_EQ(Main->Status().PanelText(QStringLiteral("View")), QStringLiteral("Trend"));
}

// The candles of the symbol shown are drawn on the price pane once the window is up.
TEST_F(MainWindowStart, TheChartPageShowsTheSymbolOnTheCurrentView)
{
    Follow("IBM", 400);
    ASSERT_TRUE(Start());
    QWidget *price = Main->Controls().Panes()[0];
    ASSERT_TRUE(price->isVisible());
    const QImage shown = price->grab().toImage();
    int coloured = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            coloured += shown.pixelColor(x, y) != Qt::white;
    EXPECT_GT(coloured, shown.width() * 10) << "candles, grid and axis";
}

} // namespace
