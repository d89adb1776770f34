/*
 * Shows each window at several font sizes and expects an empty list of layout problems. A test
 * first brings its window into a state worth measuring, by storing users, filling in text or
 * switching a tab, then calls ShownLayoutProblems, and does so again after each change of what is
 * visible. The font size is the test parameter and is held by the fixture.
 */
#include "core/MemoForm.h"
#include "core/PropertiesForm.h"
#include "core/PropertyDefinitionsForm.h"
#include "core/User.h"
#include "core/frmAbout.h"
#include "core/frmAdministrator.h"
#include "core/frmComboSelect.h"
#include "core/frmConnection.h"
#include "core/frmLogon.h"
#include "core/frmSettings.h"
#include "core/frmSplash.h"
#include "core/tests/ControlsTestSupport.h"
#include "core/zfrmTimeout.h"
#include "testing/CaseName.h"
#include "testing/LayoutCheck.h"
#include "testing/TestApp.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace korvale;
using korvale::testing::ApplicationFontSize;
using korvale::testing::FontSize;
using korvale::testing::ShownLayoutProblems;

// Every window of the core, as a person meets it at the platform's font and at 12, 14 and 16
// points: no text is cut and no control lies on another.
class CoreWindowLayout : public korvale::testing::TestApp,
                         public ::testing::WithParamInterface<FontSize>
{
protected:
    // A fixture member exists before the test body runs and goes after it, so the size holds while
    // the window is built, filled and measured.
    ApplicationFontSize font{GetParam().points};
};

TEST_P(CoreWindowLayout, About)
{
    frmAbout window;
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
}

TEST_P(CoreWindowLayout, Administration)
{
    auto user = std::make_shared<User>();
    // Saved before the window is created, so that a user besides the stored one is there when the
    // window opens.
    user->UserName = "Administrator2";
    ASSERT_TRUE(user->Save());
    auto *window = new frmAdministrator;
    EXPECT_EQ(ShownLayoutProblems(*window), QStringList());
    // Measured a second time with a user picked, since a selection can change what the window
    // shows.
    window->lvwUsers->setCurrentItem(window->lvwUsers->topLevelItem(0));
    EXPECT_EQ(ShownLayoutProblems(*window), QStringList());
    window->close();
}

TEST_P(CoreWindowLayout, ConnectionDialog)
{
    frmODBCLogon window;
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
}

TEST_P(CoreWindowLayout, LogonWithEachOfItsFrames)
{
    auto user = std::make_shared<User>();
    user->UserName = "dave";
    user->CommonName = "Dave";
    ASSERT_TRUE(user->Save());
    // Has to follow Save, which fills in the RecId used here.
    ASSERT_TRUE(ChangePassword(user->RecId, "dave-pass"));
    MultiUser_frmLogOn window;
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
    window.txtUserName->setText("dave");
    window.txtPassword->setText("dave-pass");
    // Ticked before the click, because the submit acts on the state of the box at that moment.
    // Name and password match the stored user, so the logon can go on to the next frame.
    window.chkChangeProfile->setChecked(true);
    window.cmdSubmit->click();
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
    window.cmdChangePassword->click();
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
}

TEST_P(CoreWindowLayout, SettingsWithEachOfItsTabs)
{
    frmSettings window;
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
    // A tab widget shows only its current page, so the second page needs a check of its own.
    // Indexes start at 0.
    window.TabStrip->setCurrentIndex(1);
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
}

TEST_P(CoreWindowLayout, Splash)
{
    frmSplash window;
    // The message is set before the window is measured, so that its text takes part in the check.
    window.SetMessage("Loading the follow list...");
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
}

TEST_P(CoreWindowLayout, PickAndTimeout)
{
    frmComboSelect pick;
    EXPECT_EQ(ShownLayoutProblems(pick), QStringList());
    // This dialog deletes itself when closed. Here it lives on the stack, so the test must not
    // close it.
    zfrmTimeout timeout;
    EXPECT_EQ(ShownLayoutProblems(timeout), QStringList());
}

TEST_P(CoreWindowLayout, MemoEditor)
{
    MemoForm window;
    window.SetMemoEnabled(true);
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
}

// A note's memo shows its link box and buttons in the header.
TEST_P(CoreWindowLayout, MemoEditorWithLink)
{
    MemoForm window;
    window.SetMemoEnabled(true);
    window.LinkEnabled = true;
    window.txtLink->setText(QStringLiteral("https://example.com/notes"));
    EXPECT_EQ(ShownLayoutProblems(window), QStringList());
}

TEST_P(CoreWindowLayout, PropertiesAndDefinitions)
{
    PropertiesForm properties;
    // A form without a subject would have no properties to lay out. These two bring in different
    // kinds, a number and a long text.
    properties.SetSubject(std::make_shared<korvale::testing::ItemsSheet>(
        std::initializer_list<std::shared_ptr<PropertyItem>>{
            NewPropertyItem("Periods", PropertyType::Number, 14),
            NewPropertyItem("CommandString", PropertyType::LongText, QString())}));
    EXPECT_EQ(ShownLayoutProblems(properties), QStringList());
    PropertyDefinitionsForm definitions;
    EXPECT_EQ(ShownLayoutProblems(definitions), QStringList());
}

// Runs each test above once for each size in CheckedFontSizes.
INSTANTIATE_TEST_SUITE_P(Fonts, CoreWindowLayout,
                         ::testing::ValuesIn(korvale::testing::CheckedFontSizes),
                         korvale::testing::CaseName());
