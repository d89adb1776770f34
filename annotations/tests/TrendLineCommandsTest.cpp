/*
 * Checks the commands that derive new trend lines from an existing one, or that extend, copy,
 * re-anchor and clear the lines of a chart. Each test shows a price series, puts source lines in
 * the host's list through ChartLine and runs a command on them. It then compares positions, names,
 * types and flags with values worked out by hand. Positions in the list start at 1, and a line's
 * key and the index of its control follow that position. The clearing tests also save their lines,
 * so that the table can be compared with the list.
 */
#include "annotations/TrendLineCommands.h"
#include "annotations/tests/TrendLineFixture.h"
#include "core/Global.h"

namespace korvale::testing {
namespace {

namespace Cmd = TrendLineCommands;
using Cmd::Fibonacci;

class TrendLineCommandsTest : public TrendLineTest
{
protected:
    TrendLineCommandsTest() { Show(Series(QStringLiteral("AAA"), Rising(200))); }

    // A line of the chart, keyed as the chart keys its lines, on the price pane.
    std::shared_ptr<TrendLine> ChartLine(float x1, float y1, float x2, float y2)
    {
        auto line = NewLine(x1, y1, x2, y2, QStringLiteral("TrendLine1"));
        // The key is worked out from the lines already in the list, so it has to be set before
        // this line is added. The name, unlike the key, is the same for every line made here.
        line->SetKey(NextKey(Host.Lines, QStringLiteral("Trendline")));
        line->ChartName = ChartNames::Price;
        // The index is the place the line is about to take, one more than the present count, so
        // that it agrees with the number in the key.
        PutOn(*line, *Price, Host.Lines.Count() + 1);
        line->SetColor(0x123456);
        line->SetLineWeight(3);
        line->SetLineStyle(LineStyleCode::Solid);
        Host.Lines.Add(line, line->Key());
        return line;
    }

    struct Level
    {
        QString name;
        float y;
    };
    // The lines after the first `from`, as name and level.
    std::vector<Level> Levels(int from = 1) const
    {
        std::vector<Level> out;
        // The list counts from 1, so starting at from + 1 skips exactly `from` lines; the default
        // leaves out the source line alone.
        for (int i = from + 1; i <= Host.Lines.Count(); ++i)
            out.push_back({Host.Lines.Item(i)->Name(), Host.Lines.Item(i)->Y1()});
        return out;
    }

    static void ExpectLevels(const std::vector<Level> &actual, const std::vector<Level> &expected)
    {
        // Guards the indexing below. A failed ASSERT leaves only this helper, and the calling test
        // goes on.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].name, expected[i].name);
            EXPECT_FLOAT_EQ(actual[i].y, expected[i].y) << expected[i].name.toStdString();
        }
    }

