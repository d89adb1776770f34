/*
 * Checks the flags, filters, names and results of ComDlg32, with korvale::TestDialogs standing in
 * for the person where a test opens a chooser. Answers are queued before the call and used up in
 * order; a call that finds none counts as cancelled. Prompts records what was asked, so a test can
 * check the kind and title.
 */
#include "workflow/dialogs/ComDlg32.h"
#include "platform/Error.h"
#include "platform/TestDialogs.h"

#include <gtest/gtest.h>

using namespace plxr;

TEST(ComDlg32, StartsWithExplorerLongNamesAndAHiddenReadOnlyBox)
{
    ComDlg32 dialog;
    EXPECT_EQ(dialog.Flags(), 0x280004);
    // Showing the box takes 0x4 away, and the next three setters add 0x1, 0x200 and 0x8.
    dialog.SetCheckBoxVisible(true);
    dialog.SetCheckBoxSelected(true);
    dialog.SetAllowMultiSelect(true);
    dialog.SetRestoreCurDir(true);
    EXPECT_EQ(dialog.Flags(), 0x280000 | 0x1 | 0x200 | 0x8);
    EXPECT_TRUE(dialog.CheckBoxSelected());
    dialog.SetExistFlags(0x1000);
    // Exist flags are only added: passing 0 leaves 0x1000 set, so 0x280209 has become 0x281209.
    dialog.SetExistFlags(0);
    EXPECT_EQ(dialog.Flags(), 0x281209);
}

TEST(ComDlg32, TheSelectedFilterReadsBackAsItsDescriptionAndPattern)
{
    ComDlg32 dialog;
    dialog.SetFilter(QStringLiteral("A|*.a|B|*.b"));
    EXPECT_FALSE(dialog.Filter().isValid()); // index 0: Empty
    // The index counts from 1 over pairs of description and pattern, so 2 picks the third and
    // fourth parts of the text.
    dialog.FilterIndex = 2;
    EXPECT_EQ(dialog.Filter(), QVariant(QStringLiteral("B|*.b")));
    dialog.FilterIndex = 1;
    EXPECT_EQ(dialog.Filter(), QVariant(QStringLiteral("A|*.a")));
    dialog.FilterIndex = 3;
    try {
        dialog.Filter();
        FAIL() << "an index past the filters reads nothing";
    } catch (const korvale::Error &e) {
        EXPECT_EQ(e.Number, korvale::ErrorNumber::SubscriptOutOfRange);
    }
}

TEST(ComDlg32, FiltersReachTheChooserInItsOwnForm)
{
    ComDlg32 dialog;
    // Semicolons between patterns become spaces inside the brackets, and a double semicolon
    // separates the filters. A string list gives the same form, one filter per element.
    dialog.SetFilter(QStringLiteral("Text files|*.txt;*.csv|All|*.*"));
    EXPECT_EQ(dialog.ServiceFilter(), QStringLiteral("Text files (*.txt *.csv);;All (*.*)"));
    dialog.SetFilter(QStringList{QStringLiteral("A|*.a"), QStringLiteral("B|*.b")});
    EXPECT_EQ(dialog.ServiceFilter(), QStringLiteral("A (*.a);;B (*.b)"));
    dialog.FilterIndex = 2;
    EXPECT_EQ(dialog.Filter(), QVariant(QStringLiteral("B|*.b")));
}

TEST(ComDlg32, TheDefaultExtensionIsThreeLowerCaseLettersWithoutThePoint)
{
    ComDlg32 dialog;
    // The point goes, and the rest is lowered and cut to three letters: ".Text", "text", "tex".
    dialog.SetExtension(QStringLiteral(".Text"));
    EXPECT_EQ(dialog.DefaultExtension(), QStringLiteral("tex"));
    EXPECT_EQ(dialog.Extension(), QString()); // no file chosen yet
}

