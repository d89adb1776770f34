// The person's mouse on the chart in the main window: picking series, moving them between
// panes and the crosshair.
#include "workbench/tests/MainWindowFixture.h"

#include "annotations/TrendLine.h"
#include "chart/ChartWidget.h"
#include "chart/Crosshair.h"
#include "core/CommandActions.h"
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "market/DSCollection.h"
#include "market/MarketHost.h"
#include "market/PSCollection.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "platform/CanvasWidget.h"
#include "workbench/ChartCrosshair.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainStatusBar.h"
#include "workbench/StatusPanels.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace korvale;

namespace {

class ChartPointer : public korvale::testing::MainWindowTest
{
protected:
    void SetUp() override
    {
        Follow("IBM", 300);
        ASSERT_TRUE(Start());
        Main->SetSymbol("IBM");
        Settle();
        ASSERT_TRUE(Current().PriceSeries());
    }
    CanvasWidget *paneWidget(Canvas *pane) { return Main->Controls().ChartPage->PaneWidget(pane); }
    // The pixel of a point of a pane's scale.
    static QPoint pixel(Canvas *pane, float x, float y) { return pane->ToPixel(x, y).toPoint(); }
    // Draws a line with the line tool on the price pane, and leaves it unselected.
    void drawLine(const QPoint &start, const QPoint &end)
    {
        Chart &chart = Main->chart();
        CanvasWidget *widget = paneWidget(chart.PriceChart());
        chart.SetDrawingLine(true);
        QTest::mouseClick(widget, Qt::LeftButton, {}, start);
        QTest::mouseClick(widget, Qt::LeftButton, {}, end);
        ASSERT_FALSE(chart.State.DrawingLine);
        QTest::mouseClick(widget, Qt::LeftButton, {},
                          QPoint(widget->width() / 2, widget->height() / 2));
        ASSERT_EQ(chart.SelectedLine(), nullptr);
    }
    const Price &shownBar(int offset)
    {
        return Current()
            .PriceSeries()
            ->Prices->Bars()[std::size_t(Main->chart().State.FirstDisplayPeriod + offset - 1)];
    }
};

TEST_F(ChartPointer, AClickOnABarSelectsThePriceSeries)
{
    ASSERT_TRUE(Main);
    Chart &chart = Main->chart();
    const int period = chart.State.FirstDisplayPeriod + 5;
    const Price &bar = shownBar(5);
    QTest::mouseClick(paneWidget(chart.PriceChart()), Qt::LeftButton, {},
                      pixel(chart.PriceChart(), float(period), (bar.LowPrice + bar.HighPrice) / 2));
    EXPECT_TRUE(Current().PriceSeries()->Selected());
    EXPECT_EQ(Main->CurrentSeries(), Current().PriceSeries().get());
    // A click far above the bars takes the selection away.
    QTest::mouseClick(paneWidget(chart.PriceChart()), Qt::LeftButton, {}, QPoint(200, 2));
    EXPECT_FALSE(Current().PriceSeries()->Selected());
}

TEST_F(ChartPointer, AClickOnAnEmptyPlaceOfThePricePaneShowsTheWindowsSettings)
{
    Chart &chart = Main->chart();
    const int period = chart.State.FirstDisplayPeriod + 5;
    const Price &bar = shownBar(5);
    QTest::mouseClick(paneWidget(chart.PriceChart()), Qt::LeftButton, {},
                      pixel(chart.PriceChart(), float(period), (bar.LowPrice + bar.HighPrice) / 2));
    PropertyGrid &grid = *Main->Controls().ctlProperties;
    ASSERT_NE(grid.Subject().get(), &Main->Settings());

    QTest::mouseClick(paneWidget(chart.PriceChart()), Qt::LeftButton, {}, QPoint(200, 2));
    EXPECT_EQ(grid.Subject().get(), &Main->Settings());
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "PriceChart");
}

// A new StudyPeriods typed into the window's settings, which a click on an empty place of the
// price pane shows, and Enter: the bars are read anew over that many periods, and the grid goes
// on showing the settings with the typing still in that row. The tree highlights no node, as
// before (the follow item's stays bold).
TEST_F(ChartPointer, ANewStudyPeriodsTypedIntoTheSettingsKeepsThemAndTheRowInTheGrid)
{
    Chart &chart = Main->chart();
    QApplication::setActiveWindow(Main);
    QTest::mouseClick(paneWidget(chart.PriceChart()), Qt::LeftButton, {}, QPoint(200, 2));
    PropertyGrid &grid = *Main->Controls().ctlProperties;
    ASSERT_EQ(grid.Subject().get(), &Main->Settings());
    ASSERT_EQ(HighlightedNode(), "");
    const auto edit = [&grid] {
        const auto *editor = dynamic_cast<TextPropertyEditor *>(grid.Editor("StudyPeriods"));
        return editor ? editor->Edit : nullptr;
    };
    ASSERT_NE(edit(), nullptr);
    ASSERT_EQ(edit()->text(), "250");
    QTest::mouseClick(edit(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), edit());
    QTest::keyClick(edit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit(), "100");
    QTest::keyClick(edit(), Qt::Key_Return);
    QCoreApplication::processEvents();

    EXPECT_EQ(chart.State.StudyPeriods, 100);
    EXPECT_EQ(Current().PriceSeries()->Prices->Count(), 100);
    EXPECT_EQ(Main->CurrentObject(), Main.data());
    EXPECT_EQ(grid.Subject().get(), &Main->Settings());
    ASSERT_NE(edit(), nullptr);
    EXPECT_EQ(edit()->text(), "100");
    EXPECT_EQ(QApplication::focusWidget(), edit());
    EXPECT_EQ(HighlightedNode(), "");
    EXPECT_TRUE(Main->Explorer().Bold(Main->Explorer().Node("FollowItem.IBM")));
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "PriceChart");
}

