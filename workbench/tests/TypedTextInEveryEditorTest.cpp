// Text the person is still typing into an editor outside the property grid, the focus left in
// it, when its window or the program closes: a price in the tick editor, a label of the
// strategy's diagram edited in place, the fuzzy set editor's predicate. Every close takes it
// as leaving the box would, then stores it or asks about it (Yes storing the typed text); beside
// another program that holds the database's write lock past the wait, one message says what was
// not stored and the text stays in its box, to be stored once the other program is done.
#include "workbench/tests/MainWindowFixture.h"
#include "workbench/tests/StoredFuzzySet.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "fuzzy/ctlFuzzySet.h"
#include "fuzzy/frmFuzzySet.h"
#include "market/PriceSeries.h"
#include "market/frmTickEdit.h"
#include "platform/FormRegistry.h"
#include "strategy/Strategy.h"
#include "strategy/StrategyPage.h"
#include "testing/CaseName.h"
#include "testing/WriteLockHolder.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainMenuBar.h"
#include "workflow/control/DiagramCanvas.h"
#include "workflow/control/Plexaran.h"
#include "workflow/model/Notation.h"
#include "workflow/model/Workflow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace korvale::testing {
namespace {

class TypedTextInEveryEditor : public ShortBusyWait, public MainWindowTest
{
public:
    using MainWindowTest::Db;
    using MainWindowTest::Dialogs;
    using MainWindowTest::Main;

    // Selects what is in the box and types `typed` over it, as the person does, in the window
    // made active.
    static void TypeInto(QWidget &box, const QString &typed)
    {
        QApplication::setActiveWindow(box.window());
        box.setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), &box);
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&box, typed);
    }

    static frmTickEdit *TickEditor()
    {
        return qobject_cast<frmTickEdit *>(FindForm(QStringLiteral("frmTickEdit")));
    }
    static frmFuzzySet *FuzzyEditor()
    {
        return qobject_cast<frmFuzzySet *>(FindForm(QStringLiteral("frmFuzzySet")));
    }
    plxr::Plexaran &Diagram() const { return *Main->Controls().Plexaran; }
    // The in-place label editor of the diagram's selection frame.
    QPlainTextEdit *LabelEditor() const
    {
        auto *frame = Diagram().findChild<QWidget *>(QStringLiteral("ctlFocusFrame"));
        return frame ? frame->findChild<QPlainTextEdit *>() : nullptr;
    }
    // Double-clicks the middle of the note on the strategy's diagram, as the person does to
    // edit its text.
    void DoubleClickNote() const
    {
        const plxr::Notation &note =
            *StrategyPage::Of(*Main).Current()->Workflow()->Notations.Item(1);
        const QPoint middle =
            QPointF((note.Left() + note.Width() / 2.0) / plxr::CanvasMapping::TwipsPerPixel,
                    (note.Top() + note.Height() / 2.0) / plxr::CanvasMapping::TwipsPerPixel)
                .toPoint();
        QWidget *canvas = Diagram().ChartArea();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, middle, canvas->mapToGlobal(middle), Qt::LeftButton,
                              down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(canvas, &event);
        }
    }
};

// An editor the person types into, with what its closes ask and store.
struct Editor
{
    const char *Id; // in the test's name
    const char *Name;
    // In a first run, which stores it: what the editor edits.
    std::function<void(TypedTextInEveryEditor &)> Prepare;
    // Opens the editor on what the text is typed into; the box, or null when it did not open.
    std::function<QWidget *(TypedTextInEveryEditor &)> Open;
    // The text the box shows.
    std::function<QString(TypedTextInEveryEditor &)> Shown;
    QString Typed;
    QString Stored; // the rows that hold it
    QList<QStringList> Before, After;
    // The questions of the main window's closing, of the window's own close, and what those
    // say when the other program holds on.
    QStringList MainQuestions, OwnQuestions;
    QString MainNotSaved, OwnNotSaved;
    // The window's own closes, by name.
    QStringList OwnCloses;
    // A text that leaving the box refuses, and why; none when the box takes every text.
    QString Refused = {}, RefusedMessage = {};
};

const QString Workspace = QStringLiteral("Save workspace?");
const QString SaveTheChanges = QStringLiteral("Do you want to save the changes?");
// What a box shows that is no longer on screen.
const QString Gone = QStringLiteral("<closed>");
const QString FuzzySetChanged =
    QStringLiteral("This fuzzy set has changed.  Do you want to save the changes?");

