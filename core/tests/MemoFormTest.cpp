/*
 * Checks the memo window on two levels: its layout as a calculation on plain rectangles, and the
 * live window through its buttons, keys and resizes. A caller sets the text, the link and Action,
 * shows the window, and afterwards reads Action and Text. OK takes over the edited text and leaves
 * the controls filled; Cancel, Esc and the close box keep the caller's text and unload the
 * controls. The link buttons use the recorded dialogs of the test base, which supply answers and
 * note messages and opened links.
 */
#include "core/MemoForm.h"
#include "core/tests/ControlsTestSupport.h"
#include "platform/FormRegistry.h"
#include "testing/TestHome.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace korvale;

TEST(MemoFormLayout, StacksHeaderMemoAndFooter)
{
    struct Case
    {
        QSizeF window;
        // An empty optional means the box is not to be moved, so it keeps its present place and
        // size.
        std::optional<QRectF> textBox;
        std::optional<QRectF> link;
        QRectF footer;
    };
    const QRectF textBox(0, 870, 6000, 2000); // where the memo was before
    const QRectF link(120, 60, 5760, 315);
    // With window 7275 x 5550, header 870 and footer 600, the memo is 7275 - 75 = 7200 wide and
    // 5550 - 870 - 600 - 450 = 3630 high, the link is 7275 - 315 = 6960 wide, and the footer
    // starts at 870 + 3630 = 4500. Height 1920 leaves exactly 0, which is still a valid memo.
    // Height 1500 gives -420, so the memo stays and the footer follows its old height: 870 + 2000
    // = 2870. Width 300 makes the link -15 wide, so it stays as well.
    const Case cases[] = {
        {{7275, 5550},
         QRectF(0, 870, 7200, 3630),
         QRectF(120, 60, 6960, 315),
         QRectF(0, 4500, 7275, 600)},
        {{7275, 1920},
         QRectF(0, 870, 7200, 0),
         QRectF(120, 60, 6960, 315),
         QRectF(0, 870, 7275, 600)},
        // Too short for a memo: it keeps its size, the link row and the footer still follow it.
        {{7275, 1500}, std::nullopt, QRectF(120, 60, 5760, 315), QRectF(0, 2870, 7275, 600)},
        // Too narrow for the link box: it keeps its width.
        {{300, 5550}, QRectF(0, 870, 225, 3630), std::nullopt, QRectF(0, 4500, 300, 600)},
    };
    for (const Case &c : cases) {
        // 870 and 600 are the heights of header and footer; the two rectangles are the current
        // ones, used where a new size would be negative.
        const MemoForm::Layout layout = MemoForm::ComputeLayout(c.window, 870, 600, textBox, link);
        const std::string where =
            std::to_string(c.window.width()) + "x" + std::to_string(c.window.height());
        EXPECT_EQ(layout.Header, QRectF(0, 0, c.window.width(), 870)) << where;
        EXPECT_EQ(layout.TextBox, c.textBox) << where;
        EXPECT_EQ(layout.Link, c.link) << where;
        EXPECT_EQ(layout.Footer, c.footer) << where;
    }
}

// The form is a member, so each test gets a newly built one and nothing typed in one test reaches
// the next.
class MemoFormTest : public korvale::testing::TestHome
{
protected:
    // What a caller does before showing the window.
    void fill(const QString &text, bool linkEnabled = false, const QString &link = {})
    {
        // Writing the text also clears Dirty, so the window opens without unsaved changes.
        form.SetText(text);
        form.LinkEnabled = linkEnabled;
        form.txtLink->setText(link);
        form.SetMemoEnabled(true);
        form.SetAction("");
        // An edit changes this caption to "Cancel", so a caller sets it back before showing the
        // window.
        form.btnCancel->setText("Close");
        form.show();
    }

    // The window left as its cancel button leaves it, after fill("Breakout", true, ...):
    // the caller's text kept, the controls unloaded.
    void expectCancelled()
    {
        EXPECT_EQ(form.Action(), "Cancel");
        // Text() is the value the caller gets back and is separate from what the box shows; only
        // the box is emptied.
        EXPECT_EQ(form.Text(), "Breakout");
        EXPECT_FALSE(form.Dirty);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.TextBox->toPlainText(), "");
        EXPECT_EQ(form.txtLink->text(), "");
        EXPECT_EQ(form.btnCancel->text(), "Close");
    }

    MemoForm form;
};

