#include "webdata/ImportForm.h"
#include "platform/FormRegistry.h"
#include "platform/VB.h"
#include "testing/CaseName.h"
#include "testing/LayoutCheck.h"
#include "webdata/tests/WebDataFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace korvale::testing {
namespace {

class ImportFormTest : public WebDataTest
{
protected:
    ImportFormTest()
    {
        InsertPrices("IBM", {{"2024-03-11", 10, 11, 9, 10, 200, 10}});
        AddSymbol("IBM");
        AddSymbol("NEW");
    }
};

TEST_F(ImportFormTest, ModifyHistoryShowsTheDeletionPanelAndXHidesIt)
{
    EXPECT_EQ(ImportForm::LayoutWidth(true), 7885);
    EXPECT_EQ(ImportForm::LayoutWidth(false), 4560);
    ImportForm form;
    form.show();
    EXPECT_TRUE(form.DeletionPanel->isVisible());
    const int wide = form.width();
    EXPECT_GE(wide, int(vb::TwipsToPixels(7885)));
    form.cmdHide->click();
    EXPECT_FALSE(form.DeletionPanel->isVisible());
    EXPECT_FALSE(form.Line1->isVisible());
    EXPECT_LT(form.width(), wide);
    form.btnModify->click();
    EXPECT_TRUE(form.DeletionPanel->isVisible());
    EXPECT_EQ(form.width(), wide);
}

TEST_F(ImportFormTest, TheListShowsEverySymbolWithItsLastDay)
{
    ImportForm form;
    form.Logic().SetSelectedSymbol("IBM");
    form.show();
    ASSERT_EQ(form.lstSymbols->topLevelItemCount(), 2);
    EXPECT_EQ(form.lstSymbols->topLevelItem(0)->text(0), "IBM");
    EXPECT_EQ(form.lstSymbols->topLevelItem(0)->text(1), "3/11/2024");
    EXPECT_EQ(form.lstSymbols->topLevelItem(1)->text(1), vb::ShownDate(QDate()));
    EXPECT_TRUE(form.lstSymbols->topLevelItem(0)->isSelected());
    EXPECT_EQ(form.txtFromDate->text(), "3/11/2024");
    // Choosing in the list reaches the logic.
    form.lstSymbols->topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(form.Logic().Items()[1].Selected);
    EXPECT_EQ(form.windowTitle(), "Data Management Tool");
    EXPECT_TRUE(form.btnRun->isDefault());
    EXPECT_EQ(form.cboDataSource->currentText(), "Yahoo");
    EXPECT_TRUE(form.imgYahoo->isVisibleTo(&form));
    EXPECT_FALSE(form.imgGoogle->isVisibleTo(&form));
}

// The source's caption stands once; the completion message comes once the window takes
// input again, over the date the download left in its box.
TEST_F(ImportFormTest, ADownloadEndsWithTheWindowUsableBeforeItSaysSo)
{
    Server.Put("IBM.csv", Reply({"2024-03-12,10,11,9,10.5,300,10.5"}));
    ImportForm form;
    form.Logic().SetSelectedSymbol("IBM");
    form.show();
    int captions = 0;
    for (const QLabel *label : form.findChildren<QLabel *>())
        captions += label->isVisible() && label->text() == QLatin1String("Data provided by");
    for (const QGroupBox *frame : form.findChildren<QGroupBox *>())
        captions += frame->isVisible() && frame->title() == QLatin1String("Data provided by");
    EXPECT_EQ(captions, 1);

    qsizetype promptsWhenUsable = -1;
    QObject::connect(&form.Logic(), &DataManagement::RunningChanged, &form, [&](bool running) {
        if (!running)
            promptsWhenUsable = Dialogs.Prompts.size();
    });
    form.btnRun->click();
    EXPECT_EQ(promptsWhenUsable, 0);
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Download has completed."});
    EXPECT_TRUE(form.txtFromDate->isEnabled());
    EXPECT_EQ(form.txtFromDate->text(), "3/11/2024");
    EXPECT_EQ(form.lstSymbols->topLevelItem(0)->text(1), "3/12/2024");
}

// The window takes input while a request waits: Exit, pressed as a person presses it through
// the window system, ends a download whose server never answers, before the time-out question.
TEST_F(ImportFormTest, ExitEndsADownloadWhoseServerNeverAnswers)
{
    Server.Answer.Hang = true;
    ImportForm form;
    form.Logic().SetSelectedSymbol("IBM");
    form.show();
    bool waited = false;
    Server.OnceRequested(&form, [&] {
        waited = form.Logic().Inet().StillExecuting();
        const QPoint centre = form.btnCancel->mapTo(&form, form.btnCancel->rect().center());
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, centre);
    });
    form.btnRun->click();
    EXPECT_TRUE(waited);
    EXPECT_TRUE(form.Logic().Inet().Cancelled());
    EXPECT_EQ(Server.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    EXPECT_TRUE(form.UnloadRequested());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.lstSymbols->topLevelItem(0)->text(1), "3/11/2024");
}

TEST_F(ImportFormTest, EscIsExitAndUnloadsTheWindow)
{
    auto *form = ImportForm::Instance();
    EXPECT_EQ(ImportForm::Instance(), form);
    form->show();
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->UnloadRequested());
    delete form;
    EXPECT_FALSE(IsFormLoaded("ImportForm"));
}

TEST_F(ImportFormTest, ExecuteDeletesWithTheOptionChosen)
{
    ImportForm form;
    form.Logic().SetSelectedSymbol("IBM");
    form.show();
    form.optBefore->click();
    form.txtBefore->setText("3/12/2024");
    Dialogs.Answer(MsgBox::Yes);
    form.cmdExecute->click();
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"Price\""), (QList<QStringList>{{"0"}}));
    EXPECT_EQ(form.lstSymbols->topLevelItem(0)->text(1), vb::ShownDate(QDate()));
}

// The window as a person meets it at each checked font size.
class ImportFormLayout : public ImportFormTest, public ::testing::WithParamInterface<FontSize>
{
protected:
    ApplicationFontSize font{GetParam().points};
};

TEST_P(ImportFormLayout, WithAndWithoutTheDeletionPanel)
{
    ImportForm form;
    EXPECT_EQ(ShownLayoutProblems(form), QStringList());
    form.cmdHide->click();
    EXPECT_EQ(ShownLayoutProblems(form), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Fonts, ImportFormLayout, ::testing::ValuesIn(CheckedFontSizes),
                         CaseName());

} // namespace
} // namespace korvale::testing
