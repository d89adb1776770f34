/*
 * Checks the grid that shows an object's properties, one row with a name and an editor for each.
 * The grid asks its subject for items and picks an editor by the item's kind; a committed edit
 * goes into the subject, then into the grid's item, and is then announced with the old value. A
 * value that is refused stays in its editor as untaken. PropertyGridTest mostly drives the editors
 * directly, while PropertyGridKeyboard puts the grid between two widgets in an active window to
 * follow keys and focus. Changes of rows and deletions can be posted, so some tests deliver events
 * before they look.
 */
#include "core/PropertyGrid.h"
#include "core/PropertyDefinitionsForm.h"
#include "core/PropertyEditors.h"
#include "core/PropertyTable.h"
#include "core/tests/ControlsTestSupport.h"
#include "platform/Colors.h"
#include "platform/Error.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace korvale;

namespace {

// An object with one property of every kind. It keeps its values by name, logs every
// SetProperty and refuses the names in Refuse; with TakeFocus its SetProperty takes the focus
// from the window, as a message box of its own would.
class Everything final : public PropertySheet
{
public:
    Everything()
    {
        // The set holds one definition, which is the count that the button of the row shows.
        auto definitions = std::make_shared<PropertyItems>();
        definitions->Add(NewPropertyItem("Sector", PropertyType::Text, QString()), "Sector");
        Values = {{"Name", "Trend"},
                  {"Periods", 14},
                  {"Slope", 0.5},
                  {"Comments", "first line\nsecond line"},
                  {"EarningsDate", QDate(2024, 3, 15)},
                  {"Rating", 1},
                  {"LineType", 0},
                  {"Visible", true},
                  {"UserProperties", ItemsToVariant(definitions)},
                  {"Color", int(RGB(255, 0, 0))}};
    }

    // The items are made anew from Values on each call, and the order of the add calls is the
    // order of the rows. A grid that should show a value changed behind its back therefore has to
    // be given the subject again.
    PropertyItems GetProperties() override
    {
        PropertyItems items;
        auto add = [&](const QString &name, int type, const QString &description = {}) {
            auto item = NewPropertyItem(name, type, Values.value(name), description);
            items.Add(item, name);
            return item;
        };
        add("Name", PropertyType::Text, "User provided unique name.");
        add("Periods", PropertyType::Number, "Bars in the average.");
        // Slope is the one item that takes no edit.
        add("Slope", PropertyType::Number2)->ReadOnly = true;
        add("Comments", PropertyType::LongText);
        add("EarningsDate", PropertyType::Date);
        auto rating = add("Rating", PropertyType::Choice);
        rating->AddOption("Positive", 1);
        rating->AddOption("Neutral", 0);
        rating->AddOption("Negative", -1);
        auto lineType = add("LineType", PropertyType::ChoiceWithEmpty);
        // The value 0 belongs to the entry with the empty prompt, so an empty box here means a
        // chosen entry and not a missing one.
        lineType->AddOption("", 0);
        lineType->AddOption("Resistance", 1);
        lineType->AddOption("Support", 2);
        auto visible = add("Visible", PropertyType::YesNo);
        visible->AddOption("Yes", true);
        visible->AddOption("No", false);
        add("UserProperties", PropertyType::Definitions, "User-defined custom properties.");
        add("Color", PropertyType::Color);
        return items;
    }
    QVariant SetProperty(const QString &name, const QVariant &value) override
    {
        // The attempt is logged before it can be refused, so Log also counts refused and repeated
        // attempts. Values changes only after the refusal check.
        Log << qMakePair(name, value);
        m_dirty = true;
        // This happens in the middle of a commit, so an editor that commits on losing the focus is
        // called again before its first commit has ended.
        if (TakeFocus && QApplication::focusWidget())
            QApplication::focusWidget()->clearFocus();
        if (Refuse.contains(name))
            throw Error(380, "Invalid property value");
        Values[name] = value;
        return {};
    }
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }

    QVariantMap Values;
    QList<QPair<QString, QVariant>> Log;
    QStringList Refuse;
    bool TakeFocus = false;

private:
    bool m_dirty = false;
};

using korvale::testing::ItemsSheet;

std::shared_ptr<ItemsSheet> symbolSheet()
{
    return std::make_shared<ItemsSheet>(std::initializer_list<std::shared_ptr<PropertyItem>>{
        NewPropertyItem("Symbol", PropertyType::Text, "IBM")});
}

// The name must belong to a row with an editor of this class. Otherwise the cast gives null and a
// failure naming the row is recorded.
template <typename Editor> Editor *editorOf(const PropertyGrid &grid, const QString &name)
{
    auto *editor = qobject_cast<Editor *>(grid.Editor(name));
    EXPECT_NE(editor, nullptr) << name.toStdString();
    return editor;
}

void runPosted()
{
    // Does the work the grid has put off until its caller is done, such as a change of rows asked
    // for during an edit.
    QCoreApplication::sendPostedEvents();
}

} // namespace

class PropertyGridTest : public korvale::testing::TestHome
{
protected:
    PropertyGridTest()
    {
        // The grid has a size but is not shown; the tests that need scrolling, layout or focus
        // show it themselves.
        grid.resize(360, 420);
        grid.SetSubject(subject);
    }

    std::shared_ptr<Everything> subject = std::make_shared<Everything>();
    PropertyGrid grid;
};