TEST_F(MemoFormTest, StartsAsDesigned)
{
    EXPECT_EQ(form.windowTitle(), "Memo");
    EXPECT_EQ(form.btnEditLink->text(), "Edit Link");
    EXPECT_EQ(form.btnOpenLink->text(), "Open Link");
    EXPECT_EQ(form.btnOk->text(), "OK");
    EXPECT_EQ(form.btnCancel->text(), "Close");
    EXPECT_EQ(form.TextBox->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The form is registered under its name while it exists, and Instance gives that same object.
    EXPECT_TRUE(IsFormLoaded("MemoForm"));
    EXPECT_EQ(MemoForm::Instance(), &form);
    EXPECT_EQ(form.property("Action"), QVariant(QString()));
}

TEST_F(MemoFormTest, WritingTheTextShowsItAndLeavesItClean)
{
    // Set beforehand to prove that SetText clears it, although filling the box changes its
    // content.
    form.Dirty = true;
    form.SetText("Breakout above 20");
    EXPECT_EQ(form.TextBox->toPlainText(), "Breakout above 20");
    EXPECT_EQ(form.Text(), "Breakout above 20");
    EXPECT_FALSE(form.Dirty);
}

TEST_F(MemoFormTest, TypingEnablesOkAndTurnsCloseIntoCancel)
{
    fill("Breakout above 20");
    EXPECT_EQ(form.btnCancel->text(), "Close");
    // The keys go straight to the box, so this works without making the window active.
    QTest::keyClicks(form.TextBox, "!");
    EXPECT_TRUE(form.Dirty);
    EXPECT_TRUE(form.btnOk->isEnabled());
    EXPECT_EQ(form.btnCancel->text(), "Cancel");
}

TEST_F(MemoFormTest, OkTakesTheTextAndStaysLoaded)
{
    fill("Breakout", true, "https://example.com/chart");
    // Replacing the text from code counts as an edit here, just as typing does.
    form.TextBox->setPlainText("Breakout confirmed");
    form.btnOk->click();
    EXPECT_EQ(form.Action(), "OK");
    EXPECT_EQ(form.Text(), "Breakout confirmed");
    // OK only hides the window: unlike after Cancel, the memo and the link stay in their controls.
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.TextBox->toPlainText(), "Breakout confirmed");
    EXPECT_EQ(form.txtLink->text(), "https://example.com/chart");
}

TEST_F(MemoFormTest, CancelKeepsTheCallersTextAndUnloadsTheControls)
{
    fill("Breakout", true, "https://example.com/chart");
    form.TextBox->setPlainText("Breakdown");
    form.btnCancel->click();
    expectCancelled();
    EXPECT_TRUE(form.LinkEnabled); // members keep their values
}

TEST_F(MemoFormTest, EscLeavesAsTheCancelButtonDoes)
{
    fill("Breakout", true, "https://example.com/chart");
    // The focus can only move into the memo while the window is active.
    QApplication::setActiveWindow(&form);
    form.TextBox->setFocus();
    // The text is changed first, so that Esc has an edit to throw away.
    QTest::keyClicks(form.TextBox, "Not a ");
    QTest::keyClick(form.TextBox, Qt::Key_Escape);
    expectCancelled();
}

// Closing differs from Cancel in what it reports: Action stays empty and Dirty stays true. The
// controls are unloaded in both cases.
TEST_F(MemoFormTest, TheCloseBoxUnloadsWithoutAnAction)
{
    fill("Breakout");
    form.TextBox->setPlainText("Breakdown");
    form.close();
    EXPECT_EQ(form.Action(), "");
    EXPECT_TRUE(form.Dirty);
    EXPECT_EQ(form.TextBox->toPlainText(), "");
    EXPECT_EQ(form.btnCancel->text(), "Close");
}

// Read-only and disabled are switched together, so a locked memo accepts neither typing nor the
// focus.
TEST_F(MemoFormTest, MemoEnabledLocksAndUnlocksTheText)
{
    form.SetMemoEnabled(false);
    EXPECT_FALSE(form.MemoEnabled());
    EXPECT_TRUE(form.TextBox->isReadOnly());
    EXPECT_FALSE(form.TextBox->isEnabled());
    form.SetMemoEnabled(true);
    EXPECT_TRUE(form.MemoEnabled());
    EXPECT_FALSE(form.TextBox->isReadOnly());
    EXPECT_TRUE(form.TextBox->isEnabled());
}

TEST_F(MemoFormTest, ActionKeepsTheTextFormOfWhatIsWritten)
{
    // A number written through the Qt property is kept as its text, so 5 reads back as "5".
    form.setProperty("Action", 5);
    EXPECT_EQ(form.Action(), "5");
    form.SetAction(QStringLiteral("OK"));
    EXPECT_EQ(form.property("Action"), QVariant("OK"));
}

TEST_F(MemoFormTest, EditLinkAsksForTheLinkAndKeepsItWhenCancelled)
{
    fill("Note", true, "https://example.com/a");
    form.btnEditLink->click(); // cancelled
    EXPECT_EQ(form.txtLink->text(), "https://example.com/a");
    // Supplies the answer for the next prompt; without one, as in the click above, the prompt
    // counts as cancelled.
    Dialogs.Answer("https://example.com/b");
    form.btnEditLink->click();
    EXPECT_EQ(form.txtLink->text(), "https://example.com/b");
    // An empty answer is not a cancel: it clears the link.
    Dialogs.Answer("");
    form.btnEditLink->click();
    EXPECT_EQ(form.txtLink->text(), "");
    // The cancelled prompt is recorded too, which makes three.
    ASSERT_EQ(Dialogs.Prompts.size(), 3);
    EXPECT_EQ(Dialogs.Prompts[0].kind, TestDialogs::Kind::Input);
    EXPECT_EQ(Dialogs.Prompts[0].text, "Link URL");
    EXPECT_EQ(Dialogs.Prompts[0].title, "Edit Link");
}

