#include "workflow/control/DiagramLayout.h"
#include "workflow/control/tests/ControlFixture.h"

#include <QScrollBar>

namespace plxr::testing {
namespace {

TEST(DiagramLayout, TheCanvasTakesWhatTheBarsAndTheirMarginLeave)
{
    const DiagramLayout layout = LayOutDiagram(QSizeF(9000, 6000), 255, 240);
    EXPECT_EQ(layout.Canvas.Left, 0);
    EXPECT_EQ(layout.Canvas.Top, 0);
    EXPECT_EQ(layout.Canvas.Width, 9000 - 255 - 50);
    EXPECT_EQ(layout.Canvas.Height, 6000 - 240 - 50);
    EXPECT_EQ(layout.VScroll.Left, 9000 - 255 - 50);
    EXPECT_EQ(layout.VScroll.Top, 0);
    EXPECT_EQ(layout.VScroll.Width, std::nullopt);
    EXPECT_EQ(layout.VScroll.Height, 6000 - 240 - 50);
    EXPECT_EQ(layout.HScroll.Left, 0);
    EXPECT_EQ(layout.HScroll.Top, 6000 - 240 - 50);
    EXPECT_EQ(layout.HScroll.Width, 9000 - 255 - 50);
    EXPECT_EQ(layout.HScroll.Height, std::nullopt);
}

TEST(DiagramLayout, AControlNarrowerThanItsBarKeepsThePreviousCanvasWidth)
{
    const DiagramLayout layout = LayOutDiagram(QSizeF(200, 6000), 255, 240);
    EXPECT_EQ(layout.Canvas.Width, std::nullopt);
    EXPECT_EQ(layout.Canvas.Height, 6000 - 240 - 50);
    EXPECT_EQ(layout.HScroll.Width, std::nullopt);
    EXPECT_EQ(layout.VScroll.Left, 200 - 255 - 50);
    EXPECT_EQ(layout.Canvas.Applied(QRect(0, 0, 77, 10)), QRect(0, 0, 77, 381));
}

using LayoutTest = ControlTest;

TEST_F(LayoutTest, TheControlPlacesItsCanvasAndBarsAsItIsResized)
{
    control->show();
    control->resize(600, 400);
    const int bar = control->VScroll()->width();
    const int thickness = control->HScroll()->height();
    EXPECT_EQ(Canvas().geometry(), QRect(0, 0, 600 - bar - 3, 400 - thickness - 3));
    EXPECT_EQ(control->VScroll()->geometry(), QRect(600 - bar - 3, 0, bar, 400 - thickness - 3));
    EXPECT_EQ(control->HScroll()->geometry(),
              QRect(0, 400 - thickness - 3, 600 - bar - 3, thickness));
    // A page of a bar is what the canvas shows of the diagram.
    EXPECT_EQ(control->VScroll()->pageStep(), Canvas().height() * 15);
}

} // namespace
} // namespace plxr::testing