TEST_F(PropertyGridTest, ShowsEveryItemWithTheEditorOfItsKind)
{
    // The position in this list is the row expected, and the class name comes from the editor's
    // meta object, with its namespace.
    const std::pair<const char *, const char *> expected[] = {
        {"Name", "korvale::TextPropertyEditor"},
        {"Periods", "korvale::NumberPropertyEditor"},
        {"Slope", "korvale::NumberPropertyEditor"},
        {"Comments", "korvale::LongTextPropertyEditor"},
        {"EarningsDate", "korvale::DatePropertyEditor"},
        {"Rating", "korvale::ChoicePropertyEditor"},
        {"LineType", "korvale::ChoicePropertyEditor"},
        {"Visible", "korvale::BooleanPropertyEditor"},
        {"UserProperties", "korvale::DefinitionsPropertyEditor"},
        {"Color", "korvale::ColorPropertyEditor"},
    };
    ASSERT_EQ(grid.Table->rowCount(), 10);
    for (int row = 0; row < 10; ++row) {
        const auto &[name, className] = expected[row];
        EXPECT_EQ(grid.Table->item(row, 0)->text(), name);
        PropertyEditor *editor = grid.Editor(name);
        ASSERT_NE(editor, nullptr) << name;
        EXPECT_STREQ(editor->metaObject()->className(), className) << name;
        EXPECT_EQ(grid.Table->cellWidget(row, 1), editor);
    }

    EXPECT_EQ(editorOf<TextPropertyEditor>(grid, "Name")->Edit->text(), "Trend");
    EXPECT_EQ(editorOf<NumberPropertyEditor>(grid, "Periods")->Edit->text(), "14");
    EXPECT_TRUE(editorOf<NumberPropertyEditor>(grid, "Slope")->Edit->isReadOnly());
    EXPECT_EQ(editorOf<LongTextPropertyEditor>(grid, "Comments")->Edit->toPlainText(),
              "first line\nsecond line");
    EXPECT_EQ(editorOf<DatePropertyEditor>(grid, "EarningsDate")->Edit->text(), "3/15/2024");
    EXPECT_EQ(editorOf<ChoicePropertyEditor>(grid, "Rating")->Combo->currentText(), "Positive");
    auto *lineType = editorOf<ChoicePropertyEditor>(grid, "LineType")->Combo;
    EXPECT_EQ(lineType->count(), 3);
    // The value 0 finds the entry with the empty prompt at index 0; no match would give -1.
    EXPECT_EQ(lineType->currentIndex(), 0);
    EXPECT_EQ(lineType->currentText(), "");
    auto *visible = editorOf<BooleanPropertyEditor>(grid, "Visible")->Check;
    EXPECT_TRUE(visible->isChecked());
    EXPECT_EQ(visible->text(), "Yes");
    EXPECT_EQ(editorOf<DefinitionsPropertyEditor>(grid, "UserProperties")->Button->text(),
              "(Definitions: 1)...");
    // A button reads a single ampersand as a shortcut mark, so the text doubles both. What shows
    // is &H000000FF&, which is red, since red is the lowest byte of the number.
    EXPECT_EQ(editorOf<ColorPropertyEditor>(grid, "Color")->Button->text(), "&&H000000FF&&");
}

TEST_F(PropertyGridTest, AnEditGoesIntoTheSubjectThenRaisesTheChangeWithTheOldValue)
{
    QSignalSpy changed(&grid, &PropertyGrid::PropertyChanged);
    QStringList seenBySubject;
    // Handlers rely on the subject already holding the new value.
    QObject::connect(&grid, &PropertyGrid::PropertyChanged, &grid, [&](const QString &name) {
        seenBySubject << subject->Values.value(name).toString();
    });

    // The edits below go in by different routes: a key, a direct Commit, a loss of focus, a click
    // and a chooser. They have to end in the same order of calls, first the subject and then the
    // signal.
    auto *name = editorOf<TextPropertyEditor>(grid, "Name")->Edit;
    name->setText("Channel");
    QTest::keyClick(name, Qt::Key_Return);

    auto *periods = editorOf<NumberPropertyEditor>(grid, "Periods");
    periods->Edit->setText("21");
    periods->Commit();

    auto *comments = editorOf<LongTextPropertyEditor>(grid, "Comments");
    comments->Edit->setPlainText("one\ntwo\nthree");
    // The grid is not shown and has no real focus to lose, so the event is sent by hand.
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(comments->Edit, &focusOut);

    auto *date = editorOf<DatePropertyEditor>(grid, "EarningsDate");
    date->Edit->setText("4/1/2024");
    date->Commit();

    // Down moves from Positive to Neutral, the next entry, so the value goes from 1 to 0.
    QTest::keyClick(editorOf<ChoicePropertyEditor>(grid, "Rating")->Combo, Qt::Key_Down);
    QTest::keyClick(editorOf<ChoicePropertyEditor>(grid, "LineType")->Combo, Qt::Key_Down);
    auto *visible = editorOf<BooleanPropertyEditor>(grid, "Visible")->Check;
    // The click goes near the left edge, where the box to tick is, and not to the middle of a
    // widget that may be much wider than its text.
    QTest::mouseClick(visible, Qt::LeftButton, {}, QPoint(6, visible->height() / 2));

    // The answer is set before the click, because the chooser opens and returns within it.
    Dialogs.Answer(RGB(0, 128, 0));
    editorOf<ColorPropertyEditor>(grid, "Color")->Button->click();

    const QList<QPair<QString, QVariant>> expectedLog = {
        {"Name", "Channel"},
        {"Periods", 21},
        {"Comments", "one\ntwo\nthree"},
        {"EarningsDate", QDate(2024, 4, 1)},
        {"Rating", 0},
        {"LineType", 1},
        {"Visible", false},
        {"Color", int(RGB(0, 128, 0))},
    };
    EXPECT_EQ(subject->Log, expectedLog);
    // Each event carries the name and the value before the edit, so a handler can put it back.
    const QList<QVariantList> expectedEvents = {
        {"Name", "Trend"},
        {"Periods", 14},
        {"Comments", "first line\nsecond line"},
        {"EarningsDate", QDate(2024, 3, 15)},
        {"Rating", 1},
        {"LineType", 0},
        {"Visible", true},
        {"Color", int(RGB(255, 0, 0))},
    };
    EXPECT_EQ(QList<QVariantList>(changed.begin(), changed.end()), expectedEvents);
    // 32768 is the green of 128 moved up one byte: 128 * 256.
    EXPECT_EQ(seenBySubject, (QStringList{"Channel", "21", "one\ntwo\nthree", "2024-04-01", "0",
                                          "1", "false", "32768"}));
    EXPECT_EQ(grid.Items().Item("Periods")->Value, QVariant(21));
    // Only an item that was edited is marked, not the whole set.
    EXPECT_TRUE(grid.Items().Item("Periods")->Dirty);
    EXPECT_FALSE(grid.Items().Item("Slope")->Dirty);
    EXPECT_EQ(visible->text(), "No");
    EXPECT_EQ(editorOf<ColorPropertyEditor>(grid, "Color")->Button->text(), "&&H00008000&&");
    EXPECT_EQ(Dialogs.Prompts.size(), 1); // the colour chooser only
}