const Editor editors[] = {
    {"TickEditorsPrice",
     "a price in the tick editor",
     {},
     [](TypedTextInEveryEditor &t) -> QWidget * {
         EXPECT_TRUE(t.Main->Commands().Trigger("mnuStdEditTickData"));
         frmTickEdit *editor = t.TickEditor();
         if (!editor)
             return nullptr;
         editor->SetCurrentPeriod(editor->Series()->Prices->Index(QDate(2024, 1, 5)));
         EXPECT_EQ(editor->CurrentPrice().PeriodDate, QDate(2024, 1, 5));
         editor->btnEdit->click();
         return editor->Actual[std::size_t(TickBox::Close)];
     },
     [](TypedTextInEveryEditor &t) {
         const frmTickEdit *editor = t.TickEditor();
         return editor ? editor->Actual[std::size_t(TickBox::Close)]->text() : Gone;
     },
     "99",
     "SELECT \"ClosePrice\", \"AdjustedClose\" FROM \"Price\" WHERE \"Symbol\" = 'IBM' AND "
     "\"Date\" = '2024-01-05'",
     {{"14", "14"}},
     {{"99", "99"}},
     {Workspace, SaveTheChanges},
     {SaveTheChanges},
     "the price quote of IBM for 1/5/2024",
     "The price quote of IBM for 1/5/2024 was not saved",
     {"its close box", "its Close button", "Esc"},
     "9o",
     "Close must be a number."},
    {"DiagramLabelInPlace",
     "a note's label on the strategy's diagram, edited in place",
     [](TypedTextInEveryEditor &t) {
         ASSERT_TRUE(t.Main->Commands().Trigger("mnuStdFileNewStrategy"));
         ASSERT_TRUE(t.Main->Commands().Trigger("mnuStdStrategyView"));
         // The design menu, as a right click on the canvas opens it.
         auto *design = t.Diagram().findChild<QMenu *>(QStringLiteral("mnuDesignPopup"));
         ASSERT_NE(design, nullptr);
         emit design->aboutToShow();
         auto *addNote = t.Diagram().findChild<QAction *>(QStringLiteral("mnuAddNotation"));
         ASSERT_NE(addNote, nullptr);
         addNote->trigger();
     },
     [](TypedTextInEveryEditor &t) -> QWidget * {
         EXPECT_TRUE(t.Main->Commands().Trigger("mnuStdStrategyView"));
         t.DoubleClickNote();
         QPlainTextEdit *box = t.LabelEditor();
         return box && box->isVisible() ? box : nullptr;
     },
     [](TypedTextInEveryEditor &t) {
         const QPlainTextEdit *box = t.LabelEditor();
         return box && box->isVisible() ? box->toPlainText() : Gone;
     },
     "Buy the dip",
     "SELECT \"Caption\" FROM \"Notation\"",
     {{""}},
     {{"Buy the dip"}},
     {},
     {},
     "the strategy Strategy",
     {},
     {}},
    {"FuzzySetPredicate",
     "a predicate in the fuzzy set editor",
     [](TypedTextInEveryEditor &t) {
         const auto set = AddStoredFuzzySet(t.Main->Explorer(), QStringLiteral("Trend"));
         set->CreateFunction(1, QStringLiteral("Low"));
         set->CreateFunction(2, QStringLiteral("High"));
         set->SetDirty(true);
         ASSERT_TRUE(set->Save());
     },
     [](TypedTextInEveryEditor &t) -> QWidget * {
         const auto set = CurrentFuzzySets()->Item(QStringLiteral("Trend"));
         if (!set)
             return nullptr;
         t.Main->OpenObject(set.get());
         frmFuzzySet *editor = t.FuzzyEditor();
         if (!editor)
             return nullptr;
         editor->FuzzyControl->Control().SetSelectedFunction(set->Functions.Item(1));
         EXPECT_EQ(editor->FuzzyControl->tbxPredicate->text(), "Low");
         return editor->FuzzyControl->tbxPredicate;
     },
     [](TypedTextInEveryEditor &t) {
         const frmFuzzySet *editor = t.FuzzyEditor();
         return editor ? editor->FuzzyControl->tbxPredicate->text() : Gone;
     },
     "Lowest",
     "SELECT \"Predicate\" FROM \"FuzzyFunction\" ORDER BY \"Predicate\"",
     {{"High"}, {"Low"}},
     {{"High"}, {"Lowest"}},
     {Workspace},
     {FuzzySetChanged},
     "the fuzzy set Trend",
     "The fuzzy set Trend was not saved",
     {"its close box"},
     "High",
     "The predicate High is already being use in this set.  Pleas try a different descriptor."},
};

// How the program, or the editor's window, is closed.
struct Closing
{
    const char *Id; // in the test's name
    const char *Name;
    // Whether it closes the main window (else the editor's own window).
    bool Main;
    // Closes; the window the editor is in.
    std::function<void(TypedTextInEveryEditor &, QWidget &)> Close;
};

