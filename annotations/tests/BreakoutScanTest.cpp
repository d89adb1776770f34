/*
 * Runs the breakout scan against a test database and checks which news items it makes, how it
 * words them and what it tells the progress bar. A test follows symbols, stores bars and lines,
 * calls Scan with a fixed clock and then reads the titles back. Where they end up depends on
 * Globals.NewsDesk: with the fixture's desk the staged rows move from NewsImport to News, without
 * one they stay in NewsImport. A test must therefore read the table that fits its set-up. The
 * wording of titles is tested separately, on a line that is not stored.
 */
#include "annotations/BreakoutScan.h"
#include "annotations/tests/FollowCommandsFixture.h"
#include "platform/FormRegistry.h"
#include "testing/CaseName.h"

namespace korvale::testing {
namespace {

// The hour is past noon and minutes and seconds are below ten, so the expected texts show both the
// 24-hour form "14:05:09" and the form "2:05:09 PM".
const QDateTime Stamp(QDate(2005, 3, 20), QTime(14, 5, 9));

class Breakouts : public FollowCommandsTest
{
protected:
    // Each call uses a new BreakoutScan, so a second run in the same test can't recognise earlier
    // breaks by anything kept in the scan object.
    BreakoutScan::Outcome Scan()
    {
        BreakoutScan scan;
        scan.Now = [] { return Stamp; };
        return scan.Run();
    }

    // The staged news items: symbol, time stamp, publication text, title, description,
    // source, link, type.
    QList<QStringList> Staged()
    {
        return Rows("SELECT \"Symbol\", \"PubDate\", \"PubDateString\", \"Title\", "
                    "\"Description\", \"Source\", \"Link\", \"Type\" FROM \"NewsImport\" "
                    "ORDER BY \"Title\"");
    }

    // AAA (on the chart) and BBB with ten flat bars from Monday 1 January 2024 (low 9) and a
    // support line each, flat at 9.5 from 1/1 to 1/5: both broken on 1/5.
    void TwoBrokenLines(const QString &name = QStringLiteral("Line"))
    {
        Follow({QStringLiteral("AAA"), QStringLiteral("BBB")});
        Line line;
        line.name = name;
        line.y1 = line.y2 = 9.5;
        for (const QString &symbol : {QStringLiteral("AAA"), QStringLiteral("BBB")}) {
            // Ten weekdays from 1/1 end on Friday 1/12, so the line's end on 1/5 is the fifth bar
            // and five more follow it.
            InsertFlatWeekdays(symbol, QDate(2024, 1, 1), 10);
            InsertLine(symbol, line);
        }
    }