TEST_F(PropertyGridTest, NothingHappensWithoutAChange)
{
    QSignalSpy changed(&grid, &PropertyGrid::PropertyChanged);
    auto *name = editorOf<TextPropertyEditor>(grid, "Name");
    name->Commit();
    auto *rating = editorOf<ChoicePropertyEditor>(grid, "Rating")->Combo;
    emit rating->activated(0);                                     // the value it already has
    editorOf<ColorPropertyEditor>(grid, "Color")->Button->click(); // chooser cancelled
    auto *periods = editorOf<NumberPropertyEditor>(grid, "Periods");
    // The text differs but the number is equal, so nothing is set and the box goes back to the
    // plain form of the value.
    periods->Edit->setText("14.0");
    periods->Commit();
    EXPECT_EQ(periods->Edit->text(), "14");
    EXPECT_TRUE(subject->Log.isEmpty());
    EXPECT_EQ(changed.count(), 0);
}

// A text that is no value of the row's kind is reported with the row's name and the form it
// takes; the object keeps its value and the text stays as typed until it is put right or Esc
// brings the value back.
TEST_F(PropertyGridTest, AWrongNumberOrDateIsReportedAndTheValueKept)
{
    QSignalSpy changed(&grid, &PropertyGrid::PropertyChanged);
    auto *periods = editorOf<NumberPropertyEditor>(grid, "Periods");
    periods->Edit->setText("fourteen");
    periods->Commit();
    auto *date = editorOf<DatePropertyEditor>(grid, "EarningsDate");
    date->Edit->setText("31/31/2024");
    date->Commit();
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"Type mismatch: Periods must be a number.",
                           "Type mismatch: EarningsDate must be a date written month/day/year, "
                           "such as 12/31/2006."}));
    EXPECT_EQ(periods->Edit->text(), "fourteen");
    EXPECT_EQ(date->Edit->text(), "31/31/2024");
    // Two editors hold a text that was not taken, and the grid names the earlier one. Once Periods
    // is reverted and the date put right, it names none.
    EXPECT_EQ(grid.UntakenEditor(), periods);
    EXPECT_TRUE(subject->Log.isEmpty());
    EXPECT_EQ(changed.count(), 0);

    EXPECT_TRUE(periods->Revert());
    EXPECT_EQ(periods->Edit->text(), "14");
    date->Edit->setText("3/16/2024");
    date->Commit();
    EXPECT_EQ(grid.UntakenEditor(), nullptr);
    // The corrected date is the single change; bringing back the 14 announces nothing.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PropertyGridTest, AReadOnlyItemTakesNoEdit)
{
    auto *slope = editorOf<NumberPropertyEditor>(grid, "Slope");
    // A read-only box still takes a text set from code, so it is the commit that has to turn the
    // edit down.
    slope->Edit->setText("2");
    slope->Commit();
    EXPECT_TRUE(subject->Log.isEmpty());
}

TEST_F(PropertyGridTest, AReadOnlyValueDoesNotLookLikeABoxToTypeIn)
{
    const QLineEdit *slope = editorOf<NumberPropertyEditor>(grid, "Slope")->Edit;
    const QLineEdit *periods = editorOf<NumberPropertyEditor>(grid, "Periods")->Edit;
    EXPECT_FALSE(slope->hasFrame());
    // The box is filled with the colour of the window around it, so it reads as plain text.
    EXPECT_EQ(slope->palette().color(QPalette::Base), slope->palette().color(QPalette::Window));
    EXPECT_TRUE(periods->hasFrame());
    EXPECT_NE(periods->palette().color(QPalette::Base), periods->palette().color(QPalette::Window));
}

TEST_F(PropertyGridTest, AValueTheSubjectRefusesIsReportedWithoutAChangeEvent)
{
    subject->Refuse << "Name";
    QSignalSpy changed(&grid, &PropertyGrid::PropertyChanged);
    auto *name = editorOf<TextPropertyEditor>(grid, "Name");
    name->Edit->setText("Channel");
    name->Commit();
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Invalid property value"});
    // The signal follows a successful SetProperty, so handlers do not hear of a value the subject
    // threw out.
    EXPECT_EQ(changed.count(), 0);
    // What was typed stays to be put right; the item keeps the value.
    EXPECT_EQ(name->Edit->text(), "Channel");
    EXPECT_EQ(grid.Items().Item("Name")->Value, QVariant("Trend"));
}