    std::unique_ptr<Canvas> Price = Pane(ChartNames::Price);
};

TEST_F(TrendLineCommandsTest, RetracementOfARiseGivesFiveDashedLevelsToTheRightEdge)
{
    // The move is 20 upwards, and retracement counts back from its end: 38.2% lies at 120 - 20 x
    // 0.382 = 112.36, and 100% is back at the start, 100.
    const auto source = ChartLine(5, 100, 10, 120);
    Cmd::AddFibonacci(Host.Lines, *source, Fibonacci::Retracement, 150);

    ExpectLevels(Levels(), {{"Fib Retrace 0.0%", 120},
                            {"Fib Retrace 38.2%", 112.36f},
                            {"Fib Retrace 50.0%", 110},
                            {"Fib Retrace 61.8%", 107.64f},
                            {"Fib Retrace 100.0%", 100}});
    // The levels take places 2 to 6 behind the source. They are flat, start at the source's first
    // period and run to the edge given, 150. The colour is the source's, but the weight of 3 and
    // the solid style are not taken over. An id of 0 with the dirty flag up means that they still
    // have to be saved.
    for (int i = 2; i <= Host.Lines.Count(); ++i) {
        const TrendLine &level = *Host.Lines.Item(i);
        EXPECT_EQ(level.Key(), QStringLiteral("Trendline%1").arg(i));
        EXPECT_EQ(Host.Lines.KeyAt(i), level.Key());
        EXPECT_EQ(level.Y2(), level.Y1());
        EXPECT_EQ(level.X1(), 5.0f);
        EXPECT_EQ(level.X2(), 150.0f);
        EXPECT_EQ(level.LineStyle(), LineStyleCode::Dash);
        EXPECT_EQ(level.LineWeight(), 1);
        EXPECT_EQ(level.LineType(), LineTypeCode::Fibonacci);
        EXPECT_EQ(level.Color(), 0x123456);
        EXPECT_FALSE(level.AutoFit);
        EXPECT_TRUE(level.Dirty());
        EXPECT_EQ(level.RecId, 0);
        ASSERT_NE(level.LineControl(), nullptr);
        EXPECT_EQ(level.LineControl()->Index(), i);
        EXPECT_TRUE(level.Visible());
    }
    // The source only supplies the measurements and must come out unchanged.
    EXPECT_EQ(source->Y1(), 100.0f);
    EXPECT_EQ(source->Y2(), 120.0f);
    EXPECT_EQ(source->X2(), 10.0f);
}

TEST_F(TrendLineCommandsTest, RetracementRunAgainNumbersTheNewNames)
{
    const auto source = ChartLine(5, 100, 10, 120);
    Cmd::AddFibonacci(Host.Lines, *source, Fibonacci::Retracement, 150);
    Cmd::AddFibonacci(Host.Lines, *source, Fibonacci::Retracement, 150);

    // The first six lines are the source and the first run's levels. The plain names are taken, so
    // a 1 is put directly after the percent sign; the levels are the same because the source
    // hasn't moved.
    ExpectLevels(Levels(6), {{"Fib Retrace 0.0%1", 120},
                             {"Fib Retrace 38.2%1", 112.36f},
                             {"Fib Retrace 50.0%1", 110},
                             {"Fib Retrace 61.8%1", 107.64f},
                             {"Fib Retrace 100.0%1", 100}});
}

TEST_F(TrendLineCommandsTest, RetracementOfAFallRunsFromTheEndBackToTheStart)
{
    // The move is now -20, so the levels climb from the end: 38.2% lies at 100 + 7.64 = 107.64.
    // The 0% level belongs to the end of the line, not to its lower price.
    const auto source = ChartLine(5, 120, 10, 100);
    Cmd::AddFibonacci(Host.Lines, *source, Fibonacci::Retracement, 150);

    ExpectLevels(Levels(), {{"Fib Retrace 0.0%", 100},
                            {"Fib Retrace 38.2%", 107.64f},
                            {"Fib Retrace 50.0%", 110},
                            {"Fib Retrace 61.8%", 112.36f},
                            {"Fib Retrace 100.0%", 120}});
}

TEST_F(TrendLineCommandsTest, ExtensionsContinueTheMoveBeyondItsEnd)
{
    // Extensions go on from the end in the direction of the move: 61.8% lies at 120 + 20 x 0.618 =
    // 132.36 and 161.8% at 152.36.
    const auto source = ChartLine(5, 100, 10, 120);
    Cmd::AddFibonacci(Host.Lines, *source, Fibonacci::Extensions, 150);

    ExpectLevels(Levels(), {{"Fib Extension 61.8%", 132.36f},
                            {"Fib Extension 100.0%", 140},
                            {"Fib Extension 138.2%", 147.64f},
                            {"Fib Extension 161.8%", 152.36f}});
}

TEST_F(TrendLineCommandsTest, AnExtensionAtOrBelowACentKeepsTheSourcesStart)
{
    // The move is -8, so the first level would be 2 - 4.944 = -2.944. Such a level falls back to
    // the source's first price, 10. The lines are still added, here four on top of one another.
    const auto source = ChartLine(5, 10, 10, 2);
    Cmd::AddFibonacci(Host.Lines, *source, Fibonacci::Extensions, 150);

    // 2 - 8 x 0.618 is below 0; the others fall lower still.
    ExpectLevels(Levels(), {{"Fib Extension 61.8%", 10},
                            {"Fib Extension 100.0%", 10},
                            {"Fib Extension 138.2%", 10},
                            {"Fib Extension 161.8%", 10}});
}

// Mid-prices 12, 10, 10 about a flat line at 10 over periods 1 to 3: a standard error of 4.
class ResistanceSupportTest : public TrendLineCommandsTest
{
protected:
    // Replaces the 200 rising bars of the base fixture, since the lines below need bars with a
    // known error about 10.
    ResistanceSupportTest() { Show(Series(QStringLiteral("AAA"), {12, 10, 10, 10, 10})); }
};

TEST_F(ResistanceSupportTest, APlainLineGivesResistanceAboveAndSupportBelowAndSelectsTheSupport)
{
    const auto source = ChartLine(1, 10, 3, 10);
    // The expected prices rest on this value: 10 + 4 = 14 for resistance and 10 - 4 = 6 for
    // support.
    ASSERT_FLOAT_EQ(source->StandardError(), 4.0f);

    const auto selected = Cmd::ResistanceSupport(Host.Lines, *source, 2);

    ASSERT_EQ(Host.Lines.Count(), 3);
    const TrendLine &resistance = *Host.Lines.Item(2);
    const TrendLine &support = *Host.Lines.Item(3);
    // Resistance is added first and support second, and the one returned for selection is the last
    // added.
    EXPECT_EQ(selected.get(), &support);
    EXPECT_EQ(resistance.LineType(), LineTypeCode::Resistance);
    EXPECT_FLOAT_EQ(resistance.Y1(), 14);
    EXPECT_FLOAT_EQ(resistance.Y2(), 14);
    EXPECT_EQ(support.LineType(), LineTypeCode::Support);
    EXPECT_FLOAT_EQ(support.Y1(), 6);
    EXPECT_FLOAT_EQ(support.Y2(), 6);
    EXPECT_EQ(resistance.Name(), QStringLiteral("TrendLine2"));
    EXPECT_EQ(support.Name(), QStringLiteral("TrendLine3"));
    // Style and weight are copied from the source here, whereas Fibonacci levels get a thin dashed
    // look of their own.
    EXPECT_EQ(support.LineStyle(), LineStyleCode::Solid);
    EXPECT_EQ(support.LineWeight(), 3);
    EXPECT_TRUE(resistance.Dirty());
    EXPECT_TRUE(support.Dirty());
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
}

TEST_F(ResistanceSupportTest, ASupportLineGivesOnlyAResistanceLine)
{
    const auto source = ChartLine(1, 10, 3, 10);
    // A line that is already a support gets only its counterpart, and with no new support to
    // select, the resistance line is returned.
    source->SetLineType(LineTypeCode::Support);

    const auto selected = Cmd::ResistanceSupport(Host.Lines, *source, 2);

    ASSERT_EQ(Host.Lines.Count(), 2);
    EXPECT_EQ(selected, Host.Lines.Item(2));
    EXPECT_EQ(selected->LineType(), LineTypeCode::Resistance);
    EXPECT_FLOAT_EQ(selected->Y1(), 14);
}

TEST_F(ResistanceSupportTest, AFibonacciLineGivesNothingAndNoSelection)
{
    const auto source = ChartLine(1, 10, 3, 10);
    source->SetLineType(LineTypeCode::Fibonacci);

    // A caller has to be ready for a null result, which means that nothing was added and there is
    // nothing to select.
    EXPECT_EQ(Cmd::ResistanceSupport(Host.Lines, *source, 2), nullptr);
    EXPECT_EQ(Host.Lines.Count(), 1);
}

TEST_F(ResistanceSupportTest, WithoutAStandardErrorTheLinesLieOnTheSourceAndThePersonIsTold)
{
    // A span of two periods leaves no degree of freedom.
    const auto source = ChartLine(1, 10, 2, 10);
    // -1 is a marker for an error that can't be computed, not a distance. Used as an offset it
    // would put resistance at 9 and support at 11, on the wrong sides of the source.
    ASSERT_EQ(source->StandardError(), -1.0f);

    Cmd::ResistanceSupport(Host.Lines, *source, 2);

    ASSERT_EQ(Host.Lines.Count(), 3);
    EXPECT_FLOAT_EQ(Host.Lines.Item(2)->Y1(), 10);
    EXPECT_FLOAT_EQ(Host.Lines.Item(3)->Y1(), 10);
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"The standard error of TrendLine1 can't be computed over its periods, "
                          "so the new lines are not offset from it."});
}

