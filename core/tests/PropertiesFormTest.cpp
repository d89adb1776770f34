/*
 * Checks the dialog that shows a subject's properties in a grid above a bar with Okay and Cancel.
 * Values typed into the grid go into the subject as they are committed, so Okay has only to take
 * the last text and hide, while Cancel and the close box have to undo what was already taken. The
 * caller learns the outcome from Action, which it clears before showing the form. The form is
 * hidden rather than destroyed, and the same one is shown again with another subject or another
 * row asked for.
 */
#include "core/PropertiesForm.h"
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "core/tests/ControlsTestSupport.h"
#include "platform/FormRegistry.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

using namespace korvale;

using korvale::testing::ItemsSheet;

TEST(PropertiesFormLayout, PlacesTheBarAtTheBottomAndTheGridAboveIt)
{
    struct Case
    {
        QSizeF window;
        std::optional<QRectF> bar;
        // No value means that the grid is left where it is.
        std::optional<QRectF> grid;
    };
    const QRectF bar(0, 4000, 4800, 600); // where the bar was before
    const Case cases[] = {
        {{4925, 5800}, QRectF(0, 4800, 4925, 600), QRectF(0, 0, 4800, 4800)},
        {{4925, 1000}, QRectF(0, 0, 4925, 600), QRectF(0, 0, 4800, 0)},
        // Shorter than the caption allowance and the bar: the bar goes above the top edge
        // and the grid keeps its place.
        {{4925, 900}, QRectF(0, -100, 4925, 600), std::nullopt},
        {{100, 5800}, QRectF(0, 4800, 100, 600), std::nullopt},
    };
    for (const Case &c : cases) {
        // The cases fit a bar that starts 1000 above the window's height and a grid 125 narrower
        // than the window: 5800 gives a top of 4800, 1000 gives 0 and 900 gives -100. The grid is
        // as tall as the bar's top, and a negative height, or a negative width such as 100 - 125,
        // leaves it without a rectangle.
        const PropertiesForm::Layout layout = PropertiesForm::ComputeLayout(c.window, bar);
        EXPECT_EQ(layout.ButtonBar, c.bar) << c.window.width() << "x" << c.window.height();
        EXPECT_EQ(layout.Grid, c.grid) << c.window.width() << "x" << c.window.height();
    }
}

class PropertiesFormTest : public korvale::testing::TestHome
{
protected:
    PropertiesFormTest()
    {
        form.SetSubject(subject);
        // An empty Action is the caller's part: a button overwrites it, so a text still empty
        // afterwards means that neither button finished the dialog.
        form.Action = QString();
        form.show();
    }

    // The person types a new number of periods into the grid.
    void editPeriods(const QString &text)
    {
        auto *editor = qobject_cast<NumberPropertyEditor *>(form.ctlProperties->Editor("Periods"));
        // A failed ASSERT_NE returns from this helper only; the test that called it goes on.
        ASSERT_NE(editor, nullptr);
        editor->Edit->setText(text);
        editor->Commit();
    }

    // An indicator function's arguments as the dialog shows them.
    std::shared_ptr<ItemsSheet> subject =
        std::make_shared<ItemsSheet>(std::initializer_list<std::shared_ptr<PropertyItem>>{
            NewPropertyItem("Periods", PropertyType::Number, 14)});
    // Declared after the subject, so the form is destroyed first.
    PropertiesForm form;
};

TEST_F(PropertiesFormTest, IsTheLoadedPropertiesWindowInDialogStyle)
{
    EXPECT_EQ(form.windowTitle(), "Properties");
    EXPECT_EQ(form.btnOkay->text(), "Okay");
    EXPECT_EQ(form.btnCancel->text(), "Cancel");
    EXPECT_TRUE(form.ctlProperties->DialogStyle());
    EXPECT_EQ(form.Subject(), subject);
    EXPECT_EQ(form.ctlProperties->Subject(), subject);
    EXPECT_TRUE(IsFormLoaded("PropertiesForm"));
    // The fixture built this form itself, and Instance finds that one rather than making another.
    EXPECT_EQ(PropertiesForm::Instance(), &form);
}