TEST_F(PropertyGridTest, TheDefinitionsWindowHandsBackAnEditedCopy)
{
    // Keeps hold of the original set, to show below that the window worked on a copy: this one
    // still has its single definition after OK.
    const PropertyItemsPtr before = ItemsFromVariant(subject->Values["UserProperties"]);
    QSignalSpy changed(&grid, &PropertyGrid::PropertyChanged);
    editorOf<DefinitionsPropertyEditor>(grid, "UserProperties")->Button->click();
    // The click returns with the window open, and the window is found as a child of the grid.
    auto *form = grid.findChild<PropertyDefinitionsForm *>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->lstDefinitions->count(), 1);
    form->AddDefinition();
    // Two additions in a row need two names, so the second gets a number: Property, then
    // Property1.
    form->AddDefinition();
    EXPECT_EQ(form->lstDefinitions->item(2)->text(), "Property1");
    form->btnOK->click();

    ASSERT_EQ(subject->Log.size(), 1);
    const PropertyItemsPtr after = ItemsFromVariant(subject->Log[0].second);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(before->Count(), 1);
    QStringList names;
    QList<int> positions;
    for (const auto &entry : *after) {
        names << entry.key;
        positions << entry.value->Index;
    }
    EXPECT_EQ(names, (QStringList{"Sector", "Property", "Property1"}));
    // The positions count from 1 and continue through the new definitions without a gap.
    EXPECT_EQ(positions, (QList<int>{1, 2, 3}));
    ASSERT_EQ(changed.count(), 1);
    // The old value is the very set the subject had, so a handler can put it back whole.
    EXPECT_EQ(ItemsFromVariant(changed[0][1].value<QVariant>()), before);
    EXPECT_EQ(editorOf<DefinitionsPropertyEditor>(grid, "UserProperties")->Button->text(),
              "(Definitions: 3)...");
}

TEST_F(PropertyGridTest, CancellingTheDefinitionsWindowChangesNothing)
{
    editorOf<DefinitionsPropertyEditor>(grid, "UserProperties")->Button->click();
    auto *form = grid.findChild<PropertyDefinitionsForm *>();
    ASSERT_NE(form, nullptr);
    // This removes the only definition, but from the window's copy; Cancel drops the copy and the
    // subject's set keeps its one.
    form->RemoveDefinition();
    EXPECT_EQ(form->lstDefinitions->count(), 0);
    form->btnCancel->click();
    EXPECT_TRUE(subject->Log.isEmpty());
    EXPECT_EQ(ItemsFromVariant(subject->Values["UserProperties"])->Count(), 1);
}

TEST_F(PropertyGridTest, ANewSubjectFromInsideTheChangeEventIsShownAfterTheEdit)
{
    auto other = symbolSheet();
    // The new subject arrives while the Name editor is still inside its own commit. Replacing the
    // rows at that moment would take the editor away from under the code that is running.
    QObject::connect(&grid, &PropertyGrid::PropertyChanged, &grid, [&] { grid.SetSubject(other); });
    auto *name = editorOf<TextPropertyEditor>(grid, "Name");
    name->Edit->setText("Channel");
    QTest::keyClick(name->Edit, Qt::Key_Return);

    EXPECT_EQ(grid.Subject(), other);
    EXPECT_EQ(subject->Values["Name"], QVariant("Channel"));
    // Subject has already changed, but the rows follow in a posted event, so they can be checked
    // only after this.
    runPosted();
    ASSERT_EQ(grid.Table->rowCount(), 1);
    EXPECT_EQ(editorOf<TextPropertyEditor>(grid, "Symbol")->Edit->text(), "IBM");
}

TEST_F(PropertyGridTest, AHostThatPutsTheOldValueBackAndAssignsAgainSeesItShown)
{
    QObject::connect(&grid, &PropertyGrid::PropertyChanged, &grid,
                     [&](const QString &name, const QVariant &oldValue) {
                         // This sets the value on the subject directly and not through an editor,
                         // so the handler does not raise the signal it is handling.
                         grid.Subject()->SetProperty(name, oldValue);
                         // Giving the grid the subject it already has makes it read the values
                         // again. Without this the row would go on showing Negative while the
                         // object holds 1.
                         grid.SetSubject(grid.Subject());
                     });
    editorOf<ChoicePropertyEditor>(grid, "Rating")->Combo->setCurrentIndex(2);
    // Setting the index from code does not raise activated, which stands for a choice made by a
    // person, so the test raises it.
    emit editorOf<ChoicePropertyEditor>(grid, "Rating")->Combo->activated(2);
    runPosted();
    EXPECT_EQ(subject->Values["Rating"], QVariant(1));
    EXPECT_EQ(editorOf<ChoicePropertyEditor>(grid, "Rating")->Combo->currentText(), "Positive");
}

TEST_F(PropertyGridTest, TextTypedWhenTheRowsGoIsTakenByItsOwnObjectAndNothingLater)
{
    grid.show();
    QApplication::setActiveWindow(&grid);
    QCoreApplication::processEvents(); // lays the rows out and shows their editors
    auto *comments = editorOf<LongTextPropertyEditor>(grid, "Comments");
    comments->Edit->setFocus();
    ASSERT_TRUE(comments->Edit->hasFocus());
    comments->Edit->setPlainText("changed");
    auto *name = editorOf<TextPropertyEditor>(grid, "Name");
    // This text is changed without the focus, so the grid cannot find the pending edits by looking
    // at the focused editor alone.
    name->Edit->setText("Channel");

    auto other = symbolSheet();
    // Both texts have to reach the old subject before the new one is in place; taken later, they
    // would have no row there.
    grid.SetSubject(other);
    EXPECT_EQ(subject->Values["Comments"], QVariant("changed"));
    EXPECT_EQ(subject->Values["Name"], QVariant("Channel"));
    EXPECT_FALSE(comments->Edit->hasFocus());

    // The old editors are not deleted yet, but no longer rows of the grid.
    subject->Log.clear();
    comments->Edit->setPlainText("again");
    // The pointer is still good because the deletion is deferred. The emptied Log would show a
    // commit that still reached the old object.
    comments->Commit();
    EXPECT_TRUE(subject->Log.isEmpty());
    EXPECT_EQ(other->Value("Symbol"), QVariant("IBM"));
    EXPECT_EQ(grid.Table->rowCount(), 1);
}