TEST_F(TrendLineCommandsTest, ExtendMovesAnEndJustPastTheEdgeBackOntoIt)
{
    // The line climbs 30.7 over 30.7 periods, a slope of 1. At the edge, 130, its price is
    // therefore 50 + 30 = 80. The date of the end has to move too: period 130 is 129 days after
    // the first.
    const auto line = ChartLine(100, 50, 130.7f, 80.7f);
    Cmd::Extend(*line, 130);
    EXPECT_FLOAT_EQ(line->X2(), 130);
    EXPECT_FLOAT_EQ(line->Y2(), 80);
    EXPECT_EQ(line->X2Date(), FirstDay.addDays(129));
    EXPECT_TRUE(line->Dirty());
}

TEST_F(TrendLineCommandsTest, ExtendLeavesALineReachingPastTheEdge)
{
    const auto line = ChartLine(100, 50, 130.7f, 80.7f);
    // The end now lies 1.7 periods past the edge, against 0.7 in the test before. That is too far
    // to pull back, so the line stays as drawn and isn't marked for saving.
    Cmd::Extend(*line, 129);
    EXPECT_FLOAT_EQ(line->X2(), 130.7f);
    EXPECT_FLOAT_EQ(line->Y2(), 80.7f);
    EXPECT_FALSE(line->Dirty());
}