// File > Exit as the person reaches it: the main window made active, its File menu opened (the
// box loses the focus to the menu), Exit clicked.
void exitByTheFileMenu(TypedTextInEveryEditor &t, QWidget &)
{
    QApplication::setActiveWindow(t.Main);
    QMenu *file = t.Main->Menus().Menu("mnuStdFile");
    ASSERT_NE(file, nullptr);
    file->popup(t.Main->mapToGlobal(QPoint(0, 0)));
    ASSERT_EQ(QApplication::activePopupWidget(), file);
    QAction *exit = file->actions().last();
    ASSERT_EQ(exit->text(), "E&xit");
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(exit).center());
}

const Closing closings[] = {
    {"MainCloseBox", "the main window's close box", true,
     [](TypedTextInEveryEditor &t, QWidget &) { t.Main->close(); }},
    {"FileMenuExit", "File > Exit by the File menu", true, exitByTheFileMenu},
    {"OwnCloseBox", "its close box", false,
     [](TypedTextInEveryEditor &, QWidget &window) { window.close(); }},
    {"CloseButton", "its Close button", false,
     [](TypedTextInEveryEditor &t, QWidget &) { t.TickEditor()->btnClose->click(); }},
    {"Esc", "Esc", false,
     [](TypedTextInEveryEditor &, QWidget &window) {
         QApplication::setActiveWindow(&window);
         QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
     }},
};

// The window the text is typed into: the editor's own, else the main window.
QWidget &windowOf(TypedTextInEveryEditor &t)
{
    if (QWidget *editor = t.TickEditor())
        return *editor;
    if (QWidget *editor = t.FuzzyEditor())
        return *editor;
    return *t.Main;
}

// One editor closed in one way.
struct Case
{
    const Editor *Typed;
    const Closing *Close;
    std::string name;

    friend void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }
};

// Each editor with the main window's closes and its window's own; only the editors that refuse
// a text, when `refusing`.
std::vector<Case> cases(bool refusing = false)
{
    std::vector<Case> all;
    for (const Editor &editor : editors)
        for (const Closing &closing : closings)
            if ((closing.Main || editor.OwnCloses.contains(QLatin1String(closing.Name))) &&
                (!refusing || !editor.Refused.isEmpty()))
                all.push_back({&editor, &closing, std::string(editor.Id) + "_" + closing.Id});
    return all;
}

class TypedTextInEveryEditorTest : public TypedTextInEveryEditor,
                                   public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        TypedTextInEveryEditor::SetUp();
        Follow(QStringLiteral("IBM"), 30);
        // A first run stores what the program shows and what the editor edits, so that the
        // close has only the typed text to store.
        ASSERT_TRUE(Start());
        if (editor().Prepare)
            editor().Prepare(*this);
        ASSERT_FALSE(HasFailure());
        Main->close();
        ASSERT_TRUE(Closed()) << Dialogs.Messages().join('|').toStdString();
        ASSERT_TRUE(OpenDatabase());
        ASSERT_EQ(Rows(editor().Stored), editor().Before);
        // The program started again, the text typed.
        ASSERT_TRUE(Start());
        Box = editor().Open(*this);
        ASSERT_NE(Box, nullptr);
        TypeInto(*Box, editor().Typed);
    }

    const Editor &editor() const { return *GetParam().Typed; }
    // The box typed into.
    QPointer<QWidget> Box;
    const Closing &closing() const { return *GetParam().Close; }
    // The questions the close asks.
    QStringList questions() const
    {
        return closing().Main ? editor().MainQuestions : editor().OwnQuestions;
    }
    // Closes as the case says, each question answered: "Save workspace?" No, any other Yes.
    void close()
    {
        for (const QString &question : questions())
            Dialogs.Answer(question == Workspace ? MsgBox::No : MsgBox::Yes);
        closing().Close(*this, windowOf(*this));
    }

    // Closes as the case says, once the text can be taken and stored: the close asks its
    // questions and nothing more.
    void closeAsked()
    {
        Dialogs.Prompts.clear();
        close();
        EXPECT_EQ(Dialogs.Messages(), questions());
    }
    // The program ends with the typed text stored.
    void endStored()
    {
        End();
        ASSERT_TRUE(OpenDatabase());
        EXPECT_EQ(Rows(editor().Stored), editor().After);
    }

    // The program ended (the main window's own closing asks nothing more).
    void End()
    {
        if (Main) {
            Dialogs.Prompts.clear();
            Main->close();
            EXPECT_EQ(Dialogs.Messages(), QStringList());
        }
        ASSERT_TRUE(Closed());
    }
};

TEST_P(TypedTextInEveryEditorTest, IsStoredOrAskedAbout)
{
    const QPointer<QWidget> window(&windowOf(*this));
    closeAsked();
    if (closing().Main)
        EXPECT_TRUE(Closed());
    else
        EXPECT_TRUE(window.isNull() || !window->isVisible());
    endStored();
}