// A window empties the grid between two objects: the next object of the same kind is shown in
// the editors there were, and what is edited there goes into that object.
TEST_F(PropertyGridTest, AnObjectOfTheKindShownIsShownInTheSameEditors)
{
    // The addresses of the editors are kept, to tell reused ones from new ones of the same class.
    QList<QWidget *> editors;
    for (int row = 0; row < grid.Table->rowCount(); ++row)
        editors << grid.Table->cellWidget(row, 1);
    auto next = std::make_shared<Everything>();
    next->Values["Name"] = "Channel";
    next->Values["Rating"] = -1;
    next->Values["Visible"] = false;

    grid.SetSubject(nullptr);
    EXPECT_EQ(grid.Table->rowCount(), 0);
    grid.SetSubject(next);
    ASSERT_EQ(grid.Table->rowCount(), editors.size());
    for (int row = 0; row < grid.Table->rowCount(); ++row)
        EXPECT_EQ(grid.Table->cellWidget(row, 1), editors[row]) << row;
    EXPECT_EQ(editorOf<TextPropertyEditor>(grid, "Name")->Edit->text(), "Channel");
    EXPECT_EQ(editorOf<ChoicePropertyEditor>(grid, "Rating")->Combo->currentText(), "Negative");
    EXPECT_FALSE(editorOf<BooleanPropertyEditor>(grid, "Visible")->Check->isChecked());
    // The signal is raised directly to see where a reused editor sends its value. The 30 has to go
    // to next, and the 14 of the first object must stay.
    emit grid.Editor("Periods")->Edited(30);
    EXPECT_EQ(next->Values["Periods"], QVariant(30));
    EXPECT_EQ(subject->Values["Periods"], QVariant(14));

    // Straight from one object to the next, the rows stay as they are.
    grid.SetSubject(subject);
    EXPECT_EQ(grid.Table->cellWidget(0, 1), editors[0]);
    EXPECT_EQ(editorOf<TextPropertyEditor>(grid, "Name")->Edit->text(), "Trend");

    // Another kind of object gets editors of its own; the others go once the event loop turns.
    const QPointer<QWidget> name = editors[0];
    grid.SetSubject(symbolSheet());
    ASSERT_EQ(grid.Table->rowCount(), 1);
    EXPECT_NE(grid.Table->cellWidget(0, 1), name);
    runPosted();
    // Delivering posted events in general leaves out deletions asked for at this loop level, so
    // they are asked for by type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(name.isNull());
}

TEST_F(PropertyGridTest, TheFooterShowsTheHostTextOrTheItemBeingEdited)
{
    grid.SetFooterText("Moving average of the close.");
    EXPECT_EQ(grid.FooterShown(), "Moving average of the close.");
    emit grid.Editor("Name")->Entered();
    EXPECT_EQ(grid.FooterShown(), "User provided unique name.");
    // Entering an editor also makes its row the current one.
    EXPECT_EQ(grid.Table->currentRow(), 0);
    emit grid.Editor("Color")->Entered(); // no description of its own
    EXPECT_EQ(grid.FooterShown(), "Moving average of the close.");
    // The same subject given again keeps the host's text; only another subject or Clear drops it.
    grid.SetSubject(subject);
    EXPECT_EQ(grid.FooterShown(), "Moving average of the close.");
    EXPECT_EQ(grid.FooterText(), "Moving average of the close.");

    // A child counts as visible only when its window is shown, so the grid has to be shown before
    // the footer's visibility means anything.
    grid.show();
    auto *footer = grid.findChild<QLabel *>("Footer");
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->isVisible());
    grid.SetDisplayFlag(false);
    EXPECT_FALSE(footer->isVisible());
}

TEST_F(PropertyGridTest, AnotherSubjectOrClearEmptiesTheFooterTheHostWrote)
{
    grid.SetFooterText("Moving average of the close.");
    grid.SetSubject(symbolSheet());
    EXPECT_EQ(grid.FooterText(), "");
    EXPECT_EQ(grid.FooterShown(), "");

    grid.SetFooterText("International Business Machines");
    grid.Clear();
    EXPECT_EQ(grid.FooterText(), "");
    EXPECT_EQ(grid.FooterShown(), "");
    grid.SetFooterText("Shown with no subject");
    // There is no subject left by now, and Clear still has to empty the footer rather than stop at
    // finding nothing to clear.
    grid.Clear();
    EXPECT_EQ(grid.FooterShown(), "");
}

TEST_F(PropertyGridTest, ApplyHandsTheSubjectToTheHostOutsideDialogs)
{
    QSignalSpy applied(&grid, &PropertyGrid::ApplyObject);
    grid.Apply();
    ASSERT_EQ(applied.count(), 1);
    EXPECT_EQ(applied[0][0].value<PropertySheetPtr>(), subject);

    grid.SetDialogStyle(true);
    grid.Apply();
    grid.SetDialogStyle(false);
    grid.Clear();
    grid.Apply();
    // The count stays at 1: Apply raises nothing in the dialog style, and nothing without a
    // subject.
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(grid.Subject(), nullptr);
    EXPECT_EQ(grid.Table->rowCount(), 0);
    EXPECT_TRUE(grid.Items().IsEmpty());
}

TEST_F(PropertyGridTest, AnotherObjectIsShownFromItsFirstRow)
{
    // At 160 pixels the ten rows do not fit, which gives the test something to scroll.
    grid.resize(360, 160);
    grid.show();
    QApplication::setActiveWindow(&grid);
    QCoreApplication::processEvents();
    QScrollBar &bar = *grid.Table->verticalScrollBar();
    // Putting the focus in the last row makes the grid scroll down to it, so the bar starts away
    // from the top.
    grid.Editor("Color")->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(grid.Table->currentRow(), 9);
    ASSERT_GT(bar.value(), 0);

    // The new object has the same kind of rows, so its editors can be reused, and the scroll
    // position has to be reset all the same.
    grid.SetSubject(std::make_shared<Everything>());
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.value(), 0);
}

