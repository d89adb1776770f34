#include "testing/LayoutCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using korvale::testing::LayoutProblems;
using korvale::testing::ShownLayoutProblems;

namespace {

// A window whose controls are placed by hand, as a test wants them.
class Placed : public ::testing::Test
{
protected:
    Placed() { window.resize(400, 300); }

    template <typename Widget> Widget *add(Widget *widget, const QRect &place)
    {
        widget->setParent(&window);
        widget->setGeometry(place);
        return widget;
    }

    QWidget window;
};

} // namespace

TEST_F(Placed, AWindowLaidOutByItsLayoutHasNoProblems)
{
    auto *column = new QVBoxLayout(&window);
    column->addWidget(new QLabel("Default Transaction Amount"));
    column->addWidget(new QCheckBox("Automatically update history for adjusted close change."));
    auto *group = new QGroupBox("Permissions");
    auto *inside = new QVBoxLayout(group);
    inside->addWidget(new QCheckBox("Administer"));
    inside->addWidget(new QPushButton("Update"));
    column->addWidget(group);
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
}

TEST_F(Placed, ATextThatDoesNotFitIsNamed)
{
    auto *label = add(new QLabel("Product Name:"), QRect(10, 10, 40, 30));
    label->setObjectName("lblName");
    add(new QPushButton("System Info"), QRect(10, 50, 30, 30));
    add(new QCheckBox("Edit Price Data"), QRect(10, 90, 50, 30));
    const QStringList problems = LayoutProblems(window);
    ASSERT_EQ(problems.size(), 3) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].startsWith("QLabel lblName \"Product Name:\": its text needs "));
    EXPECT_TRUE(problems[1].startsWith("QPushButton \"System Info\": its text needs "));
    EXPECT_TRUE(problems[2].startsWith("QCheckBox \"Edit Price Data\": its text needs "));
}

TEST_F(Placed, ControlsOnEachOtherAreNamedButAHolderIsNot)
{
    add(new QPushButton("Okay"), QRect(10, 10, 100, 30));
    add(new QPushButton("Cancel"), QRect(100, 20, 100, 30));
    // A borderless holder may lie anywhere; what it holds counts.
    auto *holder = add(new QWidget, QRect(0, 0, 400, 300));
    auto *inner = new QPushButton("Help", holder);
    inner->setGeometry(150, 30, 100, 30);
    EXPECT_EQ(LayoutProblems(window),
              (QStringList{"QPushButton \"Okay\" overlaps QPushButton \"Cancel\"",
                           "QPushButton \"Cancel\" overlaps QPushButton \"Help\""}));
}

TEST_F(Placed, AControlOverTheCaptionOrPastTheEdgeOfItsFrameIsCutOff)
{
    auto *group = add(new QGroupBox("Permissions"), QRect(10, 10, 200, 150));
    auto *caption = new QCheckBox("Administer", group);
    caption->setGeometry(8, 2, 120, 24); // over the caption line
    auto *edge = new QPushButton("Update", group);
    edge->setGeometry(120, 120, 100, 30);                      // past the right and bottom edges
    add(new QPushButton("Outside"), QRect(350, 280, 100, 30)); // past the window's edge
    const QStringList problems = LayoutProblems(window);
    ASSERT_EQ(problems.size(), 3) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].startsWith("QCheckBox \"Administer\" at 8,2 120x24 is cut off by "
                                       "QGroupBox \"Permissions\""));
    EXPECT_TRUE(problems[1].startsWith("QPushButton \"Update\" at 120,120 100x30 is cut off by "
                                       "QGroupBox \"Permissions\""));
    EXPECT_TRUE(problems[2].startsWith("QPushButton \"Outside\" at 350,280 100x30 is cut off by "
                                       "QWidget"));
}

TEST_F(Placed, HiddenControlsAndCaptionsOnAPictureAreLeftAlone)
{
    add(new QPushButton("Okay"), QRect(10, 10, 100, 30));
    add(new QPushButton("Hidden"), QRect(10, 10, 100, 30))->hide();
    auto *note = add(new QLabel("RSI"), QRect(20, 15, 40, 20));
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    EXPECT_EQ(LayoutProblems(window), QStringList());
}

// The test programs' screen is 1600 x 1000 (KORVALE_TEST_SCREEN is not set for this test).
TEST_F(Placed, AWindowPastTheScreensFreeAreaIsNamed)
{
    window.setGeometry(100, 50, 1400, 900);
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
    window.setGeometry(300, 50, 1400, 900);
    // The place named is the frame's: the offscreen platform draws a frame of 2 pixels.
    EXPECT_EQ(LayoutProblems(window),
              QStringList("QWidget at 298,48 1404x904 lies off the screen's free area 0,0 "
                          "1600x1000"));
}

TEST(ApplicationFontSize, SetsThePointSizeForItsLifeAndRestoresTheFont)
{
    const QFont before = QApplication::font();
    {
        korvale::testing::ApplicationFontSize twelve(12);
        EXPECT_EQ(QApplication::font().pointSizeF(), 12.0);
        EXPECT_EQ(QApplication::font().family(), before.family());
    }
    EXPECT_EQ(QApplication::font(), before);
    korvale::testing::ApplicationFontSize platform(0);
    EXPECT_EQ(QApplication::font(), before);
}
