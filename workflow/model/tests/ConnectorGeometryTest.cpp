/*
 * Checks where arcs meet a node's connector picture and how a diagram label is sized to its
 * caption. Each point case builds a fresh net with one transition, swaps in a fake picture of
 * known place and size, sets the side and compares the point exactly. The label tests hand
 * captions to a fake label and read back its fields, mostly comparing one measurement with
 * another, since text metrics depend on the fonts installed.
 */
#include "testing/CaseName.h"
#include "workflow/model/PLXRGlobal.h"
#include "workflow/model/tests/TestNet.h"

using namespace plxr;
using namespace plxr::testing;

namespace {

struct PointCase
{
    const char *name;
    bool input;
    // 0 and 5 match none of the four sides; the point expected for them is (0, 0), with no offset
    // from the picture.
    qint16 side;
    float width; // of the connector picture at (1000, 500), 240 high
    float x;
    float y;
};

// A case reads as its name where a test's parameter is shown, not as the bytes of the struct.
void PrintTo(const PointCase &c, std::ostream *out)
{
    *out << c.name;
}

class ConnectionPoint : public ::testing::TestWithParam<PointCase>
{
};

TEST_P(ConnectionPoint, FollowsTheConnectorPictureAndTheSide)
{
    const PointCase &c = GetParam();
    TestNet net;
    const auto t = net.AddTransition(QStringLiteral("T"));
    // A reference to the transition's own pointer, so the assignment below replaces the picture on
    // the transition and not a local copy.
    auto &connector = c.input ? t->InConnector : t->OutConnector;
    connector = std::make_unique<FakeImage>(c.width, 240);
    fake<FakeImage>(connector).left = 1000;
    fake<FakeImage>(connector).top = 500;
    t->SetInputPosition(c.side);
    t->SetOutputPosition(c.side);

    if (c.input) {
        EXPECT_EQ(InConnectorX(*t), c.x);
        EXPECT_EQ(InConnectorY(*t), c.y);
    } else {
        EXPECT_EQ(OutConnectorX(*t), c.x);
        EXPECT_EQ(OutConnectorY(*t), c.y);
    }
}

// The 240 wide picture spans 1000 to 1240 across and 500 to 740 down. Left and right points sit at
// half height, 500 + 120 = 620. Output points lie on the far edges (1240, 740), input points 16
// before them (1224, 724). Top and bottom points sit 16 left of the middle, 1000 + 120 - 16 =
// 1104; width 241 expects 1104 too, so the half unit is dropped.
INSTANTIATE_TEST_SUITE_P(
    Connectors, ConnectionPoint,
    ::testing::Values(PointCase{"InputLeft", true, plxLeft, 240, 1000, 620},
                      PointCase{"InputRight", true, plxRight, 240, 1224, 620},
                      PointCase{"InputTop", true, plxTop, 240, 1104, 500},
                      PointCase{"InputBottom", true, plxBottom, 240, 1104, 724},
                      PointCase{"InputTopOddWidth", true, plxTop, 241, 1104, 500},
                      PointCase{"InputNoSide", true, 0, 240, 0, 0},
                      PointCase{"OutputLeft", false, plxLeft, 240, 1000, 620},
                      PointCase{"OutputRight", false, plxRight, 240, 1240, 620},
                      PointCase{"OutputTop", false, plxTop, 240, 1104, 500},
                      PointCase{"OutputBottom", false, plxBottom, 240, 1104, 740},
                      PointCase{"OutputNoSide", false, 5, 240, 0, 0}),
    korvale::testing::CaseName());

TEST(Connectors, ANodeWithoutItsConnectorPictureHasNoConnectionPoint)
{
    TestNet net;
    const auto p = net.AddPlace(QStringLiteral("P"));
    EXPECT_EQ(ErrorNumberOf([&] { InConnectorX(*p); }), korvale::ErrorNumber::ObjectVariableNotSet);
    EXPECT_EQ(ErrorNumberOf([&] { OutConnectorY(*p); }),
              korvale::ErrorNumber::ObjectVariableNotSet);
}

TEST(AutoSizeLabel, FitsTheLabelToItsCaptionInWholePixels)
{
    DiagramNet net;
    FakeLabel label;
    label.caption = QStringLiteral("Buy");
    AutoSizeLabel(label, *net.context);
    const float shortWidth = label.width;
    const float oneLine = label.height;
    EXPECT_GT(shortWidth, 0);
    EXPECT_GT(oneLine, 0);
    EXPECT_EQ(std::fmod(shortWidth, 15.0f), 0);
    EXPECT_EQ(std::fmod(oneLine, 15.0f), 0);

    label.caption = QStringLiteral("Buy when the trend turns");
    AutoSizeLabel(label, *net.context);
    EXPECT_GT(label.width, shortWidth);
    EXPECT_EQ(label.height, oneLine);

    // The line break adds height, while the width is that of the widest line alone, here "Sell".
    label.caption = QStringLiteral("Buy\r\nSell");
    AutoSizeLabel(label, *net.context);
    EXPECT_GT(label.height, oneLine);
    EXPECT_EQ(label.width, LabelTextSize(label.font, QStringLiteral("Sell")).width());

    // An empty caption takes no width but keeps the height of one line.
    label.caption.clear();
    AutoSizeLabel(label, *net.context);
    EXPECT_EQ(label.width, 0);
    EXPECT_EQ(label.height, oneLine);
}

TEST(AutoSizeLabel, LetsTheSelectionFrameFitAgainOnlyWhileItShows)
{
    DiagramNet net;
    FakeLabel label;
    label.caption = QStringLiteral("Step");
    AutoSizeLabel(label, *net.context);
    EXPECT_EQ(net.diagram.frameRefits, 0);
    net.diagram.frameVisible = true;
    AutoSizeLabel(label, *net.context);
    EXPECT_EQ(net.diagram.frameRefits, 1);

    net.context->CurrentDiagram = nullptr;
    label.caption = QStringLiteral("Longer step");
    AutoSizeLabel(label, *net.context); // no diagram: only the label
    EXPECT_EQ(label.width, LabelTextSize(label.font, label.caption).width());
}

TEST(AutoSizeLabel, MeasuresTheSameWhateverTheScreen)
{
    const QFont arial(QStringLiteral("Arial"), 8);
    const QSizeF size = LabelTextSize(arial, QStringLiteral("Transition1"));
    const QSizeF bold = LabelTextSize(QFont(QStringLiteral("Arial"), 8, QFont::Bold),
                                      QStringLiteral("Transition1"));
    const QSizeF larger =
        LabelTextSize(QFont(QStringLiteral("Arial"), 16), QStringLiteral("Transition1"));
    EXPECT_GE(bold.width(), size.width());
    // Double the point size should give about double the extent; 1.8 leaves room for rounding in
    // the font metrics.
    EXPECT_GT(larger.width(), size.width() * 1.8);
    EXPECT_GT(larger.height(), size.height() * 1.8);
}

} // namespace
