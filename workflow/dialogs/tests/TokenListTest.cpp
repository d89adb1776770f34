/*
 * Tests the list behind the token selector: rows filtered by case, place and transition, sorted by
 * column, and switched between queued and consumed tokens. The shared net has already fired one of
 * its two start tokens, so both kinds are present. Setting a place, transition or case filter
 * rebuilds the rows at once, while a change of View is followed by a Refresh before the rows are
 * read.
 */
#include "workflow/dialogs/TokenList.h"
#include "platform/VB.h"
#include "workflow/dialogs/tests/DialogNet.h"

using namespace plxr;
using namespace plxr::testing;

namespace {

// The index is a position in Cells: 0 is the name, 1 the case, 2 the place, 3 the creation date, 5
// and 6 the consumption date and the consuming transition, and 7 the tag.
QStringList column(const TokenList &list, int index)
{
    QStringList cells;
    for (const TokenRow &row : list.Rows())
        cells << row.Cells[index];
    return cells;
}

// Two start tokens of case 1, one consumed by T into PA, PB and PC.
struct Listed : OutputNet
{
    // Firing consumes first and leaves 4 queued tokens: second in Start and one each in PA, PB and
    // PC. The row counts in the tests below rest on this.
    Listed()
    {
        first = Put(start, workCase);
        second = Put(start, workCase);
        first->SetTag(QStringLiteral("one"));
        // The minute between the two dates gives the queued tokens differing creation dates, which
        // the sorting test needs.
        second->SetDateCreated(first->DateCreated().addSecs(60));
        workflow->FireNext(t.get());
        list.SetWorkflow(workflow.get());
    }

    TokenRef first;
    TokenRef second;
    TokenList list{context};
};

} // namespace

// "All" is the entry for no filter, so looking it up gives null, just as a name that matches
// nothing does.
TEST(TokenList, FilterListsOfferAllThenTheNames)
{
    Listed net;
    EXPECT_EQ(net.list.CaseEntries(), (QStringList{"All", "WorkCase1"}));
    EXPECT_EQ(net.list.PlaceEntries(), (QStringList{"All", "Start", "PA", "PB", "PC"}));
    EXPECT_EQ(net.list.TransitionEntries(), (QStringList{"All", "T"}));
    EXPECT_EQ(net.list.FindCase(QStringLiteral("WorkCase1")), net.workCase);
    EXPECT_EQ(net.list.FindCase(QStringLiteral("All")), nullptr);
    EXPECT_EQ(net.list.FindPlace(QStringLiteral("PB")), net.b.get());
    EXPECT_EQ(net.list.FindTransition(QStringLiteral("t")), nullptr); // names compare exactly
}

// Only second is still queued in Start. It is neither consumed nor tagged, so its consumption and
// tag cells are empty.
TEST(TokenList, APlaceFilterListsTheQueuedTokensOfThatPlace)
{
    Listed net;
    net.list.SetPlace(net.start.get());
    EXPECT_EQ(net.list.PlaceText(), QStringLiteral("Start"));
    ASSERT_EQ(net.list.Rows().size(), 1);
    const TokenRow &row = net.list.Rows()[0];
    EXPECT_EQ(row.Key, net.second->Key());
    EXPECT_EQ(row.Cells[0], net.second->Name());
    EXPECT_EQ(row.Cells[1], QStringLiteral("WorkCase1"));
    EXPECT_EQ(row.Cells[2], QStringLiteral("Start"));
    EXPECT_EQ(row.Cells[3], korvale::vb::CStr(net.second->DateCreated().toLocalTime()));
    EXPECT_EQ(row.Cells.mid(4), (QStringList{"", "", "", ""}));
}

// A transition filter goes by the tokens that its input places hold now, here second in Start.
// That is why the History view stays empty under it, even though T consumed first.
TEST(TokenList, ATransitionFilterListsTheTokensHeldByItsInputPlaces)
{
    Listed net;
    net.list.SetTransition(net.t.get());
    EXPECT_EQ(column(net.list, 0), QStringList{net.second->Name()});
    net.list.View = QStringLiteral("History");
    net.list.Refresh();
    EXPECT_TRUE(net.list.Rows().isEmpty()); // consumed tokens are held by no place
}

TEST(TokenList, HistoryListsExactlyTheConsumedTokens)
{
    Listed net;
    net.list.Refresh();
    EXPECT_EQ(net.list.Rows().size(), 4); // the second start token and three outputs
    // View is a plain member, so assigning it does not touch the rows; the Refresh after it does.
    net.list.View = QStringLiteral("History");
    net.list.Refresh();
    ASSERT_EQ(net.list.Rows().size(), 1);
    const QStringList &cells = net.list.Rows()[0].Cells;
    EXPECT_EQ(cells[0], net.first->Name());
    EXPECT_EQ(cells[5], korvale::vb::CStr(net.first->DateConsumed().toLocalTime()));
    EXPECT_EQ(cells[6], QStringLiteral("T"));
    EXPECT_EQ(cells[7], QStringLiteral("one"));
}