TEST_F(TrendLineCommandsTest, ExtendLeavesALineWhoseEndsShareAPeriod)
{
    const auto line = ChartLine(100, 50, 100, 60);
    // Two ends on one period give no slope to extend along, as the run of the line would be a
    // divisor of zero. The result tells the caller that nothing was changed.
    EXPECT_FALSE(Cmd::ExtendTo(*line, 130));
    EXPECT_EQ(line->X2(), 100.0f);
    EXPECT_EQ(line->Y2(), 60.0f);
}

TEST_F(TrendLineCommandsTest, ExtendAllTakesOnlyActiveAutoExtendingLinesToTheSeriesEnd)
{
    struct Flags
    {
        bool autoExtend, active;
    };
    // The second and third lines each lack one of the two flags, which shows that both are needed.
    const std::vector<Flags> flags = {{true, true}, {true, false}, {false, true}};
    for (const Flags &f : flags) {
        const auto line = ChartLine(10, 20, 20, 30);
        line->AutoExtend = f.autoExtend;
        line->Active = f.active;
    }
    // The edge shown lies past the 200 bars of the series.
    Cmd::ExtendAll(Host.Lines, 260, 200, 2);

    // The end goes to the nearer of the edge, 260, and the last bar, 200. With a slope of 1 from
    // (20, 30) the price there is 210.
    EXPECT_FLOAT_EQ(Host.Lines.Item(1)->X2(), 200);
    EXPECT_FLOAT_EQ(Host.Lines.Item(1)->Y2(), 210);
    EXPECT_TRUE(Host.Lines.Item(1)->Dirty());
    for (int i = 2; i <= 3; ++i) {
        EXPECT_FLOAT_EQ(Host.Lines.Item(i)->X2(), 20);
        EXPECT_FALSE(Host.Lines.Item(i)->Dirty());
    }
}

TEST_F(TrendLineCommandsTest, ExtendAllRefitsAutoFittingLinesByTheirType)
{
    // Closes 1, 2, 3, ... lie on a line through (x, x).
    const auto line = ChartLine(10, 50, 20, 50);
    // Here the edge, 40, is nearer than the last bar. Extending alone would keep the line flat at
    // 50; fitting it to the closes over periods 10 to 40 gives the prices 10 and 40.
    line->AutoExtend = line->Active = line->AutoFit = true;
    Cmd::ExtendAll(Host.Lines, 40, 200, 2);
    EXPECT_FLOAT_EQ(line->X2(), 40);
    EXPECT_FLOAT_EQ(line->Y1(), 10);
    EXPECT_FLOAT_EQ(line->Y2(), 40);
}

