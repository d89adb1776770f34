/*
 * Drives the search and replace dialog on a plain text box, without the editor window. Each test
 * sets the text, the selection and the search text, runs commands by call or by key, and reads the
 * result from the box's selection as start and length. A search goes from the start point to the
 * end of the text, may ask whether to go on at the beginning, and is complete when it is back
 * where it started.
 */
#include "scripting/frmScriptSearch.h"
#include "platform/DialogService.h"
#include "testing/TestApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace korvale;
using namespace korvale::testing;

namespace {

class ScriptSearch : public TestApp
{
protected:
    // Opens the dialog on the box as the editor does: the selection as the search text, the
    // caret as the start point.
    void open(const QString &text, int selectionStart, int selectionLength, const QString &search)
    {
        box.setPlainText(text);
        select(selectionStart, selectionLength);
        dialog.SetScriptBox(&box);
        dialog.SetSearchText(search);
        dialog.SetStartPoint(selectionStart);
    }
    // The anchor goes to the start and the caret to the end; a length of 0 only places the caret.
    void select(int start, int length)
    {
        QTextCursor cursor(box.document());
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        box.setTextCursor(cursor);
    }
    std::pair<int, int> selection() const
    {
        const QTextCursor cursor = box.textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    }
    // True if at least one of the three buttons is enabled, so a false result means that all three
    // are off.
    bool searchable() const
    {
        return dialog.cmdFindNext->isEnabled() || dialog.cmdReplace->isEnabled() ||
               dialog.cmdReplaceAll->isEnabled();
    }

    QPlainTextEdit box;
    frmScriptSearch dialog;
};

const QString EndQuestion =
    QStringLiteral("Search has reached the end of the module.  Start at the beginning?");
const QString Completed = QStringLiteral("Search has been completed.");

} // namespace

TEST_F(ScriptSearch, FindsForwardAsksOnceAndCompletesAtItsStart)
{
    open(QStringLiteral("abab x"), 0, 0, QStringLiteral("ab"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Search and Replace"));
    dialog.FindNext();
    EXPECT_EQ(selection(), std::make_pair(0, 2));
    dialog.FindNext();
    EXPECT_EQ(selection(), std::make_pair(2, 2));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    // Nothing follows the occurrence at 2, so the next search asks. The answer is queued
    // beforehand because the question comes up inside FindNext.
    Dialogs.Answer(MsgBox::Yes);
    dialog.FindNext();
    EXPECT_EQ(Dialogs.Messages(), (QStringList{EndQuestion, Completed}));
    EXPECT_EQ(Dialogs.Prompts.first().style, MsgBox::YesNo);
    EXPECT_EQ(selection(), std::make_pair(0, 2));
    EXPECT_TRUE(dialog.ModuleFinished());
    EXPECT_FALSE(searchable());
}

TEST_F(ScriptSearch, AnOccurrenceAtTheEndReturnsToTheStartWithoutAsking)
{
    // The start point 3 lies inside the first "ab" at 2, so the first hit is the one at 7. It ends
    // at 9, the end of the text, which puts the insertion point back to 0 at once.
    open(QStringLiteral("x ab y ab"), 3, 0, QStringLiteral("ab"));
    dialog.FindNext();
    EXPECT_EQ(selection(), std::make_pair(7, 2));
    EXPECT_EQ(dialog.InsertionPoint(), 0);
    dialog.FindNext();
    EXPECT_EQ(selection(), std::make_pair(2, 2));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(ScriptSearch, StartsAfterASelectedOccurrenceAndComparesLetterCase)
{
    open(QStringLiteral("ab ab"), 0, 2, QStringLiteral("ab"));
    dialog.FindNext();
    EXPECT_EQ(selection(), std::make_pair(3, 2));

    // "dim" does not match "Dim", so the search asks, goes round and completes without a hit.
    open(QStringLiteral("dim x"), 0, 0, QStringLiteral("Dim"));
    Dialogs.Answer(MsgBox::Yes);
    dialog.FindNext();
    EXPECT_EQ(Dialogs.Messages(), (QStringList{EndQuestion, Completed}));
    EXPECT_FALSE(searchable());
}

TEST_F(ScriptSearch, ReplacesOnlyASelectedOccurrence)
{
    open(QStringLiteral("a b a"), 0, 0, QStringLiteral("a"));
    dialog.SetReplacementText(QStringLiteral("c"));
    // This selects the "b", which is not the search text, so Replace must leave the box alone.
    select(2, 1);
    dialog.Replace();
    EXPECT_EQ(box.toPlainText(), QStringLiteral("a b a"));
    dialog.FindNext();
    dialog.Replace();
    EXPECT_EQ(box.toPlainText(), QStringLiteral("c b a"));
    EXPECT_EQ(selection(), std::make_pair(4, 1));
}

TEST_F(ScriptSearch, ReplaceAllEndsWhenTheReplacementHoldsTheSearchText)
{
    // The first two replacements contain the search text. Searching the replaced text again would
    // go on replacing without end, so each occurrence must be replaced once.
    const struct
    {
        const char *Text, *Search, *Replacement, *Result;
    } cases[] = {
        {"a", "a", "aa", "aa"},
        {"x a y a", "a", "ba", "x ba y ba"},
        {"one two one", "one", "1", "1 two 1"},
    };
    for (const auto &c : cases) {
        open(QString::fromLatin1(c.Text), 0, 0, QString::fromLatin1(c.Search));
        dialog.SetReplacementText(QString::fromLatin1(c.Replacement));
        dialog.FindNext();
        Dialogs.Answer(MsgBox::Yes);
        dialog.ReplaceAll();
        EXPECT_EQ(box.toPlainText(), QString::fromLatin1(c.Result)) << c.Text;
    }
}

TEST_F(ScriptSearch, AnEmptiedSearchBoxDisablesTheButtons)
{
    open(QStringLiteral("abc"), 0, 0, QStringLiteral("b"));
    EXPECT_TRUE(dialog.cmdFindNext->isEnabled());
    dialog.tbxSearchText->clear();
    // Clearing the box from code does not emit editingFinished, which otherwise comes with Enter
    // or the loss of focus.
    emit dialog.tbxSearchText->editingFinished();
    EXPECT_FALSE(searchable());
    EXPECT_EQ(dialog.SearchText(), QString());
}

TEST_F(ScriptSearch, EnterPressesTheFocusedButtonAndFindNextFromTheTextBoxes)
{
    open(QStringLiteral("a b a"), 0, 0, QStringLiteral("a"));
    dialog.SetReplacementText(QStringLiteral("c"));
    dialog.show();
    // A widget gets the keyboard focus only in the active window.
    QApplication::setActiveWindow(&dialog);
    dialog.tbxSearchText->setFocus();
    QTest::keyClick(dialog.tbxSearchText, Qt::Key_Return);
    EXPECT_EQ(selection(), std::make_pair(0, 1));

    dialog.cmdReplace->setFocus();
    QTest::keyClick(dialog.cmdReplace, Qt::Key_Return);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("c b a"));
    EXPECT_EQ(selection(), std::make_pair(4, 1));

    // Back in a text box, Enter finds again rather than replacing.
    dialog.tbxReplacementText->setFocus();
    // The only "a" left is at 4, so finding again selects it once more; a replacement would have
    // given "c b c".
    QTest::keyClick(dialog.tbxReplacementText, Qt::Key_Return);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("c b a"));
    EXPECT_EQ(selection(), std::make_pair(4, 1));

    dialog.cmdCancel->setFocus();
    QTest::keyClick(dialog.cmdCancel, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}
