/*
 * Opens the scripting windows one by one at each font size in CheckedFontSizes and expects the
 * layout check to find no problems. The fixture sets the font before a test body makes its window,
 * so the window is built with the size under test.
 */
#include "scripting/GridForm.h"
#include "scripting/MacroSchedules.h"
#include "scripting/frmScheduler.h"
#include "scripting/frmScriptSearch.h"
#include "scripting/frmScripting.h"
#include "scripting/tests/ScriptingFixture.h"
#include "testing/CaseName.h"
#include "testing/LayoutCheck.h"

#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace korvale::testing {
namespace {

// The scripting windows at every checked font size.
class ScriptingWindowLayout : public ScriptingApp, public ::testing::WithParamInterface<FontSize>
{
protected:
    ApplicationFontSize font{GetParam().points};
};

TEST_P(ScriptingWindowLayout, EditorWithTheImmediateWindow)
{
    frmScripting editor;
    // Checked before and after DebugShow, because the immediate window takes part in the layout
    // only once it is shown.
    EXPECT_EQ(ShownLayoutProblems(editor), QStringList());
    editor.DebugShow();
    EXPECT_EQ(ShownLayoutProblems(editor), QStringList());
}

TEST_P(ScriptingWindowLayout, SearchAndReplace)
{
    frmScriptSearch search;
    EXPECT_EQ(ShownLayoutProblems(search), QStringList());
}

TEST_P(ScriptingWindowLayout, ListWindow)
{
    GridForm list;
    list.List->setColumnCount(2);
    list.List->addTopLevelItem(new QTreeWidgetItem(QStringList{"XYZ", "1"}));
    EXPECT_EQ(ShownLayoutProblems(list), QStringList());
}

TEST_P(ScriptingWindowLayout, SchedulerWithASchedule)
{
    // The schedule has to be stored before the window is made, or the list would be checked
    // without a row.
    StoreDailySchedule();
    const std::unique_ptr<frmScheduler> scheduler(frmScheduler::Instance(nullptr));
    EXPECT_EQ(ShownLayoutProblems(*scheduler), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Fonts, ScriptingWindowLayout, ::testing::ValuesIn(CheckedFontSizes),
                         CaseName());

} // namespace
} // namespace korvale::testing
