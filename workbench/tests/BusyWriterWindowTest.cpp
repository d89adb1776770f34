// The main window's commands while another program holds the database's write lock past the
// wait, as a person meets them: one message in the program's words, and the window as it was;
// once the other program has finished, the same command goes through.
#include "workbench/tests/MainWindowFixture.h"

#include "core/CommandActions.h"
#include "core/PropertyGrid.h"
#include "portfolio/model/Portfolios.h"
#include "testing/WriteLockHolder.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainStatusBar.h"
#include "workbench/StatusPanels.h"

#include <QTreeWidget>

using namespace korvale;
using korvale::testing::BusyMessage;
using korvale::testing::ShortBusyWait;
using korvale::testing::WriteLockHolder;

namespace {

class BusyWriterWindow : public ShortBusyWait, public korvale::testing::MainWindowTest
{
protected:
    QString shownInTheGrid() const
    {
        const auto *object =
            dynamic_cast<const QObject *>(Main->Controls().ctlProperties->Subject().get());
        return object ? object->property("Name").toString() : QString();
    }
};

// File > New > Portfolio: the explorer, its highlight and the grid stay as they were.
TEST_F(BusyWriterWindow, ANewPortfolioThatCouldNotBeSavedIsNotListed)
{
    Follow("IBM", 30);
    ASSERT_TRUE(Start());
    ClickNode("FollowItem.IBM");
    const QString highlighted = HighlightedNode();
    const QString shown = shownInTheGrid();
    ASSERT_EQ(highlighted, "FollowItem.IBM");
    {
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Dialogs.Prompts.clear();
        Dialogs.Answer(QStringLiteral("BlockedTooLong"));
        Main->Commands().Trigger("mnuStdFileNewPortfolio");
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList{BusyMessage("The portfolio BlockedTooLong was not saved")});
        EXPECT_EQ(Main->Explorer().Node("Portfolio.BlockedTooLong"), nullptr);
        EXPECT_EQ(HighlightedNode(), highlighted);
        EXPECT_EQ(shownInTheGrid(), shown);
        EXPECT_EQ(Globals.Portfolios->Count(), 0);
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Portfolio\""), QList<QStringList>());

    Dialogs.Answer(QStringLiteral("BlockedTooLong"));
    Main->Commands().Trigger("mnuStdFileNewPortfolio");
    EXPECT_NE(Main->Explorer().Node("Portfolio.BlockedTooLong"), nullptr);
    EXPECT_EQ(HighlightedNode(), "Portfolio.BlockedTooLong");
    EXPECT_EQ(shownInTheGrid(), "BlockedTooLong");
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Portfolio\""), QList<QStringList>({{"BlockedTooLong"}}));
}

// Tools > Utilities > Compact Database beside another program's write: one message in the
// program's words, and the status bar doesn't say it is done; once the other program has
// finished, the database is compacted.
TEST_F(BusyWriterWindow, CompactSaysThatAnotherProgramIsWriting)
{
    ASSERT_TRUE(Start());
    const QString status = Main->Status().PanelText(StatusKeys::Message);
    ASSERT_NE(status, "Done");
    {
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Dialogs.Prompts.clear();
        Main->Commands().Trigger("mnuStdToolsUtilitiesCompactDatabase");
        EXPECT_EQ(Dialogs.Messages(), QStringList{BusyMessage("The database was not compacted")});
        EXPECT_EQ(Dialogs.Prompts.last().style, MsgBox::Exclamation);
        EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), status);
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    Dialogs.Prompts.clear();
    Main->Commands().Trigger("mnuStdToolsUtilitiesCompactDatabase");
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Finished compacting database."});
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "Done");
}

} // namespace