// The window's settings in the grid show the periods the chart shows after every zoom, however
// it was asked for: the wheel with Ctrl, the View menu (which its keys open), the toolbar.
TEST_F(ChartPointer, TheWindowsSettingsInTheGridFollowEveryZoom)
{
    Chart &chart = Main->chart();
    CanvasWidget *price = paneWidget(chart.PriceChart());
    QTest::mouseClick(price, Qt::LeftButton, {}, QPoint(200, 2));
    PropertyGrid &grid = *Main->Controls().ctlProperties;
    ASSERT_EQ(grid.Subject().get(), &Main->Settings());
    const auto shown = [&grid] {
        const auto *editor = dynamic_cast<TextPropertyEditor *>(grid.Editor("DisplayPeriods"));
        return editor ? editor->Edit->text() : QString();
    };
    ASSERT_EQ(shown(), "250");
    const auto wheel = [price](int angle) {
        const QPointF at(200, 20);
        QWheelEvent turn(at, price->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                         Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(price, &turn);
    };
    CommandActions &commands = Main->Commands();
    struct Case
    {
        const char *zoom;
        std::function<void()> ask;
        QString periods;
    };
    const std::vector<Case> cases = {
        {"Ctrl and the wheel forward", [&] { wheel(120); }, "125"},
        {"Ctrl and the wheel back", [&] { wheel(-120); }, "250"},
        {"View > Zoom > In", [&] { commands.Trigger("mnuStdViewZoomIn"); }, "125"},
        {"the toolbar's Zoom In", [&] { commands.Trigger("ZoomIn"); }, "62"},
        {"the toolbar's Zoom Out", [&] { commands.Trigger("ZoomOut"); }, "124"},
        {"View > Zoom > Out", [&] { commands.Trigger("mnuStdViewZoomOut"); }, "248"},
    };
    for (const Case &c : cases) {
        c.ask();
        EXPECT_EQ(QString::number(chart.State.DisplayPeriods), c.periods) << c.zoom;
        EXPECT_EQ(shown(), c.periods) << c.zoom;
        EXPECT_EQ(grid.Subject().get(), &Main->Settings()) << c.zoom;
    }
}

// The click that ends a press names what the press picked in the status bar, as the grid
// shows it: the price series, then a line drawn with the line tool.
TEST_F(ChartPointer, TheStatusBarNamesTheSeriesOrLineAClickPicks)
{
    Chart &chart = Main->chart();
    Canvas *price = chart.PriceChart();
    CanvasWidget *widget = paneWidget(price);
    const int period = chart.State.FirstDisplayPeriod + 5;
    const Price &bar = shownBar(5);
    QTest::mouseClick(widget, Qt::LeftButton, {},
                      pixel(price, float(period), (bar.LowPrice + bar.HighPrice) / 2));
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), Current().PriceSeries()->Name);

    const QPoint start(widget->width() / 4, 10);
    const QPoint end(widget->width() / 2, 10);
    drawLine(start, end);

    QTest::mouseClick(widget, Qt::LeftButton, {}, (start + end) / 2);
    ASSERT_NE(chart.SelectedLine(), nullptr);
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "TrendLine");
    EXPECT_EQ(Main->CurrentObject(), static_cast<QObject *>(chart.SelectedLine()));
}

// From the keyboard the focused pane opens the popup the right button opens: the Edit menu, or
// the line's menu while a line is selected.
TEST_F(ChartPointer, TheMenuKeyOnAFocusedPaneOpensItsPopup)
{
    Chart &chart = Main->chart();
    CanvasWidget *widget = paneWidget(chart.PriceChart());
    const QPoint start(widget->width() / 4, 10);
    const QPoint end(widget->width() / 2, 10);
    drawLine(start, end);
    QMenu *edit = Main->Menus().Menu(QStringLiteral("mnuStdEdit"));
    QMenu *line = Main->Menus().Menu(QStringLiteral("mnuTrendline"));
    QTest::keyClick(widget, Qt::Key_Menu);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_FALSE(line->isVisible());
    edit->close();

    QTest::mouseClick(widget, Qt::LeftButton, {}, (start + end) / 2);
    ASSERT_NE(chart.SelectedLine(), nullptr);
    QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(line->geometry().contains(widget->mapToGlobal(widget->rect().center())));
    line->close();
}

