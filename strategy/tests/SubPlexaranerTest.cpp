/*
 * Checks that Esc in the viewer's chart area works in two steps, first emptying the selection and
 * only then rejecting the dialog.
 */
#include "strategy/SubPlexaraner.h"
#include "testing/TestApp.h"
#include "workflow/control/Plexaran.h"
#include "workflow/model/Place.h"
#include "workflow/model/Workflow.h"

#include <QTest>

namespace korvale::testing {
namespace {

class SubPlexaranerTest : public TestApp
{
protected:
    // Declared before the viewer, which is constructed with a reference to it and must be
    // destroyed first.
    plxr::Plexaran main;
    SubPlexaraner viewer{main};
    QWidget *canvas = viewer.Plexaran().findChild<QWidget *>(QStringLiteral("ctlChartArea"));
};

TEST_F(SubPlexaranerTest, EscClearsTheSelectionFirstThenClosesTheViewer)
{
    viewer.ShowWorkflow(std::make_shared<plxr::Workflow>(main.LibraryContext()));
    viewer.show();
    auto selection = std::make_shared<plxr::ObjectCollection>();
    selection->Add(viewer.Plexaran().InsertPlace(QStringLiteral("Inner")));
    viewer.Plexaran().SetSelection(selection);
    // The lookup by object name gives null when nothing matches, and the key clicks need a real
    // widget.
    ASSERT_TRUE(canvas);

    QTest::keyClick(canvas, Qt::Key_Escape);
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.Plexaran().Selection()->Count(), 0);

    QTest::keyClick(canvas, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_EQ(viewer.result(), QDialog::Rejected);
}

} // namespace
} // namespace korvale::testing