TEST_F(MemoFormTest, OpenLinkOpensOnlyWebAndMailLinks)
{
    fill("Note", true);
    form.btnOpenLink->click(); // empty: nothing
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());

    form.txtLink->setText("https://example.com/news?id=4");
    form.btnOpenLink->click();
    form.txtLink->setText("mailto:desk@example.com");
    form.btnOpenLink->click();
    // Links are opened exactly as typed, query included, and in the order of the clicks.
    EXPECT_EQ(Dialogs.OpenedLinks,
              (QStringList{"https://example.com/news?id=4", "mailto:desk@example.com"}));

    // Any other scheme gets a message instead of being opened, so the count of opened links stays
    // at 2.
    form.txtLink->setText("file:///etc/passwd");
    form.btnOpenLink->click();
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Only http, https and mailto links can be opened."});
    EXPECT_EQ(Dialogs.OpenedLinks.size(), 2);
}

TEST_F(MemoFormTest, TheLinkRowShowsOnlyWhenEnabled)
{
    fill("Note", true, "https://example.com");
    EXPECT_TRUE(form.txtLink->isVisible());
    EXPECT_TRUE(form.btnEditLink->isVisible());
    EXPECT_TRUE(form.btnOpenLink->isVisible());
    form.LinkEnabled = false;
    // LinkEnabled is a plain member and changes nothing on screen by itself. The row is shown or
    // hidden by the layout, and a changed width makes one run.
    form.resize(form.width() + 10, form.height());
    EXPECT_FALSE(form.txtLink->isVisible());
    EXPECT_FALSE(form.btnEditLink->isVisible());
    EXPECT_FALSE(form.btnOpenLink->isVisible());
}

TEST_F(MemoFormTest, LaysOutOnEveryResizeAndKeepsTheMemoWhenTooShort)
{
    fill("Note", true);
    form.resize(480, 340);
    // The link box is as tall as the font needs (22 pixels here), its buttons as designed.
    EXPECT_EQ(form.Header->geometry(), QRect(0, 0, 485, 59));
    // The memo gets what header and footer leave: 340 - 59 - 40 = 241. The footer follows at 59 +
    // 241 = 300, and both bars are 5 pixels wider than the window.
    EXPECT_EQ(form.TextBox->geometry(), QRect(0, 59, 480, 241));
    EXPECT_EQ(form.txtLink->geometry().left(), 8);
    EXPECT_EQ(form.txtLink->geometry().width(), 464);
    EXPECT_EQ(form.Footer->geometry(), QRect(0, 300, 485, 40));

    // Too short for the memo: it keeps its place and size, the rest follows it.
    form.resize(300, 60);
    EXPECT_EQ(form.Header->geometry(), QRect(0, 0, 305, 59));
    EXPECT_EQ(form.TextBox->geometry(), QRect(0, 59, 480, 241));
    EXPECT_EQ(form.txtLink->geometry().width(), 464);
    EXPECT_EQ(form.Footer->geometry(), QRect(0, 300, 305, 40));
}

TEST_F(MemoFormTest, ActivationPutsTheFocusInTheMemo)
{
    fill("Note", true);
    form.btnEditLink->setFocus();
    // The event is sent by hand, so the test does not depend on a window system activating the
    // form. The form's own focusWidget is then asked, because it answers for an inactive window
    // too.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&form, &activate);
    EXPECT_EQ(form.focusWidget(), form.TextBox);
}

TEST_F(MemoFormTest, TabLeavesTheMemoForTheButtonsWithoutTypingATab)
{
    fill("Note", true);
    QApplication::setActiveWindow(&form);
    form.TextBox->setFocus();
    // The cursor starts at the beginning; moving it to the end makes the typed "s" turn "Note"
    // into "Notes".
    form.TextBox->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.TextBox, "s");
    // A plain text edit would insert a tab character here; this memo gives up the focus instead.
    // OK can take it because the typed letter has enabled it.
    QTest::keyClick(form.TextBox, Qt::Key_Tab);
    EXPECT_EQ(form.TextBox->toPlainText(), "Notes");
    EXPECT_EQ(QApplication::focusWidget(), form.btnOk);
    QTest::keyClick(form.btnOk, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), form.TextBox);
}

TEST_F(MemoFormTest, RendersWithoutADisplay)
{
    fill("A note\nover two lines", true, "https://example.com");
    const QImage image = form.grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), form.size());
}