TEST_F(ChartPointer, AShiftDragMovesTheSelectedSeriesToAnotherPane)
{
    Chart &chart = Main->chart();
    Canvas *second = chart.InsertChart();
    Settle();
    auto series = std::make_shared<DataSeries>();
    series->Formula = QStringLiteral("RSI(?,14)");
    series->SetName(series->Formula);
    series->SetChartName(ChartNames::Indicator);
    series->SetChartIndex(1);
    Current().View()->DSCollection->Add(series);
    series->SetSelected(true);
    Main->SetCurrentSeries(series.get());

    // The platform's drag ends at once without a display: given up, it leaves every pane
    // taking drops.
    QTest::mousePress(paneWidget(chart.IndicatorChart(1)), Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(50, 20));
    EXPECT_TRUE(chart.AcceptsDrops(*chart.PriceChart()));
    EXPECT_EQ(chart.DragObject(), nullptr);
    EXPECT_TRUE(series->Selected());

    // Dropped on the second pane with Shift held, the move carries its text there.
    QMimeData data;
    data.setText(chart.StartSeriesDrag(*chart.IndicatorChart(1)));
    CanvasWidget *target = paneWidget(second);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragEnterEvent refused(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(paneWidget(chart.PriceChart()), &refused);
    EXPECT_FALSE(refused.isAccepted()) << "the price pane takes no series";
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(series->ChartIndex(), 2);
    EXPECT_FALSE(series->Selected());
    EXPECT_TRUE(chart.AcceptsDrops(*chart.PriceChart()));
}

// In the crosshair mode the read-out box has the focus: the menu key opens the crosshair's
// menu at the crossing, the right button on the box opens it at the pointer, as on the panes.
TEST_F(ChartPointer, TheMenuKeyInTheCrosshairModeOpensTheCrosshairMenu)
{
    ASSERT_TRUE(Main->Commands().Trigger(QStringLiteral("mnuStdToolsCrosshair")));
    MainClientArea &c = Main->Controls();
    const QRect price = paneWidget(Main->chart().PriceChart())->geometry();
    QTest::mouseClick(c.ChartPage, Qt::LeftButton, {}, price.center());
    QLineEdit *yBox = ChartCrosshair::Of(*Main).YBox();
    QMenu *menu = Main->Menus().Menu(QStringLiteral("mnuCrosshair"));
    const QPoint crossing = c.mapToGlobal(QPoint(c.Vcrosshair->x(), c.Hcrosshair->y()));
    for (const auto &[key, modifiers] :
         {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        QTest::keyClick(yBox, key, modifiers);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->pos(), crossing);
        menu->hide();
    }
    const QPoint inBox(4, yBox->height() / 2);
    QTest::mouseClick(yBox, Qt::RightButton, {}, inBox);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), yBox->mapToGlobal(inBox));
    menu->hide();
}

TEST_F(ChartPointer, TheCrosshairFollowsTheLeftButton)
{
    Chart &chart = Main->chart();
    MainClientArea &c = Main->Controls();
    ASSERT_TRUE(Main->Commands().Trigger(QStringLiteral("mnuStdToolsCrosshair")));
    ASSERT_TRUE(chart.State.Crosshairs);
    EXPECT_FALSE(paneWidget(chart.PriceChart())->isEnabled());
    QLineEdit *yBox = ChartCrosshair::Of(*Main).YBox();
    EXPECT_TRUE(yBox->isVisible());

    ChartWidget *page = c.ChartPage;
    const QRect price = paneWidget(chart.PriceChart())->geometry();
    const QPoint at(price.left() + price.width() / 2, price.top() + price.height() / 3);
    QTest::mousePress(page, Qt::LeftButton, {}, at);
    QMouseEvent drag(QEvent::MouseMove, at + QPoint(10, 5), page->mapToGlobal(at + QPoint(10, 5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &drag);
    QTest::mouseRelease(page, Qt::LeftButton, {}, at + QPoint(10, 5));

    const QPoint moved = page->mapTo(&c, at + QPoint(10, 5));
    EXPECT_EQ(c.Vcrosshair->x(), moved.x());
    EXPECT_EQ(c.Hcrosshair->y(), moved.y());
    const PanePlace place{chart.PriceChart(), QRectF(price.translated(page->pos()))};
    EXPECT_EQ(yBox->text(), CrosshairText(ScaleYAt(place, moved.y())));
    EXPECT_EQ(chart.CurrentPeriod(),
              CrosshairPeriod(place, moved.x(), Current().PriceSeries()->Prices->Count()));
    EXPECT_TRUE(yBox->hasFocus() || !Main->isActiveWindow());

    // Switched off, the current period is the last shown one.
    Main->Commands().Trigger(QStringLiteral("mnuStdToolsCrosshair"));
    EXPECT_FALSE(yBox->isVisible());
    EXPECT_EQ(chart.CurrentPeriod(),
              chart.State.FirstDisplayPeriod + chart.State.DisplayPeriods - 1);
}

} // namespace
