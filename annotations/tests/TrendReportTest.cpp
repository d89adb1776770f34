/*
 * Checks the trend report, which turns a followed symbol's trend lines, closes and last signals
 * into one row of twelve texts. The fixture writes symbols, bars and lines to the database; a line
 * goes in before its row is asked for. Lines with a term feed the three yearly rates, and lines
 * with a set-up feed risk, reward and their ratio. The last tests run Fill, which builds the list
 * from such rows while reporting progress, and may be cancelled.
 */
#include "annotations/TrendReport.h"
#include "annotations/tests/FollowCommandsFixture.h"
#include "testing/CaseName.h"

namespace korvale::testing {
namespace {

// XYZ on the chart with 25 weekday bars from Monday 1 January 2024 to Friday 2 February, all
// closing at 11; its Symbol row caches a last close of 40 on 2/2.
class TrendReportTest : public FollowCommandsTest
{
protected:
    void SetUp() override
    {
        // The cached close of 40 differs from the bars' 11, so a figure tells its source: the
        // rates divide by 11, risk and reward by 40.
        AddSymbol(QStringLiteral("XYZ"), 40);
        Follow({QStringLiteral("XYZ")});
        QList<Bar> bars;
        // The bars are built from bare character pointers into these texts, so the list has to
        // stay unchanged until InsertBars returns.
        QList<QByteArray> days;
        // Ends on the number of days kept, not on a date. Weekends pass without being added, so 25
        // days make five full weeks.
        for (QDate d(2024, 1, 1); days.size() < 25; d = d.addDays(1))
            if (d.dayOfWeek() < Qt::Saturday)
                days << d.toString(Qt::ISODate).toLatin1();
        for (const QByteArray &day : days)
            bars.append({day.constData(), 11, 12, 10, 11});
        InsertBars(QStringLiteral("XYZ"), bars);
    }

    // Writes the Symbol row alone; following the symbol is a separate step. A lastClose of 0 means
    // that there is no close.
    void AddSymbol(const QString &symbol, double lastClose)
    {
        Insert("INSERT INTO \"Symbol\" (\"Symbol\", \"LastClose\", \"LastPeriodDate\") "
               "VALUES (?, ?, '2024-02-02')",
               {symbol, lastClose});
    }

    // The start is left at the default of Line, which the expected figures place on bar 1, 1
    // January 2024.
    static Line TermLine(qint32 term, double y1, const char *x2Date, double y2)
    {
        Line line;
        line.trendTerm = term;
        line.y1 = y1;
        line.x2Date = x2Date;
        line.y2 = y2;
        return line;
    }

    // Without a term the line counts towards risk or reward but leaves the rate columns empty.
    static Line SetupLine(qint32 setup, double y1, const char *x2Date, double y2)
    {
        Line line = TermLine(TrendTermCode::None, y1, x2Date, y2);
        line.tradeSetup = setup;
        return line;
    }