TEST_F(PropertiesFormTest, OkayGoesOnWithTheEditedSubject)
{
    editPeriods("21");
    form.btnOkay->click();
    EXPECT_EQ(form.Action, "Okay");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(subject->Value("Periods").toInt(), 21);
}

TEST_F(PropertiesFormTest, EnterOnATextThatIsNoNumberKeepsTheDialogOpen)
{
    // A widget gets the keyboard focus only in the active window, so this comes before setFocus.
    QApplication::setActiveWindow(&form);
    auto *editor = qobject_cast<NumberPropertyEditor *>(form.ctlProperties->Editor("Periods"));
    ASSERT_NE(editor, nullptr);
    editor->Edit->setFocus();
    editor->Edit->selectAll();
    QTest::keyClicks(editor->Edit, "abc");
    // Return takes the text and then goes on as Okay does, as the second round with 21 shows. A
    // text that is not taken has to stop it before that second step.
    QTest::keyClick(editor->Edit, Qt::Key_Return);
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Type mismatch: Periods must be a number."});
    EXPECT_EQ(form.Action, "");
    EXPECT_TRUE(form.isVisible());
    // What was typed stays, to be put right.
    EXPECT_EQ(editor->Edit->text(), "abc");
    EXPECT_EQ(subject->Value("Periods").toInt(), 14);

    editor->Edit->selectAll();
    QTest::keyClicks(editor->Edit, "21");
    QTest::keyClick(editor->Edit, Qt::Key_Return);
    EXPECT_EQ(form.Action, "Okay");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(subject->Value("Periods").toInt(), 21);
}

// Okay with a value typed that is refused (not a number, or one the object does not take):
// the message names the field and its form, and the window stays open with the text typed.
TEST_F(PropertiesFormTest, OkayWithARefusedValueKeepsTheDialogAndTheText)
{
    // The two texts fail at different points: abc is no number and so gives no value to set, while
    // 99999999999 is a number and meets the refusal set up here.
    subject->Refuse("Periods", Error(ErrorNumber::Overflow, "Overflow: Periods is too large."));
    for (const char *typed : {"abc", "99999999999"}) {
        SCOPED_TRACE(typed);
        // Emptied for each text, so that the counts below start from none and the check after the
        // loop sees the message of the second text alone.
        Dialogs.Prompts.clear();
        auto *editor = qobject_cast<NumberPropertyEditor *>(form.ctlProperties->Editor("Periods"));
        ASSERT_NE(editor, nullptr);
        editor->Edit->setText(typed);
        form.btnOkay->click();
        EXPECT_EQ(Dialogs.Messages().size(), 1);
        EXPECT_EQ(form.Action, "");
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(editor->Edit->text(), typed);
        EXPECT_EQ(subject->Value("Periods").toInt(), 14);
        // Okay again on the same text: still open, the message not repeated.
        form.btnOkay->click();
        EXPECT_EQ(Dialogs.Messages().size(), 1);
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Overflow: Periods is too large."});
    // The refused text is still waiting in its editor, and Cancel has to close the form in spite
    // of it.
    EXPECT_EQ(form.ctlProperties->UntakenEditor(), form.ctlProperties->Editor("Periods"));
    form.btnCancel->click();
    EXPECT_EQ(form.Action, "Cancel");
    EXPECT_EQ(subject->Value("Periods").toInt(), 14);
}

TEST_F(PropertiesFormTest, CancelChangesNothingOfItsOwn)
{
    form.btnCancel->click();
    EXPECT_EQ(form.Action, "Cancel");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(subject->Value("Periods").toInt(), 14);
    EXPECT_FALSE(subject->Dirty());
}

TEST_F(PropertiesFormTest, CancelAfterEditsPutsTheSubjectBackAsItWas)
{
    editPeriods("30");
    // With two edits, going back one step would give 30; the subject has to return to the 14 it
    // had when the form was shown.
    editPeriods("40");
    EXPECT_TRUE(subject->Dirty());
    form.btnCancel->click();
    EXPECT_EQ(form.Action, "Cancel");
    EXPECT_EQ(subject->Value("Periods").toInt(), 14);
    // Undoing the edits also takes back the changed mark, so a caller that saves changed objects
    // sees nothing to save.
    EXPECT_FALSE(subject->Dirty());
    EXPECT_EQ(form.ctlProperties->Subject(), subject);
}

TEST_F(PropertiesFormTest, TheCloseBoxLeavesTheActionTheCallerSetAndUndoesTheEdits)
{
    editPeriods("30");
    form.close();
    EXPECT_EQ(subject->Value("Periods").toInt(), 14);
    // The fixture's empty Action is still there, which tells the close box from Cancel.
    EXPECT_EQ(form.Action, "");
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(IsFormLoaded("PropertiesForm")); // kept for the next caller
}

// A number still typed in its editor, the focus left there, is given up by Cancel and by the
// close box, also once the window has hidden; the subject is unchanged again.
TEST_F(PropertiesFormTest, CancelAndTheCloseBoxGiveUpANumberStillTyped)
{
    const std::pair<const char *, std::function<void(PropertiesForm &)>> closes[] = {
        {"Cancel", [](PropertiesForm &f) { f.btnCancel->click(); }},
        {"the close box", [](PropertiesForm &f) { f.close(); }},
    };
    for (const auto &[name, close] : closes) {
        SCOPED_TRACE(name);
        // The pass before hid the form, so it is shown again for the second way of closing.
        form.show();
        QApplication::setActiveWindow(&form);
        form.ctlProperties->FocusItem(QStringLiteral("Periods"));
        QWidget *typing = QApplication::focusWidget();
        ASSERT_NE(typing, nullptr);
        // Ctrl+A selects the 14 that is shown, so the typed 21 replaces it instead of joining it.
        QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typing, QStringLiteral("21"));
        close(form);
        // Runs what hiding the window has queued, so that a late commit of the 21 would show in
        // the checks below.
        QCoreApplication::processEvents();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(subject->Value("Periods").toInt(), 14);
        EXPECT_FALSE(subject->Dirty());
    }
}