TEST_P(TypedTextInEveryEditorTest, BesideAWriterIsNamedOnceAndStaysInItsBox)
{
    const QString notSaved = closing().Main ? "The changes to " + editor().MainNotSaved +
                                                  " were not saved and the program stays open"
                                            : editor().OwnNotSaved;
    const QPointer<QWidget> window(&windowOf(*this));
    {
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Dialogs.Prompts.clear();
        close();
        EXPECT_EQ(Dialogs.Messages(), questions() + QStringList{BusyMessage(notSaved)});
        ASSERT_FALSE(Closed());
        ASSERT_TRUE(window && window->isVisible());
        EXPECT_EQ(editor().Shown(*this), editor().Typed);
        EXPECT_EQ(Rows(editor().Stored), editor().Before);
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    closeAsked();
    endStored();
}

using TypedTextRefusedTest = TypedTextInEveryEditorTest;

// A text the box refuses is refused by the close, with the message leaving the box gives: the
// window stays open, the text in its box. Put right, it is stored.
TEST_P(TypedTextRefusedTest, KeepsItsWindowOpen)
{
    const QPointer<QWidget> window(&windowOf(*this));
    TypeInto(*Box, editor().Refused);
    Dialogs.Prompts.clear();
    closing().Close(*this, *window);
    EXPECT_EQ(Dialogs.Messages(), QStringList{editor().RefusedMessage});
    ASSERT_FALSE(Closed());
    ASSERT_TRUE(window && window->isVisible());
    EXPECT_EQ(editor().Shown(*this), editor().Refused);
    TypeInto(*Box, editor().Typed);
    closeAsked();
    endStored();
}

INSTANTIATE_TEST_SUITE_P(EveryClose, TypedTextInEveryEditorTest, ::testing::ValuesIn(cases()),
                         CaseName());
INSTANTIATE_TEST_SUITE_P(EveryClose, TypedTextRefusedTest, ::testing::ValuesIn(cases(true)),
                         CaseName());

// The person gives the typed price up at the closing: the tick editor's own close that follows
// asks nothing more. When the closing then stores nothing (another change refused beside a
// writer), the price given up is back in its box, changed, and asked about again.
TEST_F(TypedTextInEveryEditor, APriceGivenUpAtTheClosingIsNotAskedAgainOrBackWhenNothingIsStored)
{
    const Editor &tick = editors[0];
    Follow(QStringLiteral("IBM"), 30);
    ASSERT_TRUE(Start());
    Main->close();
    ASSERT_TRUE(Closed());
    const QStringList givenUp{Workspace, SaveTheChanges};
    for (const bool otherChangeRefused : {false, true}) {
        SCOPED_TRACE(otherChangeRefused ? "another change refused" : "nothing else changed");
        ASSERT_TRUE(Start());
        if (otherChangeRefused) {
            ASSERT_TRUE(Main->Commands().Trigger("mnuStdViewNotes"));
        }
        QWidget *box = tick.Open(*this);
        ASSERT_NE(box, nullptr);
        TypeInto(*box, tick.Typed);
        Dialogs.Prompts.clear();
        Dialogs.Answer(MsgBox::No);
        Dialogs.Answer(MsgBox::No);
        if (!otherChangeRefused) {
            Main->close();
            EXPECT_EQ(Dialogs.Messages(), givenUp);
            ASSERT_TRUE(Closed());
            ASSERT_TRUE(OpenDatabase());
            EXPECT_EQ(Rows(tick.Stored), tick.Before);
            continue;
        }
        {
            WriteLockHolder other(Db().CurrentCatalog());
            ASSERT_TRUE(other.Held()) << other.Output();
            Main->close();
            EXPECT_EQ(Dialogs.Messages(),
                      givenUp + QStringList{BusyMessage("The changes to the settings of the main "
                                                        "window were not saved and the program "
                                                        "stays open")});
            ASSERT_FALSE(Closed());
            EXPECT_EQ(tick.Shown(*this), tick.Typed);
            EXPECT_TRUE(TickEditor()->CurrentPrice().Dirty);
            ASSERT_TRUE(other.Release()) << other.Output();
        }
        Dialogs.Prompts.clear();
        Dialogs.Answer(MsgBox::No);
        Dialogs.Answer(MsgBox::Yes);
        Main->close();
        EXPECT_EQ(Dialogs.Messages(), givenUp);
        ASSERT_TRUE(Closed());
        ASSERT_TRUE(OpenDatabase());
        EXPECT_EQ(Rows(tick.Stored), tick.After);
    }
}

} // namespace
} // namespace korvale::testing