TEST(ComDlg32, AnInitialNameOf261CharactersOrMoreIsIgnored)
{
    ComDlg32 dialog;
    dialog.SetFileName(QStringLiteral("first.txt"));
    // 261 is the first length refused, and a refused name leaves the earlier one in place; 260
    // still goes in.
    dialog.SetFileName(QString(261, QLatin1Char('x')));
    EXPECT_EQ(dialog.FileName(), QStringLiteral("first.txt"));
    dialog.SetFileName(QString(260, QLatin1Char('y')));
    EXPECT_EQ(dialog.FileName(), QString(260, QLatin1Char('y')));
}

TEST(ComDlg32, AFileChosenInTheRootFolderGivesItsFolderTitleAndExtension)
{
    korvale::TestDialogs dialogs;
    // In the root the folder has to stay "/" and not become empty when the name is cut off.
    dialogs.Answer(QStringLiteral("/prices.csv"));
    ComDlg32 dialog;
    dialog.SetDialogTitle(QStringLiteral("Open prices"));
    ASSERT_TRUE(dialog.ShowOpen());
    EXPECT_EQ(dialog.FileName(), QStringLiteral("/prices.csv"));
    EXPECT_EQ(dialog.FileTitle(), QStringLiteral("prices.csv"));
    EXPECT_EQ(dialog.Directory(), QStringLiteral("/"));
    EXPECT_EQ(dialog.Extension(), QStringLiteral("csv"));
    ASSERT_EQ(dialogs.Prompts.size(), 1);
    EXPECT_EQ(dialogs.Prompts[0].kind, korvale::TestDialogs::Kind::OpenFile);
    EXPECT_EQ(dialogs.Prompts[0].title, QStringLiteral("Open prices"));
}

TEST(ComDlg32, EveryChoiceIsAppendedToTheResultLists)
{
    korvale::TestDialogs dialogs;
    dialogs.Answer(QStringLiteral("/data/a.txt"));
    dialogs.Answer(QStringLiteral("/data/sub/b"));
    ComDlg32 dialog;
    ASSERT_TRUE(dialog.ShowOpen());
    ASSERT_TRUE(dialog.ShowOpen());
    EXPECT_EQ(dialog.FileNames(), (QStringList{"/data/a.txt", "/data/sub/b"}));
    EXPECT_EQ(dialog.FileTitles(), (QStringList{"a.txt", "b"}));
    EXPECT_EQ(dialog.Directory(), QStringLiteral("/data/sub"));
    EXPECT_EQ(dialog.Extension(), QStringLiteral("txt")); // a name without one keeps the last
}

TEST(ComDlg32, SaveKeepsItsOverwriteQuestionAndACancelChangesNothing)
{
    korvale::TestDialogs dialogs;
    ComDlg32 dialog;
    dialog.SetAllowMultiSelect(true);
    dialog.SetFileName(QStringLiteral("report.txt"));
    // No answer is queued, so this is a cancel. The flags gain 0x800 and 0x2 but lack the 0x200
    // that multiple selection otherwise sets.
    EXPECT_FALSE(dialog.ShowSave());
    EXPECT_EQ(dialog.Flags(), 0x280004 | 0x800 | 0x2);
    EXPECT_EQ(dialog.FileName(), QStringLiteral("report.txt"));
    EXPECT_TRUE(dialog.FileNames().isEmpty());
    ASSERT_EQ(dialogs.Prompts.size(), 1);
    EXPECT_EQ(dialogs.Prompts[0].kind, korvale::TestDialogs::Kind::SaveFile);
}

TEST(ComDlg32, CancellingTheColourChooserReturnsTheInitialColour)
{
    korvale::TestDialogs dialogs;
    ComDlg32 dialog;
    // With nothing queued the initial colour comes back; the folder chooser returns an empty text
    // in the same case.
    EXPECT_EQ(dialog.SelectColor(0x00FF8040), 0x00FF8040);
    dialogs.Answer(0x000000FFu);
    EXPECT_EQ(dialog.SelectColor(0x00FF8040), 0x000000FF);
    dialogs.Answer(QStringLiteral("/home/data"));
    EXPECT_EQ(dialog.BrowserForFolder(), QStringLiteral("/home/data"));
    EXPECT_EQ(dialog.BrowserForFolder(), QString());
}