TEST_F(TrendLineCommandsTest, CloneCopiesTheLookAndEndsUnderANewKeyAndName)
{
    const auto source = ChartLine(10, 20, 30, 40);
    source->AutoFit = source->AutoExtend = source->Active = true;
    // The type, the term and the id are given values that differ from a new line's, so that the
    // checks below can tell that the clone doesn't take them over.
    source->SetLineType(LineTypeCode::Support);
    source->TrendTerm = TrendTermCode::Long;
    source->RecId = 9;

    const auto clone = Cmd::CloneTrendline(Host.Lines, *source);

    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Key(), QStringLiteral("Trendline2"));
    EXPECT_EQ(clone->Name(), QStringLiteral("TrendLine2"));
    EXPECT_EQ(clone->ChartName, ChartNames::Price);
    EXPECT_EQ(clone->Chart, Price.get());
    EXPECT_EQ(clone->LineControl()->Index(), 2);
    EXPECT_EQ(clone->Color(), 0x123456);
    EXPECT_EQ(clone->LineWeight(), 3);
    EXPECT_EQ(clone->LineStyle(), LineStyleCode::Solid);
    EXPECT_EQ(std::tuple(clone->X1(), clone->Y1(), clone->X2(), clone->Y2()),
              std::tuple(10.0f, 20.0f, 30.0f, 40.0f));
    EXPECT_TRUE(clone->AutoFit && clone->AutoExtend && clone->Active);
    EXPECT_EQ(clone->LineType(), LineTypeCode::Plain);
    EXPECT_EQ(clone->TrendTerm, TrendTermCode::None);
    // With an id of 0 a later save gives the clone a row of its own; carrying over 9 would make it
    // write to the source's row.
    EXPECT_EQ(clone->RecId, 0);
    // The clone is only returned. Its key and index are already those of the second place, so the
    // caller should add it before another line takes that place.
    EXPECT_EQ(Host.Lines.Count(), 1);
}

TEST_F(TrendLineCommandsTest, ReanchorPlacesTheEndsOnTheirDatesInAnotherSeries)
{
    // The ends are found again by date. Period 10 is nine days after the first day, and the other
    // series starts at day five, so it becomes period 5; likewise period 30 becomes 25. Prices are
    // left alone.
    const auto line = ChartLine(10, 20, 30, 40);
    // The same days, with the series starting five days later.
    const auto later = Series(QStringLiteral("AAA"), Rising(100), {}, FirstDay.addDays(5));
    Cmd::Reanchor(Host.Lines, *later);
    EXPECT_EQ(line->X1(), 5.0f);
    EXPECT_EQ(line->X2(), 25.0f);
    EXPECT_EQ(line->Y1(), 20.0f);
}

class TrendLineClearTest : public TrendLineCommandsTest
{
protected:
    TrendLineClearTest() { List().AddItem(QStringLiteral("AAA")); }

    // A saved line of the chart of that type.
    void SavedLine(qint32 type)
    {
        const auto line = ChartLine(10, 20, 30, 40);
        line->SetLineType(type);
        // ChartLine gives its lines one and the same name, so they are renamed by position, L1, L2
        // and so on, to be told apart in the table.
        line->SetName(QStringLiteral("L%1").arg(Host.Lines.Count()));
        ASSERT_TRUE(line->Save());
    }

    QStringList StoredNames()
    {
        QStringList names;
        for (const QStringList &row :
             Rows(QStringLiteral("SELECT \"Name\" FROM \"TrendLine\" ORDER BY \"Id\"")))
            names << row.front();
        return names;
    }
};

TEST_F(TrendLineClearTest, ClearTrendlinesDeletesEveryLineAndItsRow)
{
    SavedLine(LineTypeCode::Plain);
    SavedLine(LineTypeCode::Fibonacci);
    Cmd::ClearTrendlines(Host.Lines);
    // A line lives in three places, the list, the table and the pane's drawn items, and clearing
    // has to empty them together.
    EXPECT_EQ(Host.Lines.Count(), 0);
    EXPECT_EQ(StoredNames(), QStringList());
    EXPECT_EQ(Price->Items().size(), 0u);
}

TEST_F(TrendLineClearTest, ClearFibonacciKeepsTheOtherLines)
{
    // Fibonacci lines stand on both sides of the support line. Removing the first moves L2 from
    // place 2 to place 1 during the command, and it must keep its name and its row.
    SavedLine(LineTypeCode::Fibonacci);
    SavedLine(LineTypeCode::Support);
    SavedLine(LineTypeCode::Fibonacci);
    Cmd::ClearFibonacci(Host.Lines);
    ASSERT_EQ(Host.Lines.Count(), 1);
    EXPECT_EQ(Host.Lines.Item(1)->Name(), QStringLiteral("L2"));
    EXPECT_EQ(StoredNames(), QStringList{QStringLiteral("L2")});
}

} // namespace
} // namespace korvale::testing