TEST_F(PropertiesFormTest, LaysOutOnEveryResize)
{
    form.resize(320, 360);
    // The bar comes out 8 pixels wider than the 320 pixel window, and its 40 pixels are the 600
    // twips of the layout cases.
    EXPECT_EQ(form.ButtonBar->geometry(), QRect(0, 320, 328, 40));
    EXPECT_EQ(form.ctlProperties->geometry(), QRect(0, 0, 320, 320));
    form.resize(320, 30);
    EXPECT_EQ(form.ButtonBar->geometry(), QRect(0, -10, 328, 40));
    // At 30 pixels the window is too short for a grid, so the grid keeps the rectangle of the
    // resize before.
    EXPECT_EQ(form.ctlProperties->geometry(), QRect(0, 0, 320, 320));
}

TEST_F(PropertiesFormTest, RendersWithoutADisplay)
{
    form.resize(300, 280);
    const QImage image = form.grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(300, 280));
}

TEST_F(PropertiesFormTest, ShownAgainItHasTheFocusInTheRowItWasAskedFor)
{
    const auto arguments =
        std::make_shared<ItemsSheet>(std::initializer_list<std::shared_ptr<PropertyItem>>{
            NewPropertyItem("Periods", PropertyType::Number, 14),
            NewPropertyItem("SDPeriods", PropertyType::Number, QVariant()),
            NewPropertyItem("EMAPeriods", PropertyType::Number, 10)});
    const QStringList rows = {"Periods", "SDPeriods", "EMAPeriods"};
    // The item asked for, and the row that then has the focus: the first for no name, or a
    // name no row has.
    for (const auto &[asked, row] : {std::pair{"SDPeriods", 1}, std::pair{"EMAPeriods", 2},
                                     std::pair{"", 0}, std::pair{"Nothing", 0}}) {
        SCOPED_TRACE(asked);
        form.hide();
        // The subject and the row are set while the form is hidden, so the row asked for has to be
        // remembered until the form is shown.
        form.SetSubject(arguments);
        form.ctlProperties->FocusItem(QString::fromLatin1(asked));
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_EQ(form.ctlProperties->Table->currentRow(), row);
        const QWidget *editor = form.ctlProperties->Editor(rows[row]);
        ASSERT_NE(editor, nullptr);
        const QWidget *focused = QApplication::focusWidget();
        // The focus may be on the editor itself or on the box inside it.
        EXPECT_TRUE(focused == editor || editor->isAncestorOf(focused));
    }
}