// The extra token without a case makes 5 queued ones: second, the three outputs and the new one.
// The filter on WorkCase1 leaves only second, and null brings back all 5.
TEST(TokenList, ACaseFilterDropsTokensOfOtherCasesAndThoseWithout)
{
    Listed net;
    net.Put(net.start);
    net.list.SetWorkCase(net.workCase);
    EXPECT_EQ(net.list.CaseText(), QStringLiteral("WorkCase1"));
    // The firing ran without case tracking: its outputs belong to no case.
    EXPECT_EQ(column(net.list, 0), QStringList{net.second->Name()});
    net.list.SetWorkCase(nullptr);
    EXPECT_EQ(net.list.CaseText(), QStringLiteral("All"));
    EXPECT_EQ(net.list.Rows().size(), 5);
}

// The first click on a column sorts ascending, a second one turns the order, and another column
// starts ascending again. Cells are compared as text without regard to case, and equal neighbours
// still count as sorted.
TEST(TokenList, AHeaderClickedTwiceSortsAscendingThenDescending)
{
    Listed net;
    net.list.SetPlace(nullptr);
    const int created = int(TokenList::ColumnKeys.indexOf(QStringLiteral("DateCreated")));
    net.list.SortBy(created);
    const QStringList ascending = column(net.list, created);
    EXPECT_TRUE(
        std::is_sorted(ascending.begin(), ascending.end(), [](const QString &x, const QString &y) {
            return x.compare(y, Qt::CaseInsensitive) < 0;
        }));
    net.list.SortBy(created);
    EXPECT_FALSE(net.list.SortAscending());
    const QStringList descending = column(net.list, created);
    EXPECT_TRUE(std::is_sorted(
        descending.begin(), descending.end(),
        [](const QString &x, const QString &y) { return x.compare(y, Qt::CaseInsensitive) > 0; }));
    // A column of equal dates would pass both order checks, so the two orders must also begin with
    // different cells.
    EXPECT_NE(descending.first(), ascending.first());
    net.list.SortBy(0);
    EXPECT_TRUE(net.list.SortAscending());
}

// A key that matches no token leaves the current token alone instead of resetting it to null.
TEST(TokenList, AClickedRowMakesItsTokenCurrentAndAnUnknownKeyKeepsIt)
{
    Listed net;
    net.list.ClickRow(net.second->Key());
    EXPECT_EQ(net.list.Token(), net.second);
    net.list.ClickRow(QStringLiteral("Token99"));
    EXPECT_EQ(net.list.Token(), net.second);
}

// A named token is found by its row's key, even when another token is named after that key.
TEST(TokenList, AClickedRowFindsItsTokenByKeyWhateverTheNames)
{
    Listed net;
    // The consumed token now bears second's key as its name, so a lookup by name would return the
    // wrong token.
    net.first->SetName(net.second->Key());
    net.second->SetName(QStringLiteral("Order 7"));
    net.list.Refresh();
    ASSERT_EQ(net.list.Rows().size(), 4);
    net.list.ClickRow(net.second->Key());
    EXPECT_EQ(net.list.Token(), net.second);
    // This token is consumed and so not among the 4 rows, yet its key still finds it: the lookup
    // is not limited to the rows listed.
    net.list.ClickRow(net.first->Key());
    EXPECT_EQ(net.list.Token(), net.first);
}

// SetWorkflow keeps a place or transition filter that belongs to the given workflow and a case
// filter that is still among the context's test cases; otherwise the filter becomes null. Giving
// the same workflow again therefore changes nothing.
TEST(TokenList, FiltersKeptFromAnEarlierUseStayOnlyWhileTheyBelongToTheWorkflowAndItsTest)
{
    Listed net;
    net.list.SetTransition(net.t.get());
    net.list.SetPlace(net.start.get());
    net.list.SetWorkCase(net.workCase);
    net.list.SetWorkflow(net.workflow.get());
    EXPECT_EQ(net.list.TransitionText(), QStringLiteral("T"));
    EXPECT_EQ(net.list.PlaceText(), QStringLiteral("Start"));
    EXPECT_EQ(net.list.CaseText(), QStringLiteral("WorkCase1"));

    // The test stopped (its cases are gone) and another workflow is shown.
    net.context->TestCases.Clear();
    Listed other;
    // The list still works with the first net's context, whose cases are gone, and T and Start
    // belong to the first workflow, so no filter survives.
    net.list.SetWorkflow(other.workflow.get());
    EXPECT_EQ(net.list.Transition(), nullptr);
    EXPECT_EQ(net.list.Place(), nullptr);
    EXPECT_EQ(net.list.WorkCase(), nullptr);
    net.list.Refresh();
    // With the filters gone, all 4 queued tokens of the other workflow are listed.
    EXPECT_EQ(column(net.list, 2), (QStringList{"Start", "PA", "PB", "PC"}));
}
