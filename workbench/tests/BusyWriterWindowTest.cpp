// The main window's File > New > Portfolio while another program holds the database's write
// lock past the wait, as a person meets it: one message in the program's words, and the
// explorer, its highlight and the grid as they were; once the other program has finished, the
// same command makes the portfolio.
#include "workbench/tests/MainWindowFixture.h"

#include "core/CommandActions.h"
#include "core/PropertyGrid.h"
#include "portfolio/model/Portfolios.h"
#include "testing/WriteLockHolder.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"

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

} // namespace