    // The symbol has to be in the follow list already, as the item found is dereferenced at once.
    QStringList Row(const QString &symbol = QStringLiteral("XYZ"))
    {
        return TrendReport::Row(*List().Item(symbol));
    }
};

TEST_F(TrendReportTest, TheTwelveColumns)
{
    // Each column becomes one text, so a single comparison also covers order and count. Captions
    // must match exactly, down to the blank at the end of the one for the long trend.
    QStringList described;
    for (const ListColumn &c : TrendReport::Columns())
        described << QStringLiteral("%1|%2|%3|%4")
                         .arg(c.Key, c.Caption)
                         .arg(c.Width)
                         .arg(c.RightAligned ? "right" : "left");
    EXPECT_EQ(described,
              (QStringList{"Symbol|Symbol|800|left", "LongTrend|Long |800|right",
                           "IntermidiateTrend|Interm.|800|right", "ShortTrend|Short|800|right",
                           "Risk|Risk|800|right", "Reward|Reward|800|right", "R:R|R:R|600|right",
                           "SignalPosition|SgnlPos|800|left", "ActionDate|PosnDate|1100|right",
                           "CurrentSignal|LastSgnl|800|left", "SignalDate|SgnlDate|1100|right",
                           "Strategy|Strategy|2000|left"}));
}

TEST_F(TrendReportTest, RatesRiskRewardAndTheLastSignals)
{
    // Long: 10 to 13 over the 30 days to 1/31 on a close of 11: 3 / 11 / 30 x 365 = 3.318.
    InsertLine("XYZ", TermLine(TrendTermCode::Long, 10, "2024-01-31", 13));
    // Intermediate: 0.1 over 10 days: 0.3318. Short: 0.001 over 10 days: 0.0033, shown "%".
    InsertLine("XYZ", TermLine(TrendTermCode::Intermediate, 11, "2024-01-11", 11.1));
    // 0.33% rounds to 0, and the format drops a zero before the sign or the decimal point. The
    // same rule gives .3 for the ratio.
    InsertLine("XYZ", TermLine(TrendTermCode::Short, 11, "2024-01-11", 11.001));
    // Stop: 8 on bar 1 to 9 on bar 9 (1/11), 11 at bar 25: risk 40 - 11 = 29 of 40.
    InsertLine("XYZ", SetupLine(TradeSetupCode::Stop, 8, "2024-01-11", 9));
    // Target: flat at 50: reward 10 of 40; R:R 10 / 29.
    InsertLine("XYZ", SetupLine(TradeSetupCode::Target, 50, "2024-01-02", 50));
    // These fields are set on the item in memory, and Row reads them from there. The date of the
    // last signal is not set, so its column stays empty.
    FollowItem &item = *List().Item(QStringLiteral("XYZ"));
    item.LastAction = QStringLiteral("Buy");
    item.LastActionDate = QDate(2024, 1, 15);
    item.LastSignal = QStringLiteral("Sell");
    item.LastStrategy = QStringLiteral("Cross");

    // The stop is extended by bars, not by days: it gains 1 over 8 bars, so 24 bars after the
    // first it stands at 8 + 24 / 8 = 11. By calendar days it would be 8 + 32 / 10 = 11.2, and the
    // risk 72.0%.
    EXPECT_EQ(Row(), (QStringList{"XYZ", "332%", "33%", "%", "72.5%", "25.0%", ".3", "Long",
                                  "1/15/2024", "Sell", "", "Cross"}));
}

// A missing term line leaves its cell empty, but a missing stop or target counts as zero. With no
// risk to divide by, the ratio is 0.
TEST_F(TrendReportTest, AnItemWithoutLinesShowsNoRatesAndNothingAtRisk)
{
    // A date never set shows empty.
    EXPECT_EQ(Row(), (QStringList{"XYZ", "", "", "", ".0%", ".0%", "0", "", "", "", "", ""}));
}

TEST_F(TrendReportTest, WithoutALastCloseRiskAndRewardStayEmpty)
{
    AddSymbol(QStringLiteral("NEW"), 0);
    List().AddItem(QStringLiteral("NEW"));
    // The target is there, so the empty cells come from the close of 0, which can't serve as a
    // divisor. The three cells from index 4 are risk, reward and ratio.
    InsertLine("NEW", SetupLine(TradeSetupCode::Target, 50, "2024-01-02", 50));
    EXPECT_EQ(Row(QStringLiteral("NEW")).mid(4, 3), (QStringList{"", "", "0"}));
}

TEST_F(TrendReportTest, ACloseBelowTheStopGivesANegativeRiskAndRatio)
{
    AddSymbol(QStringLiteral("LOW"), 10);
    List().AddItem(QStringLiteral("LOW"));
    InsertLine("LOW", SetupLine(TradeSetupCode::Stop, 11, "2024-01-02", 11));
    InsertLine("LOW", SetupLine(TradeSetupCode::Target, 50, "2024-01-02", 50));
    // Risk is (10 - 11) / 10 = -10%, reward (50 - 10) / 10 = 400% and the ratio 40 / -1 = -40. The
    // signs are kept, not cut off at zero.
    EXPECT_EQ(Row(QStringLiteral("LOW")).mid(4, 3), (QStringList{"-10.0%", "400.0%", "-40.0"}));
}

TEST_F(TrendReportTest, ATargetWithoutAStopHasNoRatio)
{
    InsertLine("XYZ", SetupLine(TradeSetupCode::Target, 50, "2024-01-02", 50));
    // Reward is (50 - 40) / 40 = 25%; the ratio falls back to 0 because the risk is zero.
    EXPECT_EQ(Row().mid(4, 3), (QStringList{".0%", "25.0%", "0"}));
}

TEST_F(TrendReportTest, TheLaterLineOfATermOrSetUpWins)
{
    InsertLine("XYZ", TermLine(TrendTermCode::Long, 10, "2024-01-31", 13));
    InsertLine("XYZ", TermLine(TrendTermCode::Long, 11, "2024-01-11", 11.1));
    InsertLine("XYZ", SetupLine(TradeSetupCode::Stop, 39, "2024-01-02", 39));
    InsertLine("XYZ", SetupLine(TradeSetupCode::Stop, 30, "2024-01-02", 30));
    // The first lines would give 332% and (40 - 39) / 40 = 2.5%. The second ones give 33% and (40
    // - 30) / 40 = 25%, so a later line replaces the earlier one and nothing is added up.
    const QStringList row = Row();
    EXPECT_EQ(row[1], "33%");
    EXPECT_EQ(row[4], "25.0%");
}

TEST_F(TrendReportTest, OnlyActiveLinesOfThePricePaneWithATermOrSetUpCount)
{
    Line inactive = TermLine(TrendTermCode::Long, 10, "2024-01-31", 13);
    inactive.active = false;
    Line otherPane = TermLine(TrendTermCode::Long, 10, "2024-01-31", 13);
    otherPane.chartName = QStringLiteral("VolumeChart");
    Line bare = SetupLine(3, 8, "2024-01-11", 9); // a set-up code beyond 2 alone is none
    // Each line misses one condition: active, on the price pane, with a known term or set-up.
    // Either of the first two would put 332% in the long cell if it were let through.
    for (const Line &line : {inactive, otherPane, bare})
        InsertLine("XYZ", line);
    EXPECT_EQ(Row().mid(1, 6), (QStringList{"", "", "", ".0%", ".0%", "0"}));
}

TEST_F(TrendReportTest, ALineReadWithTheTagConsiderCountsAsConsidered)
{
    Line tagged = TermLine(TrendTermCode::Long, 10, "2024-01-31", 13);
    // An inactive line is normally left out, so the rate can come only from the tag.
    tagged.active = false;
    tagged.tag = QStringLiteral("Consider");
    InsertLine("XYZ", tagged);
    EXPECT_EQ(Row()[1], "332%");
}

TEST_F(TrendReportTest, ConsideredLinesAreTaggedInMemoryOnly)
{
    InsertLine("XYZ", TermLine(TrendTermCode::Long, 10, "2024-01-31", 13));
    // Called for its side effect: building a row puts the tag on the lines it takes into account.
    Row();
    const auto &lines = *List().Item(QStringLiteral("XYZ"))->Trendlines;
    EXPECT_EQ(lines.Item(1)->Tag, "Consider");
    // Reads the table itself, where the tag is still empty, so the mark was not saved with the
    // line.
    EXPECT_EQ(Rows("SELECT \"Tag\" FROM \"TrendLine\""), (QList<QStringList>{{""}}));
}

// An action and the text it must give in the position column, which is index 7 of the row.
struct ActionCase
{
    const char *name;
    const char *action;
    const char *position;
};

class SignalPositions : public TrendReportTest, public ::testing::WithParamInterface<ActionCase>
{
};

TEST_P(SignalPositions, FollowTheLastAction)
{
    List().Item(QStringLiteral("XYZ"))->LastAction = QString::fromLatin1(GetParam().action);
    EXPECT_EQ(Row()[7], QString::fromLatin1(GetParam().position));
}

// Buy and Sell alone give a position. Close ends one, so it shows empty just like no action at
// all.
INSTANTIATE_TEST_SUITE_P(Actions, SignalPositions,
                         ::testing::Values(ActionCase{"Buy", "Buy", "Long"},
                                           ActionCase{"Sell", "Sell", "Short"},
                                           ActionCase{"Close", "Close", ""},
                                           ActionCase{"None", "", ""}),
                         CaseName());

TEST_F(TrendReportTest, FillEmptiesTheListAndAddsARowPerItemInListOrder)
{
    AddSymbol(QStringLiteral("ABC"), 20);
    List().AddItem(QStringLiteral("ABC"));
    ListReport list;
    // The old column and row must both be gone afterwards; a Fill that merely appended would leave
    // them in front.
    list.AddColumn({QStringLiteral("Old"), QStringLiteral("Old")});
    list.AddRow({QStringLiteral("stale")});
    FakeProgress progress;

    EXPECT_TRUE(TrendReport::Fill(list, progress));

    EXPECT_EQ(Window.Saves, 1);
    ASSERT_EQ(list.Columns().size(), 12);
    EXPECT_EQ(list.Columns().first().Key, "Symbol");
    ASSERT_EQ(list.Rows().size(), 2);
    EXPECT_EQ(list.Rows()[0][0], "XYZ");
    EXPECT_EQ(list.Rows()[1][0], "ABC");
    // The message comes before the value, and values count the items from 1. XYZ stays ahead of
    // ABC because it was followed first.
    EXPECT_EQ(progress.Calls, (QStringList{"message Calculating XYZ", "value 1",
                                           "message Calculating ABC", "value 2"}));
}

TEST_F(TrendReportTest, EscStopsTheReportWithTheRowsMadeSoFar)
{
    AddSymbol(QStringLiteral("ABC"), 20);
    List().AddItem(QStringLiteral("ABC"));
    ListReport list;
    FakeProgress progress;
    // Cancels once the first value is reported. XYZ keeps its row, ABC gets none, and the result
    // is false although the list holds usable rows.
    progress.CancelAfterValues = 1;

    EXPECT_FALSE(TrendReport::Fill(list, progress));

    ASSERT_EQ(list.Rows().size(), 1);
    EXPECT_EQ(list.Rows()[0][0], "XYZ");
}

TEST_F(TrendReportTest, FillKeepsTheOrderTheWindowSortsBy)
{
    AddSymbol(QStringLiteral("ABC"), 20);
    List().AddItem(QStringLiteral("ABC"));
    ListReport list;
    for (const ListColumn &column : TrendReport::Columns())
        list.AddColumn(column);
    // Sorting is chosen before Fill replaces columns and rows, and has to survive that: by symbol
    // ABC comes first, whereas list order would put XYZ there.
    list.SortBy(0);
    FakeProgress progress;

    TrendReport::Fill(list, progress);

    EXPECT_EQ(list.Rows()[0][0], "ABC");
    EXPECT_EQ(list.Rows()[1][0], "XYZ");
}

} // namespace
} // namespace korvale::testing