TEST_F(PropertyGridTest, RowsAreLabelledWithCaptionsOrNamesAndMarkedInBold)
{
    auto caption = NewPropertyItem("Sector", PropertyType::Text, "Energy");
    caption->Caption = "Industry sector";
    caption->Marked = true;
    grid.SetSubject(std::make_shared<ItemsSheet>(
        std::initializer_list<std::shared_ptr<PropertyItem>>{caption}));
    EXPECT_EQ(grid.Table->item(0, 0)->text(), "Industry sector");
    EXPECT_TRUE(grid.Table->item(0, 0)->font().bold());
    // In this mode the label is the item's name even though it has a caption.
    grid.SetDisplayMode(1);
    EXPECT_EQ(grid.Table->item(0, 0)->text(), "Sector");
}

TEST_F(PropertyGridTest, RendersWithoutADisplay)
{
    const QImage image = grid.grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(360, 420));
}

namespace {

// One notch of the mouse wheel towards the person, over the middle of a widget.
void wheelDown(QWidget *widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event is handled before this returns, so the caller can check the result at once.
    QApplication::sendEvent(widget, &wheel);
}

} // namespace

TEST_F(PropertyGridTest, TheWheelScrollsTheGridPastADropDownAndStepsItOnlyOnceEntered)
{
    QSignalSpy changed(&grid, &PropertyGrid::PropertyChanged);
    grid.resize(360, 160);
    grid.show();
    QApplication::setActiveWindow(&grid);
    QCoreApplication::processEvents();
    QScrollBar *scroll = grid.Table->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    auto *rating = editorOf<ChoicePropertyEditor>(grid, "Rating")->Combo;
    ASSERT_EQ(scroll->value(), 0);

    // The list does not have the focus, so it has to let the wheel through to the table. A person
    // scrolling past it would otherwise change the value without noticing.
    wheelDown(rating);
    EXPECT_EQ(rating->currentText(), "Positive");
    EXPECT_EQ(subject->Values["Rating"], QVariant(1));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_GT(scroll->value(), 0);

    rating->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(rating->hasFocus());
    // Read after the focus has moved, since entering a row can itself scroll the grid.
    const int scrolled = scroll->value();
    wheelDown(rating);
    EXPECT_EQ(rating->currentText(), "Neutral");
    EXPECT_EQ(subject->Values["Rating"], QVariant(0));
    EXPECT_EQ(changed.count(), 1);
    // With the focus in the list, the wheel steps the entry and the grid stays where it is; one
    // notch does not do both.
    EXPECT_EQ(scroll->value(), scrolled);
}

// A window as a person meets it: a box before the grid, the grid, a button after it.
class PropertyGridKeyboard : public korvale::testing::TestHome
{
protected:
    PropertyGridKeyboard()
    {
        // This is row 1, between editable rows, so the tests can see the focus pass over it: from
        // row 0 the next stop is row 2.
        auto readOnly = NewPropertyItem("RecId", PropertyType::Choice, 1);
        readOnly->AddOption("One", 1);
        readOnly->ReadOnly = true;
        sheet = std::make_shared<ItemsSheet>(std::initializer_list<std::shared_ptr<PropertyItem>>{
            NewPropertyItem("UserName", PropertyType::Text, "ann"), readOnly,
            NewPropertyItem("FirstName", PropertyType::Text, "Ann"),
            NewPropertyItem("PhoneNumber", PropertyType::Text, "555")});
        auto *column = new QVBoxLayout(&window);
        column->addWidget(before);
        column->addWidget(grid);
        column->addWidget(after);
        grid->SetSubject(sheet);
        window.resize(360, 400);
        window.show();
        // Without an active window the focus calls in the tests would have no effect.
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
    }

    QWidget *focused() const { return QApplication::focusWidget(); }
    // An editor hands its focus to the box inside it, so that box is what the focus is compared
    // with.
    QWidget *valueBox(const QString &name) const { return grid->Editor(name)->focusProxy(); }
    void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        // The key goes to whatever has the focus now, so a press after a move reaches the new row.
        // Something has to have the focus.
        QTest::keyClick(focused(), Qt::Key(key), modifiers);
    }

    QWidget window;
    // The layout puts the three widgets into the window, which then owns and deletes them.
    QLineEdit *before = new QLineEdit;
    PropertyGrid *grid = new PropertyGrid;
    QPushButton *after = new QPushButton("Save");
    std::shared_ptr<ItemsSheet> sheet;
};

TEST_F(PropertyGridKeyboard, TypingAfterTabEditsTheHighlightedPropertyAndMarksTheObject)
{
    QSignalSpy editing(grid, &PropertyGrid::PropertyEditing);
    before->setFocus();
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), valueBox("UserName"));
    press(Qt::Key_Tab); // past the read-only row
    ASSERT_EQ(focused(), valueBox("FirstName"));
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), valueBox("PhoneNumber"));
    EXPECT_EQ(grid->Table->currentRow(), 3);

    // Entering by Tab selects the whole value, so the X replaces 555 instead of being added to it.
    QTest::keyClicks(focused(), "X");
    // The object counts as changed from the first key, before the text is taken, so a host can
    // offer to save while the person is still typing.
    EXPECT_TRUE(sheet->Dirty());
    ASSERT_EQ(editing.count(), 1);
    EXPECT_EQ(editing[0][0].toString(), "PhoneNumber");
    press(Qt::Key_Return);
    EXPECT_EQ(sheet->Value("PhoneNumber"), QVariant("X"));
    EXPECT_EQ(sheet->Value("UserName"), QVariant("ann"));
    EXPECT_EQ(sheet->Value("FirstName"), QVariant("Ann"));
}