    // The table is "NewsImport" for staged items or "News" for those the news desk has taken over.
    // Sorting by title makes the result independent of the order of scanning.
    QStringList Titles(const QString &table)
    {
        QStringList titles;
        for (const QStringList &row :
             Rows(QStringLiteral("SELECT \"Title\" FROM \"%1\" ORDER BY \"Title\"").arg(table)))
            titles << row[0];
        return titles;
    }
};

// XYZ from Monday 7 March 2005: highs 11, 11, 11, 11, 11, then 13 on Monday 14 March; a
// resistance line at 12 from 3/7 to 3/9 is broken by that high.
TEST_F(Breakouts, ABrokenLineBecomesOneNewsItem)
{
    Follow({QStringLiteral("XYZ")});
    InsertBars(QStringLiteral("XYZ"), {{"2005-03-07", 10, 11, 9, 10},
                                       {"2005-03-08", 10, 11, 9, 10},
                                       {"2005-03-09", 10, 11, 9, 10},
                                       {"2005-03-10", 10, 11, 9, 10},
                                       {"2005-03-11", 10, 11, 9, 10},
                                       {"2005-03-14", 10, 13, 9, 12}});
    Line line;
    line.name = QStringLiteral("Top");
    line.x1Date = "2005-03-07";
    line.y1 = 12;
    line.x2Date = "2005-03-09";
    line.y2 = 12;
    line.lineType = LineTypeCode::Resistance;
    line.trendTerm = TrendTermCode::Long;
    InsertLine(QStringLiteral("XYZ"), line);

    // The news window takes nothing in this test: the staged row stays to be looked at.
    Globals.NewsDesk = nullptr;
    const BreakoutScan::Outcome outcome = Scan();

    EXPECT_EQ(outcome.Reported, 1);
    EXPECT_FALSE(outcome.Cancelled);
    // Two dates must not be mixed up: PubDate is the time of the scan, 3/20, while PubDateString
    // and the title carry the day of the break, 3/14. Link and type stay null.
    EXPECT_EQ(Staged(),
              (QList<QStringList>{{"XYZ", "2005-03-20 14:05:09", "3/14/2005",
                                   "On 3/14/2005 XYZ broke above long term Resistance.",
                                   "Breakout submitted by Korvale at 3/20/2005 2:05:09 PM for Top.",
                                   "Korvale", "<null>", "<null>"}}));
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
}

// The three codes of a line and the title they must give; 0 stands for no term or no set-up.
struct RoleCase
{
    const char *name;
    qint32 lineType, trendTerm, tradeSetup;
    const char *title;
};

class BreakoutTitles : public ::testing::TestWithParam<RoleCase>
{
};

// The line type decides the direction, below for support and above for resistance. A set-up
// replaces both term and type in the name: the long term support line with a stop gives "broke
// below stop.", without "long term".
TEST_P(BreakoutTitles, NameTheLineByItsSetUpElseItsTermAndType)
{
    const RoleCase &c = GetParam();
    TrendLine line;
    line.SetLineType(c.lineType);
    line.TrendTerm = c.trendTerm;
    line.SetTradeSetup(c.tradeSetup);
    EXPECT_EQ(BreakoutTitle(QStringLiteral("AB"), line, QDate(2024, 1, 5)),
              QString::fromLatin1(c.title));
}

INSTANTIATE_TEST_SUITE_P(
    Roles, BreakoutTitles,
    ::testing::Values(RoleCase{"PlainSupport", LineTypeCode::Support, 0, 0,
                               "On 1/5/2024 AB broke below Support."},
                      RoleCase{"PlainResistance", LineTypeCode::Resistance, 0, 0,
                               "On 1/5/2024 AB broke above Resistance."},
                      RoleCase{"ShortTermSupport", LineTypeCode::Support, TrendTermCode::Short, 0,
                               "On 1/5/2024 AB broke below short term Support."},
                      RoleCase{"IntermediateResistance", LineTypeCode::Resistance,
                               TrendTermCode::Intermediate, 0,
                               "On 1/5/2024 AB broke above intermediate term Resistance."},
                      RoleCase{"StopBeforeTerm", LineTypeCode::Support, TrendTermCode::Long,
                               TradeSetupCode::Stop, "On 1/5/2024 AB broke below stop."},
                      RoleCase{"Target", LineTypeCode::Resistance, 0, TradeSetupCode::Target,
                               "On 1/5/2024 AB broke above target."}),
    CaseName());

// AAA from Monday 1 January 2024, ten flat bars (low 9, high 11), and the lines below.
class BreakoutBars : public Breakouts
{
protected:
    // The news desk is taken away so that the rows stay in NewsImport, which the tests on this
    // fixture read.
    BreakoutBars()
    {
        Follow({QStringLiteral("AAA")});
        InsertFlatWeekdays(QStringLiteral("AAA"), QDate(2024, 1, 1), 10);
        Globals.NewsDesk = nullptr;
    }
};

// Of the three lines only the rising one is broken. The flat ones lie exactly on the lows or the
// highs, and a price must pass a line to break it.
TEST_F(BreakoutBars, TheEndBarIsTestedAndAPriceOnTheLineIsNoBreak)
{
    Line onLow;
    onLow.name = QStringLiteral("OnLow"); // its value on every bar is the bars' low
    onLow.y1 = onLow.y2 = 9;
    InsertLine(QStringLiteral("AAA"), onLow);
    Line aboveEnd;
    aboveEnd.name = QStringLiteral("AboveEnd"); // 9 at 1/1 rising to 9.4 at the end bar 1/5
    // Over the five bars from 1/1 to 1/5 the line takes the values 9, 9.1, 9.2, 9.3 and 9.4. The
    // low of 9 is under it from 1/2 on, yet the break is dated 1/5, because bars before the line's
    // end are not tested.
    aboveEnd.y1 = 9;
    aboveEnd.y2 = 9.4;
    // The term gives this line a title of its own; otherwise a break of OnLow on 1/5 would read
    // the same.
    aboveEnd.trendTerm = TrendTermCode::Short;
    InsertLine(QStringLiteral("AAA"), aboveEnd);
    Line onHigh;
    onHigh.name = QStringLiteral("OnHigh");
    onHigh.lineType = LineTypeCode::Resistance;
    onHigh.y1 = onHigh.y2 = 11;
    InsertLine(QStringLiteral("AAA"), onHigh);

    Scan();

    EXPECT_EQ(Titles("NewsImport"), QStringList{"On 1/5/2024 AAA broke below short term Support."});
}

// One support line, the number of study periods the window shows and the titles expected; an empty
// list means that no break may be reported.
struct OneLineCase
{
    const char *name;
    const char *x1Date;
    double y1;
    const char *x2Date;
    double y2;
    qint32 studyPeriods;
    QStringList titles;
};

// BreakoutBars already is a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class OneLine : public BreakoutBars, public ::testing::WithParamInterface<OneLineCase>
{
};

TEST_P(OneLine, IsTestedFromItsEndBarOn)
{
    const OneLineCase &c = GetParam();
    // Has to be set before the scan, since it decides how many days are put in front of the bars.
    Window.Periods = c.studyPeriods;
    Line line;
    line.x1Date = c.x1Date;
    line.y1 = c.y1;
    line.x2Date = c.x2Date;
    line.y2 = c.y2;
    InsertLine(QStringLiteral("AAA"), line);

    EXPECT_EQ(Scan().Reported, c.titles.size());
    EXPECT_EQ(Titles("NewsImport"), c.titles);
}

// In the second case the line gains 1.5 over nine steps, about 0.17 a bar, and passes the low of 9
// on the eighth bar, 1/10, at 9.17; the title still names 1/12, as only the last bar is tested. In
// the third case the end price of 20 plays no part. In the fourth the line at 8 lies under the
// real lows of 9, so only the padded lows of 0 could break it, and they must not count.
INSTANTIATE_TEST_SUITE_P(
    SupportLines, OneLine,
    ::testing::Values(
        // Flat at 9.5 from 1/1 to 1/5: the lows of 9 break it on 1/5, and only then.
        OneLineCase{"OnlyTheFirstBreakIsReported",
                    "2024-01-01",
                    9.5,
                    "2024-01-05",
                    9.5,
                    0,
                    {"On 1/5/2024 AAA broke below Support."}},
        // Ends on 1/31, after the last bar (1/12): the ends are placed on bars 1 and 10, so
        // the line rises from 8 to 9.5 over them and only the last bar is tested, at 9.5.
        OneLineCase{"AnEndAfterTheLastBarTestsTheLastBarAtTheEndValue",
                    "2024-01-01",
                    8,
                    "2024-01-31",
                    9.5,
                    0,
                    {"On 1/12/2024 AAA broke below Support."}},
        // Both ends, on Saturday and Sunday, fall on Monday 1/8: flat at 9.5, broken on 1/8.
        OneLineCase{"AnchorsOnOneBarMakeAFlatLineAtTheStartValue",
                    "2024-01-06",
                    9.5,
                    "2024-01-07",
                    20,
                    0,
                    {"On 1/8/2024 AAA broke below Support."}},
        // With 20 study periods the ten bars are padded in front with days of no prices
        // (lows of 0), dated 12/18/2023 to 12/29/2023; the line's ends fall on such days.
        OneLineCase{
            "BarsWithoutPricesOfTheirOwnBreakNothing", "2023-12-18", 8, "2023-12-20", 8, 20, {}}),
    CaseName());

// At 50 each line lies far above the lows of 9, so a support line there would be reported if it
// were scanned. Each line has one reason to be left out: not active, plain, Fibonacci, or on
// another pane.
TEST_F(BreakoutBars, LinesThatAreNotActiveSupportOrResistanceOnThePricePaneAreNotScanned)
{
    Line inactive;
    inactive.y1 = inactive.y2 = 50;
    inactive.active = false;
    Line plain = inactive;
    plain.active = true;
    plain.lineType = LineTypeCode::Plain;
    Line fibonacci = plain;
    fibonacci.lineType = LineTypeCode::Fibonacci;
    // Copied from the plain line and so active; with the type set to support, only the chart name
    // keeps it out.
    Line indicator = plain;
    indicator.lineType = LineTypeCode::Support;
    indicator.chartName = QStringLiteral("IndicatorChart");
    for (const Line &line : {inactive, plain, fibonacci, indicator})
        InsertLine(QStringLiteral("AAA"), line);

    Scan();

    EXPECT_TRUE(Titles("NewsImport").isEmpty());
    // No price read and no progress step for the item.
    EXPECT_EQ(Window.Bar.Calls, (QStringList{"begin 1", "message Done", "end"}));
}

// The line at 9.5 is one the bars break, so the flag is checked in a run that has a break to
// handle. The item must stay flagged, clean in memory and unchanged in the file.
TEST_F(BreakoutBars, TheScanLeavesTheFollowItemsFlagsAsTheyAre)
{
    const auto item = List().Item(QStringLiteral("AAA"));
    item->Flag = true;
    ASSERT_TRUE(item->Save());
    Line line;
    line.y1 = line.y2 = 9.5;
    InsertLine(QStringLiteral("AAA"), line);

    Scan();

    EXPECT_TRUE(item->Flag);
    EXPECT_FALSE(item->Dirty());
    EXPECT_EQ(Rows("SELECT \"Flag\" FROM \"FollowItem\""), (QList<QStringList>{{"1"}}));
}

// A break counts as known when its headline is in News or still staged in NewsImport; the two
// halves of the test cover one table each.
TEST_F(Breakouts, ASecondRunAddsNoHeadlineForTheSameBreaks)
{
    TwoBrokenLines();

    EXPECT_EQ(Scan().Reported, 2);
    EXPECT_EQ(Scan().Reported, 0);
    EXPECT_EQ(Titles("News"), (QStringList{"On 1/5/2024 AAA broke below Support.",
                                           "On 1/5/2024 BBB broke below Support."}));
    EXPECT_TRUE(Titles("NewsImport").isEmpty());
    // The desk is called after the second run too, although that run had nothing new.
    EXPECT_EQ(News.Imports, 2);

    // Without a news window the staged items are not staged twice either.
    Globals.NewsDesk = nullptr;
    // This line ends on 1/9 and breaks there, so its title differs from those already in News.
    // Only this one is reported; the breaks of 1/5 are still known.
    Line later;
    later.x1Date = "2024-01-08";
    later.x2Date = "2024-01-09";
    later.y1 = later.y2 = 9.5;
    InsertLine(QStringLiteral("AAA"), later);
    EXPECT_EQ(Scan().Reported, 1);
    EXPECT_EQ(Scan().Reported, 0);
    EXPECT_EQ(Titles("NewsImport"), QStringList{"On 1/9/2024 AAA broke below Support."});
}

// The trigger refuses the row of AAA only, so the break of BBB, scanned after it, shows that the
// scan carried on. The line name holds an apostrophe, which must reach the database as part of the
// text: BBB's row is stored with it.
TEST_F(Breakouts, AFailedInsertIsReportedAndTheScanGoesOn)
{
    TwoBrokenLines(QStringLiteral("Floor's edge"));
    ASSERT_EQ(Db().ExecuteSQL("CREATE TRIGGER \"RefuseAAA\" BEFORE INSERT ON \"NewsImport\" "
                              "WHEN NEW.\"Symbol\" = 'AAA' BEGIN SELECT RAISE(ABORT, 'refused'); "
                              "END"),
              0);
    Globals.NewsDesk = nullptr;

    const BreakoutScan::Outcome outcome = Scan();

    // Reported counts only what was stored; the refused item is listed in Failed instead.
    EXPECT_EQ(outcome.Reported, 1);
    ASSERT_EQ(outcome.Failed.size(), 1);
    // The entry is made of the title, the line's name in brackets and the database's error. Only
    // its beginning is compared, as more text may follow the error.
    EXPECT_TRUE(outcome.Failed[0].startsWith(
        "On 1/5/2024 AAA broke below Support. (Floor's edge): refused"))
        << outcome.Failed[0].toStdString();
    EXPECT_EQ(
        Dialogs.Messages(),
        QStringList{"These breakouts could not be stored as news items:\n" + outcome.Failed[0]});
    EXPECT_EQ(Titles("NewsImport"), QStringList{"On 1/5/2024 BBB broke below Support."});
}

// The bar is set up for all three follow items and its value is the item's place in the list. BBB
// has no lines, so it gets neither a message nor a step and the value goes from 1 to 3.
TEST_F(Breakouts, ProgressSavesTheChartFirstAndStepsForEachItemWithLines)
{
    Follow({QStringLiteral("AAA"), QStringLiteral("BBB"), QStringLiteral("CCC")});
    for (const char *symbol : {"AAA", "BBB", "CCC"})
        InsertFlatWeekdays(QString::fromLatin1(symbol), QDate(2024, 1, 1), 10);
    Line line;
    // A line at 5 is never reached by lows of 9, so no break adds anything to the calls compared
    // below.
    line.y1 = line.y2 = 5;
    InsertLine(QStringLiteral("AAA"), line);
    InsertLine(QStringLiteral("CCC"), line);

    Scan();

    EXPECT_EQ(Window.Saves, 1);
    EXPECT_EQ(Window.Bar.Calls, (QStringList{"begin 3", "message AAA", "value 1", "message CCC",
                                             "value 3", "message Done", "end"}));
}

// The cancel comes after the first step, when AAA is finished and BBB not begun. What was found up
// to then is not lost: the headline of AAA still reaches News.
TEST_F(Breakouts, EscStopsTheScanBetweenItemsAndHandsOnWhatWasFound)
{
    TwoBrokenLines();
    Window.Bar.CancelAfterValues = 1;

    const BreakoutScan::Outcome outcome = Scan();

    EXPECT_TRUE(outcome.Cancelled);
    EXPECT_EQ(outcome.Reported, 1);
    EXPECT_EQ(Titles("News"), QStringList{"On 1/5/2024 AAA broke below Support."});
    EXPECT_EQ(Window.Bar.Calls.mid(Window.Bar.Calls.size() - 2),
              (QStringList{"message Cancelled", "end"}));
}

// The desk takes over staged items in both runs, even with no break to report, while the refresh
// needs an open window.
TEST_F(Breakouts, TheNewsListIsRefreshedOnlyWhenTheNewsWindowIsOpen)
{
    Follow({QStringLiteral("AAA")});
    Scan();
    EXPECT_EQ(News.Imports, 1);
    EXPECT_EQ(News.Refreshes, 0);

    QObject newsWindow;
    // A plain object is enough to play the news window, because the scan goes by the form
    // registered under this name.
    newsWindow.setObjectName(QStringLiteral("NewsFeed"));
    RegisterForm(&newsWindow);
    Scan();
    EXPECT_EQ(News.Imports, 2);
    EXPECT_EQ(News.Refreshes, 1);
}

TEST_F(Breakouts, OtherSymbolsTakeTheChartSymbolsDates)
{
    // BBB has a bar on 1/9 that the chart's AAA lacks: the break there is not seen; the next
    // common day, 1/10, breaks the line.
    Follow({QStringLiteral("AAA"), QStringLiteral("BBB")});
    // AAA is followed first and is the chart's symbol, so its three dates are the only ones on
    // which BBB is tested.
    InsertBars(QStringLiteral("AAA"), {{"2024-01-01", 10, 11, 9, 10},
                                       {"2024-01-02", 10, 11, 9, 10},
                                       {"2024-01-10", 10, 11, 9, 10}});
    // The low of 5 on 1/9 is far under the line at 8.5, so 1/9 would be in the title if that bar
    // were used. On 1/2, the line's end, the low of 9 is still above it; on 1/10 the low of 8
    // breaks it.
    InsertBars(QStringLiteral("BBB"), {{"2024-01-01", 10, 11, 9, 10},
                                       {"2024-01-02", 10, 11, 9, 10},
                                       {"2024-01-09", 10, 11, 5, 10},
                                       {"2024-01-10", 10, 11, 8, 10}});
    Line line;
    line.x2Date = "2024-01-02";
    line.y1 = line.y2 = 8.5;
    InsertLine(QStringLiteral("BBB"), line);
    Globals.NewsDesk = nullptr;

    Scan();

    EXPECT_EQ(Titles("NewsImport"), QStringList{"On 1/10/2024 BBB broke below Support."});
}

} // namespace
} // namespace korvale::testing
