/*
 * Checks which positions and transactions of a portfolio get through the list filters. The fixture
 * fills one portfolio with three positions, and passing runs FilteredPositions over it and returns
 * the keys that remain, in order. Transactions go one at a time through TransactionListed, which
 * heeds fewer of the same filters.
 */
#include "portfolio/formlogic/PortfolioFilters.h"
#include "annotations/Filter.h"
#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "core/Globals.h"
#include "portfolio/model/Portfolio.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

// Positions: AAA long closed 1/2..3/1, AAA short open from 2/1, BBB long closed 1/15..2/15.
class PortfolioFiltersTest : public ::testing::Test
{
protected:
    PortfolioFiltersTest()
    {
        add("AAA", PositionText::Long, QDate(2024, 1, 2), QDate(2024, 3, 1));
        add("AAA", PositionText::Short, QDate(2024, 2, 1), {});
        add("BBB", PositionText::Long, QDate(2024, 1, 15), QDate(2024, 2, 15));
    }

    // Status follows from the exit date: a null one makes the position open. No key is set here;
    // the tests rely on the portfolio numbering positions as they are appended, so the order of
    // the add calls decides which is Position1.
    void add(const char *symbol, const QString &type, const QDate &enter, const QDate &exit)
    {
        auto p = std::make_shared<Position>();
        p->Symbol = QString::fromLatin1(symbol);
        p->PositionType = type;
        p->EnterDate = enter;
        p->ExitDate = exit;
        p->Status = exit.isNull() ? PositionText::Open : PositionText::Closed;
        portfolio.AppendPosition(p);
    }

    QStringList passing(const PortfolioFilters &filters, const Filter *global = nullptr)
    {
        QStringList keys;
        // The result is dereferenced unchecked, which holds because the portfolio passed is never
        // null.
        const auto positions = FilteredPositions(&portfolio, filters, global);
        for (const auto &p : *positions)
            keys << p->Key;
        return keys;
    }

    Portfolio portfolio;
};

} // namespace

TEST_F(PortfolioFiltersTest, EachFilterKeepsItsPositions)
{
    struct Case
    {
        PortfolioFilters filters;
        QStringList keys;
    };
    // Set filters must all match, and texts compare by case. The minimum date is held against the
    // entry and the maximum against the exit, both inclusive: from 1/15 on, Position1 drops out
    // for its entry on 1/2 though it closed later, and up to 2/15 it drops out for its exit on
    // 3/1. The open position has no exit date and passes the maximum.
    const Case cases[] = {
        {{}, {"Position1", "Position2", "Position3"}},
        {{.SymbolFilter = "AAA"}, {"Position1", "Position2"}},
        {{.SymbolFilter = "aaa"}, {}},
        {{.StatusFilter = "Open"}, {"Position2"}},
        {{.StatusFilter = "open"}, {}},
        {{.PositionFilter = "Long"}, {"Position1", "Position3"}},
        {{.MinDateFilter = QDate(2024, 1, 15)}, {"Position2", "Position3"}},
        {{.MaxDateFilter = QDate(2024, 2, 15)}, {"Position2", "Position3"}},
        {{.SymbolFilter = "AAA", .PositionFilter = "Short"}, {"Position2"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(passing(c.filters), c.keys)
            << c.filters.SymbolFilter.toStdString() << " " << c.filters.StatusFilter.toStdString();
}

TEST_F(PortfolioFiltersTest, WithoutAPortfolioThereIsNoResultAndWithNonePassingAnEmptyOne)
{
    // Callers can tell a missing portfolio, nullopt, from one where nothing matched, an empty
    // list.
    EXPECT_EQ(FilteredPositions(nullptr, {}, nullptr), std::nullopt);
    EXPECT_EQ(passing({.SymbolFilter = "ZZZ"}), QStringList());
}

TEST_F(PortfolioFiltersTest, TheFollowListFilterCountsOnlyWhileItIsOn)
{
    Globals globals;
    globals.FollowList = std::make_shared<FollowList>();
    auto item = std::make_shared<FollowItem>();
    item->Symbol = QStringLiteral("BBB");
    globals.FollowList->Add(item, QStringLiteral("BBB"));
    // Filtered marks a symbol as one to keep: BBB stays, while AAA, which isn't on the list, goes.
    item->Filtered = true;
    Filter global;
    const PortfolioFilters useGlobal{.UseGlobalFilter = true};
    EXPECT_EQ(passing(useGlobal, &global), (QStringList{"Position1", "Position2", "Position3"}));
    global.FilterOn = true;
    EXPECT_EQ(passing(useGlobal, &global), QStringList{"Position3"});
    // With the filter still on, a list that doesn't ask for it through UseGlobalFilter is left
    // whole.
    EXPECT_EQ(passing({}, &global), (QStringList{"Position1", "Position2", "Position3"}));
}

TEST_F(PortfolioFiltersTest, TransactionsKeepToTheSymbolAndTheDatesOnly)
{
    Transaction t;
    t.Symbol = QStringLiteral("AAA");
    t.TransDate = QDate(2024, 2, 1);
    // The status filter is ignored, since a transaction has no open or closed state to compare.
    EXPECT_TRUE(TransactionListed(t, {.SymbolFilter = "AAA", .StatusFilter = "Closed"}, nullptr));
    // Both ends are inclusive, so a range of one day lists that day's transactions; the next two
    // checks miss by a day on either side.
    EXPECT_TRUE(TransactionListed(
        t, {.MinDateFilter = QDate(2024, 2, 1), .MaxDateFilter = QDate(2024, 2, 1)}, nullptr));
    EXPECT_FALSE(TransactionListed(t, {.MinDateFilter = QDate(2024, 2, 2)}, nullptr));
    EXPECT_FALSE(TransactionListed(t, {.MaxDateFilter = QDate(2024, 1, 31)}, nullptr));
    EXPECT_FALSE(TransactionListed(t, {.SymbolFilter = "BBB"}, nullptr));
}
