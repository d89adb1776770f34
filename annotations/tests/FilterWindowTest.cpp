#include "annotations/Filter.h"
#include "annotations/frmFilter.h"
#include "annotations/frmReport.h"
#include "annotations/tests/FollowCommandsFixture.h"
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "testing/CaseName.h"
#include "testing/LayoutCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace korvale::testing {
namespace {

class FilterWindow : public FollowCommandsTest
{
protected:
    FilterWindow() { Follow({QStringLiteral("AAA"), QStringLiteral("BBB")}); }
    ~FilterWindow() override
    {
        if (Form)
            delete Form.data();
    }

    frmFilter &Open()
    {
        Form = new frmFilter;
        Form->show();
        return *Form;
    }

    QPointer<frmFilter> Form;
};

TEST_F(FilterWindow, ShowsItsPagesAndConditions)
{
    frmFilter &form = Open();
    EXPECT_EQ(form.windowTitle(), "Follow List Filter");
    EXPECT_EQ(form.TabStrip->tabText(0), "General");
    EXPECT_EQ(form.TabStrip->tabText(1), "Custom Properties");
    QStringList algorithms;
    for (int i = 0; i < form.cboAlgorithm->count(); ++i)
        algorithms << form.cboAlgorithm->itemText(i);
    EXPECT_EQ(algorithms, (QStringList{"<All>", "Breakouts", "Gaps"}));
    EXPECT_EQ(form.cboAlgorithm->currentText(), "<All>");
    EXPECT_EQ(form.chkFlagged->text(), "Is flagged.");
    EXPECT_EQ(form.chkOpenPositions->text(), "Has opened positions.");
    EXPECT_EQ(form.chkOpenPositions->toolTip(),
              "Include only follow items with open positions in loaded portfolio.");
    EXPECT_EQ(form.chkResetCustom->text(), "Reset Custom Properties filter");
    EXPECT_EQ(form.chkResetCustom->toolTip(),
              "Reset custom properties filter before executing screen?");
    EXPECT_FALSE(form.grab().isNull());
}

TEST_F(FilterWindow, ApplyAndResetSwitchTheFilter)
{
    frmFilter &form = Open();
    List().Item(QStringLiteral("BBB"))->Flag = true;
    form.chkFlagged->setChecked(true);
    QTest::mouseClick(form.cmdApply, Qt::LeftButton);
    EXPECT_TRUE(GlobalFilter().FilterOn);
    EXPECT_FALSE(List().Item(QStringLiteral("AAA"))->Filtered);
    EXPECT_TRUE(List().Item(QStringLiteral("BBB"))->Filtered);

    form.chkOpenPositions->click();
    EXPECT_TRUE(GlobalFilter().FilterOpenPositions);
    QTest::mouseClick(form.cmdReset, Qt::LeftButton);
    EXPECT_FALSE(GlobalFilter().FilterOn);
    EXPECT_FALSE(GlobalFilter().FilterOpenPositions);
    EXPECT_FALSE(form.chkOpenPositions->isChecked());
    EXPECT_TRUE(form.chkFlagged->isChecked()); // the other conditions stay
}

TEST_F(FilterWindow, ReopenedItShowsTheOpenPositionsConditionOfTheRun)
{
    Open().chkOpenPositions->click();
    Form->close();
    frmFilter &again = Open();
    EXPECT_TRUE(again.chkOpenPositions->isChecked());
    EXPECT_FALSE(again.chkFlagged->isChecked());
}

TEST_F(FilterWindow, TheGridChoosesAmongTheStoredValues)
{
    const qint64 core = InsertDefinition(QStringLiteral("Core"), PropertyType::YesNo, 1);
    ASSERT_TRUE(List().Read());
    InsertValue(core, List().Item(QStringLiteral("AAA"))->RecId, QStringLiteral("True"));
    frmFilter &form = Open();

    auto *editor = dynamic_cast<ChoicePropertyEditor *>(form.ctlProperties->Editor("Core"));
    ASSERT_TRUE(editor);
    QStringList offered;
    for (int i = 0; i < editor->Combo->count(); ++i)
        offered << editor->Combo->itemText(i);
    EXPECT_EQ(offered, (QStringList{"<All>", "", "True"}));
    EXPECT_EQ(editor->Combo->currentText(), "<All>");

    editor->Combo->setCurrentIndex(2);
    emit editor->Combo->activated(2);
    EXPECT_EQ(GlobalFilter().PropertyFilter->Item(QStringLiteral("Core"))->Value, "True");
    ASSERT_TRUE(form.ApplyFilter());
    EXPECT_TRUE(List().Item(QStringLiteral("AAA"))->Filtered);
    EXPECT_FALSE(List().Item(QStringLiteral("BBB"))->Filtered);

    // Resetting the custom properties before the screen shows "<All>" again.
    form.chkResetCustom->setChecked(true);
    ASSERT_TRUE(form.ApplyFilter());
    QCoreApplication::processEvents();
    editor = dynamic_cast<ChoicePropertyEditor *>(form.ctlProperties->Editor("Core"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->Combo->currentText(), "<All>");
    EXPECT_TRUE(List().Item(QStringLiteral("BBB"))->Filtered);
}

TEST_F(FilterWindow, EscClosesTheWindowAsCloseDoes)
{
    frmFilter &form = Open();
    QApplication::setActiveWindow(&form);
    form.chkFlagged->setFocus();
    QTest::keyClick(form.chkFlagged, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Form.isNull());
}

TEST_F(FilterWindow, EnterPressesTheButtonThatHasTheFocus)
{
    frmFilter &form = Open();
    QApplication::setActiveWindow(&form);
    form.cmdApply->setFocus();
    QTest::keyClick(form.cmdApply, Qt::Key_Return);
    EXPECT_TRUE(GlobalFilter().FilterOn);
    form.cmdReset->setFocus();
    QTest::keyClick(form.cmdReset, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(GlobalFilter().FilterOn);
    form.cmdClose->setFocus();
    QTest::keyClick(form.cmdClose, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
}

// The filter and the list report as a person meets them at the platform's font and at 12
// points: no text is cut and no control lies on another.
class AnnotationWindowLayout : public FollowCommandsTest,
                               public ::testing::WithParamInterface<FontSize>
{
protected:
    ApplicationFontSize font{GetParam().points};
};

TEST_P(AnnotationWindowLayout, FilterWithEachPage)
{
    frmFilter form;
    EXPECT_EQ(ShownLayoutProblems(form), QStringList());
    form.TabStrip->setCurrentIndex(1);
    EXPECT_EQ(ShownLayoutProblems(form), QStringList());
}

TEST_P(AnnotationWindowLayout, ListReport)
{
    frmReport form;
    form.Report().AddColumn({QStringLiteral("Symbol"), QStringLiteral("Symbol"), 800, false});
    form.Report().AddRow({QStringLiteral("XYZ")});
    form.RefreshList();
    EXPECT_EQ(ShownLayoutProblems(form), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Fonts, AnnotationWindowLayout, ::testing::ValuesIn(CheckedFontSizes),
                         CaseName());

} // namespace
} // namespace korvale::testing