TEST_F(PropertyGridKeyboard, TabTakesTheValueAndShiftTabGoesBack)
{
    QSignalSpy changed(grid, &PropertyGrid::PropertyChanged);
    before->setFocus();
    press(Qt::Key_Tab);
    QTest::keyClicks(focused(), "bob");
    press(Qt::Key_Tab);
    EXPECT_EQ(sheet->Value("UserName"), QVariant("bob"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(focused(), valueBox("FirstName"));
    // Going back passes over the read-only row as well, from row 2 to row 0.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), valueBox("UserName"));
    EXPECT_EQ(grid->Table->currentRow(), 0);
    // There is no row before the first, so the focus leaves the grid for the box in front of it.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), before);
}

TEST_F(PropertyGridKeyboard, UpAndDownGoFromRowToRowAndStayInTheGrid)
{
    // Focus by mouse selects nothing and leaves the cursor in front, so the x gives xann and does
    // not replace ann.
    grid->Editor("UserName")->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(focused(), "x");
    press(Qt::Key_Down); // past the read-only row
    // Leaving the row with an arrow takes the typed value, as Tab does.
    EXPECT_EQ(sheet->Value("UserName"), QVariant("xann"));
    EXPECT_EQ(focused(), valueBox("FirstName"));
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), valueBox("PhoneNumber"));
    EXPECT_EQ(grid->Table->currentRow(), 3);
    // On the last row Down has nowhere to go, and it neither leaves the grid nor starts again at
    // the top. The last Up does the same on the first row.
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), valueBox("PhoneNumber"));
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), valueBox("UserName"));
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), valueBox("UserName"));
    EXPECT_EQ(grid->Table->currentRow(), 0);
}

TEST_F(PropertyGridKeyboard, TheArrowsStillChooseInADropDownAndMoveInALongText)
{
    const auto everything = std::make_shared<Everything>();
    grid->SetSubject(everything);
    grid->Editor("Rating")->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_Down);
    // In a drop-down list Down picks the next entry, so the grid must not use it to change rows.
    EXPECT_EQ(focused(), valueBox("Rating"));
    EXPECT_EQ(everything->Values["Rating"], QVariant(0));

    grid->Editor("Comments")->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), valueBox("Comments"));
    // Lines count from 0, so 1 is the second line: the cursor moved inside the text.
    EXPECT_EQ(qobject_cast<QPlainTextEdit *>(valueBox("Comments"))->textCursor().blockNumber(), 1);
}

TEST_F(PropertyGridKeyboard, TabPastTheLastRowLeavesTheGridAndShiftTabComesBack)
{
    grid->Editor("PhoneNumber")->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), after);
    // Coming back from the button has to enter at the last row, not the first.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), valueBox("PhoneNumber"));
}

TEST_F(PropertyGridKeyboard, EscPutsTheShownValueBack)
{
    QSignalSpy changed(grid, &PropertyGrid::PropertyChanged);
    grid->Editor("FirstName")->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(focused(), "na");
    auto *box = qobject_cast<QLineEdit *>(valueBox("FirstName"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "naAnn");
    press(Qt::Key_Escape);
    EXPECT_EQ(box->text(), "Ann");
    EXPECT_EQ(focused(), box);
    // After Esc there is nothing left to take, so leaving the row sets no value and raises no
    // signal.
    press(Qt::Key_Tab);
    EXPECT_EQ(sheet->Value("FirstName"), QVariant("Ann"));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(PropertyGridKeyboard, AValueRefusedOnTabIsReportedOnceThoughAMessageTakesTheFocus)
{
    const auto everything = std::make_shared<Everything>();
    everything->Refuse << "Name"
                       << "Comments";
    // SetProperty now clears the focus before it throws, so the editor loses the focus while its
    // commit is still running. If that started a second commit, the message and the log entry
    // would come twice.
    everything->TakeFocus = true;
    grid->SetSubject(everything);

    grid->Editor("Name")->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(focused(), "x");
    press(Qt::Key_Tab);
    // The focus is set again because the refused Tab and the cleared focus leave no certain place
    // to go on from.
    grid->Editor("Comments")->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(focused(), "y");
    press(Qt::Key_Tab);

    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"Invalid property value", "Invalid property value"}));
    const QList<QPair<QString, QVariant>> tried = {{"Name", "xTrend"},
                                                   {"Comments", "yfirst line\nsecond line"}};
    // One attempt for each row, each with the typed letter in front of the old value.
    EXPECT_EQ(everything->Log, tried);
    // The two kinds of editor differ after this refusal: the one-line box still has the typed
    // text, while the long text shows the object's value again.
    EXPECT_EQ(editorOf<TextPropertyEditor>(*grid, "Name")->Edit->text(), "xTrend");
    EXPECT_EQ(editorOf<LongTextPropertyEditor>(*grid, "Comments")->Edit->toPlainText(),
              "first line\nsecond line");
}

// An object whose every edit is stored at once, and whose store can fail.
class Stored final : public TablePropertySheet<Stored>
{
public:
    QString Name = QStringLiteral("Trend");
    // Decides whether Store succeeds; the test turns it on between two edits.
    bool Storable = false;
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }

protected:
    const PropertyTable<Stored> &Properties() const override
    {
        // One table serves the objects of this class, which is why its functions are handed the
        // object instead of capturing it.
        static const PropertyTable<Stored> table{
            .Rows = {{.Name = QStringLiteral("Name"),
                      .Get = [](Stored &s) -> QVariant { return s.Name; },
                      .Set = [](Stored &s, const QVariant &v) { s.Name = v.toString(); }}},
            .Store = [](Stored &s) {
                // A failed store shows a message but throws nothing, so the edit counts as taken.
                // The changed mark is left on, which records that the object still has to be
                // stored.
                if (s.Storable)
                    s.SetDirty(false);
                else
                    MsgBoxShow(QStringLiteral("The set was not saved"));
            }};
        return table;
    }

private:
    bool m_dirty = false;
};

// A value that could not be stored stays in the row and in the object, changed, as a value
// taken; the next edit, once the object can be stored, stores it with the rest.
TEST_F(PropertyGridKeyboard, AValueThatCouldNotBeStoredStaysInTheRowAndTheObject)
{
    const auto stored = std::make_shared<Stored>();
    grid->SetSubject(stored);
    grid->Editor("Name")->setFocus(Qt::MouseFocusReason);
    auto *editor = editorOf<TextPropertyEditor>(*grid, "Name");
    editor->Edit->selectAll();
    QTest::keyClicks(focused(), "Momentum");
    press(Qt::Key_Return);
    EXPECT_EQ(Dialogs.Messages(), QStringList{"The set was not saved"});
    EXPECT_EQ(stored->Name, "Momentum");
    EXPECT_TRUE(stored->Dirty());
    EXPECT_EQ(editor->Edit->text(), "Momentum");
    // Set did its work and only the store failed, so the text is not one that waits to be put
    // right.
    EXPECT_FALSE(editor->Untaken());
    EXPECT_EQ(focused(), valueBox("Name"));

    stored->Storable = true;
    editor->Edit->selectAll();
    QTest::keyClicks(focused(), "Swing");
    press(Qt::Key_Return);
    EXPECT_EQ(stored->Name, "Swing");
    EXPECT_FALSE(stored->Dirty());
    EXPECT_EQ(editor->Edit->text(), "Swing");
    // Still the one message from the first edit: the second was stored without a word.
    EXPECT_EQ(Dialogs.Messages().size(), 1);
}

TEST_F(PropertyGridKeyboard, TheSameObjectShownAgainKeepsTheFocusInItsRowAnotherDoesNot)
{
    grid->Editor("FirstName")->setFocus(Qt::MouseFocusReason);
    grid->SetSubject(sheet);
    EXPECT_EQ(focused(), valueBox("FirstName"));

    // This object's third row is EarningsDate, in the place where FirstName had the focus. A focus
    // kept by row number would send the next key there.
    const auto other =
        std::make_shared<ItemsSheet>(std::initializer_list<std::shared_ptr<PropertyItem>>{
            NewPropertyItem("Symbol", PropertyType::Text, "IBM"),
            NewPropertyItem("Name", PropertyType::Text, "IBM Corp"),
            NewPropertyItem("EarningsDate", PropertyType::Text, "")});
    grid->SetSubject(other);
    // The table itself takes the focus, so keys have somewhere to go without editing a value of
    // the new object.
    EXPECT_EQ(focused(), grid->Table);
    QTest::keyClicks(focused(), "X");
    EXPECT_FALSE(other->Dirty());
    EXPECT_EQ(other->Value("EarningsDate"), QVariant(""));
}

TEST_F(PropertyGridKeyboard, AClickOnARowsNamePutsTheFocusIntoItsValue)
{
    before->setFocus();
    // The rectangle is in the coordinates of the table's viewport, so the click is sent to the
    // viewport too.
    const QRect name = grid->Table->visualItemRect(grid->Table->item(3, 0));
    QTest::mouseClick(grid->Table->viewport(), Qt::LeftButton, {}, name.center());
    EXPECT_EQ(focused(), valueBox("PhoneNumber"));
    EXPECT_EQ(grid->Table->currentRow(), 3);
}

TEST_F(PropertyGridKeyboard, TheGridAsksForRoomForEveryRow)
{
    const QSize hint = grid->sizeHint();
    int rows = 0;
    for (int row = 0; row < 4; ++row)
        rows += grid->Table->rowHeight(row);
    EXPECT_GE(hint.height(), rows + grid->Table->horizontalHeader()->height() +
                                 grid->findChild<QLabel *>("Footer")->minimumHeight());
    // At the height asked for, the rows have to fit without scrolling, which the bar's maximum of
    // 0 shows.
    grid->resize(grid->width(), hint.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->Table->verticalScrollBar()->maximum(), 0);
}

TEST(PropertyColumnWidth, TakesTheWantedWidthOrTwoThirdsOfTheTable)
{
    // The limit is the viewport less a third of it in whole numbers: 150 gives 100, 151 gives 151
    // - 50 = 101 and 90 gives 60. At 180 the limit is exactly the wanted 120, and a viewport of 0
    // gives 0.
    const struct
    {
        int Wanted, Viewport, Expected;
    } cases[] = {{120, 400, 120}, {120, 180, 120}, {120, 150, 100}, {120, 151, 101},
                 {120, 90, 60},   {60, 150, 60},   {120, 0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(PropertyColumnWidth(c.Wanted, c.Viewport), c.Expected)
            << c.Wanted << " in " << c.Viewport;
}

TEST_F(PropertyGridTest, ANarrowGridKeepsTheValuesInViewBesideTheNames)
{
    grid.resize(150, 420);
    grid.show();
    // The column widths are set as the grid is laid out, so the events have to run before they are
    // read.
    QCoreApplication::processEvents();
    const int viewport = grid.Table->viewport()->width();
    EXPECT_EQ(grid.Table->columnWidth(0), viewport - viewport / 3);
    // The two columns fill the viewport exactly, so there is nothing to scroll sideways to.
    EXPECT_EQ(grid.Table->columnWidth(0) + grid.Table->columnWidth(1), viewport);
    EXPECT_EQ(grid.Table->horizontalScrollBar()->maximum(), 0);

    grid.resize(360, 420);
    QCoreApplication::processEvents();
    // The narrow width was not kept as the wanted one: with room again the names return to 120.
    EXPECT_EQ(grid.Table->columnWidth(0), 120);
}

TEST_F(PropertyGridTest, TheNamesKeepTheWidthThePersonDragsThemTo)
{
    grid.show();
    QCoreApplication::processEvents();
    // Resizing the section stands for dragging its edge, and makes 90 the wanted width in place of
    // 120.
    grid.Table->horizontalHeader()->resizeSection(0, 90);
    // The viewport is at most 110 wide, so the limit is at most 110 - 36 = 74. That is below 90
    // and makes the column give way for a time.
    grid.resize(110, 420);
    QCoreApplication::processEvents();
    const int viewport = grid.Table->viewport()->width();
    EXPECT_EQ(grid.Table->columnWidth(0), viewport - viewport / 3);
    grid.resize(400, 420);
    QCoreApplication::processEvents();
    // Had the grid taken its own narrowing for a drag, the width would stay at the smaller value;
    // had it forgotten the drag, it would be 120.
    EXPECT_EQ(grid.Table->columnWidth(0), 90);
}
