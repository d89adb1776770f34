#include "annotations/tests/TrendLineFixture.h"
#include "testing/CaseName.h"

namespace korvale::testing {
namespace {

class TrendLineStore : public TrendLineTest
{
protected:
    // A saved row of a follow item, written directly; its Id is returned.
    qint64 InsertLine(qint64 followItemId, const QVariant &name, const QVariant &chartName,
                      const QVariant &y1, const QVariant &tag = QStringLiteral("t"),
                      const QVariant &color = 77)
    {
        return Insert("INSERT INTO \"TrendLine\" (\"FollowItemId\", \"Name\", \"ChartName\", "
                      "\"ChartIndex\", \"X1Date\", \"Y1\", \"X2Date\", \"Y2\", \"LineType\", "
                      "\"TrendTerm\", \"TradeSetup\", \"Color\", \"Style\", \"LineWeight\", "
                      "\"AutoFit\", \"AutoExtend\", \"Active\", \"Tag\") "
                      "VALUES (?, ?, ?, 2, '2024-01-03', ?, '2024-01-09', 14.5, 2, 3, 1, ?, "
                      "4, 2, 1, 0, 1, ?)",
                      {followItemId, name, chartName, y1, color, tag});
    }

    // The item's only line as each road reads it: by its Id, and with the item's lines.
    std::vector<std::shared_ptr<TrendLine>> ReadBothWays(FollowItem &item, qint64 id)
    {
        auto byId = std::make_shared<TrendLine>();
        byId->RecId = qint32(id);
        EXPECT_TRUE(byId->Read());
        const auto lines = item.ReadTrendlines();
        EXPECT_EQ(lines->Count(), 1);
        return {byId, lines->Item(1)};
    }
};

TEST_F(TrendLineStore, SavingANewLineInsertsItsRowUnderItsFollowItem)
{
    const auto item = List().AddItem(QStringLiteral("AAA"));
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    auto pane = Pane(ChartNames::Indicator, 3);
    auto line = NewLine(3, 12.5f, 9, 14.25f, QStringLiteral("Up"));
    PutOn(*line, *pane);
    line->SetLineType(LineTypeCode::Support);
    line->TrendTerm = TrendTermCode::Long;
    line->SetTradeSetup(TradeSetupCode::Target);
    line->SetLineStyle(LineStyleCode::DashDot);
    line->SetLineWeight(2);
    line->AutoFit = true;
    line->Active = true;
    line->Tag = QStringLiteral("note");
    line->SetDirty(true);

    ASSERT_TRUE(line->Save());
    EXPECT_FALSE(line->Dirty());
    EXPECT_EQ(line->FollowItemId, item->RecId);
    const QString id = QString::number(line->RecId);
    const QString followId = QString::number(item->RecId);
    EXPECT_EQ(TrendRows(),
              (QList<QStringList>{{id, followId, "Up", "IndicatorChart", "3", "2024-01-03", "12.5",
                                   "2024-01-09", "14.25", "2", "3", "1", "255", "4", "2", "1", "0",
                                   "1", "note"}}));
}

TEST_F(TrendLineStore, LinesOfOneNameGetRowsOfTheirOwn)
{
    List().AddItem(QStringLiteral("AAA"));
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    auto first = NewLine(2, 5, 6, 7, QStringLiteral("Same"));
    auto second = NewLine(8, 5, 12, 9, QStringLiteral("Same"));
    ASSERT_TRUE(first->Save());
    ASSERT_TRUE(second->Save());
    EXPECT_NE(first->RecId, second->RecId);
    second->SetY2(11);
    ASSERT_TRUE(second->Save());
    const auto rows = TrendRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0], QString::number(first->RecId));
    EXPECT_EQ(rows[0][8], "7");
    EXPECT_EQ(rows[1][0], QString::number(second->RecId));
    EXPECT_EQ(rows[1][8], "11");
}

TEST_F(TrendLineStore, ANameWithAnApostropheSavesAndReadsBack)
{
    List().AddItem(QStringLiteral("AAA"));
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    auto line = NewLine(2, 5, 6, 7, QStringLiteral("Bull's neckline"));
    ASSERT_TRUE(line->Save());
    TrendLine read;
    read.RecId = line->RecId;
    ASSERT_TRUE(read.Read());
    EXPECT_EQ(read.Name(), QStringLiteral("Bull's neckline"));
}

TEST_F(TrendLineStore, AnEndBeyondTheSeriesIsStoredOnTheLastBar)
{
    List().AddItem(QStringLiteral("AAA"));
    const auto series = Show(Series(QStringLiteral("AAA"), Rising(40)));
    auto line = NewLine(10, 20, 30, 30);
    // The series is read again with a shorter history.
    series->Prices = Series(QStringLiteral("AAA"), Rising(20))->Prices;
    ASSERT_TRUE(line->Save());
    const auto rows = TrendRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][7], "2024-01-20");
    EXPECT_EQ(rows[0][8], "25");
    EXPECT_EQ(line->X2(), 30.0f);
    EXPECT_EQ(line->Y2(), 30.0f);
    EXPECT_EQ(line->X2Date(), QDate(2024, 1, 30));
}

TEST_F(TrendLineStore, ALineIsSavedUnderItsOwnSymbolWithItsOwnDates)
{
    const auto aaa = List().AddItem(QStringLiteral("AAA"));
    List().AddItem(QStringLiteral("BBB"));
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    auto line = NewLine(4, 5, 8, 6);
    line->SetDirty(true);
    // The chart moves to another symbol before the line is let go.
    Show(Series(QStringLiteral("BBB"), Rising(20), {}, QDate(2025, 1, 1)));
    line->Release();
    const auto rows = TrendRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][1], QString::number(aaa->RecId));
    EXPECT_EQ(rows[0][5], "2024-01-04");
    EXPECT_EQ(rows[0][7], "2024-01-08");
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
}

TEST_F(TrendLineStore, ALineOfASymbolNotFollowedIsNotSaved)
{
    Show(Series(QStringLiteral("ZZZ"), Rising(20)));
    auto line = NewLine(2, 5, 6, 7, QStringLiteral("Rim"));
    line->SetDirty(true);
    EXPECT_FALSE(line->Save());
    EXPECT_TRUE(line->Dirty());
    EXPECT_EQ(line->RecId, 0);
    EXPECT_TRUE(TrendRows().isEmpty());
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{QStringLiteral(
                  "The trend line Rim was not saved: ZZZ is not in the follow list.")});
}

TEST_F(TrendLineStore, ALineWhoseFollowItemLeftTheListIsNotSaved)
{
    const auto item = List().AddItem(QStringLiteral("AAA"));
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    auto line = NewLine(2, 5, 6, 7, QStringLiteral("Rim"));
    List().Remove(QStringLiteral("AAA"));
    EXPECT_FALSE(line->Save());
    EXPECT_TRUE(TrendRows().isEmpty());
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{QStringLiteral(
                  "The trend line Rim was not saved: its symbol is not in the follow list.")});
}

TEST_F(TrendLineStore, SavingALineWhoseRowIsGoneSaysSo)
{
    List().AddItem(QStringLiteral("AAA"));
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    auto line = NewLine(2, 5, 6, 7, QStringLiteral("Rim"));
    ASSERT_TRUE(line->Save());
    ASSERT_EQ(Db().ExecuteSQL(QStringLiteral("DELETE FROM \"TrendLine\"")), 0);
    line->SetDirty(true);
    EXPECT_FALSE(line->Save());
    EXPECT_TRUE(line->Dirty());
    EXPECT_TRUE(TrendRows().isEmpty());
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{QStringLiteral(
                  "The row of trend line Rim no longer exists; the line was not saved.")});
}

struct PaneCase
{
    std::string name;
    QString paneName; // empty: the line is on no pane
    int paneIndex;
    QString storedName;
    QString storedIndex;
};

class TrendLinePanes : public TrendLineTest, public ::testing::WithParamInterface<PaneCase>
{
};

TEST_P(TrendLinePanes, SaveWritesThePaneTheLineIsOn)
{
    const PaneCase &c = GetParam();
    List().AddItem(QStringLiteral("AAA"));
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    auto line = NewLine(2, 5, 6, 7);
    line->ChartName = ChartNames::Indicator;
    line->ChartIndex = 5;
    std::unique_ptr<Canvas> pane;
    if (!c.paneName.isEmpty()) {
        pane = Pane(c.paneName, c.paneIndex);
        PutOn(*line, *pane);
    }
    ASSERT_TRUE(line->Save());
    const auto rows = TrendRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][3], c.storedName);
    EXPECT_EQ(rows[0][4], c.storedIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Save, TrendLinePanes,
    ::testing::Values(PaneCase{"PricePane", ChartNames::Price, 0, "PriceChart", "0"},
                      PaneCase{"VolumePaneWithAnIndex", ChartNames::Volume, 2, "VolumeChart", "0"},
                      PaneCase{"IndicatorPane", ChartNames::Indicator, 3, "IndicatorChart", "3"},
                      PaneCase{"NoPaneKeepsTheStoredOne", {}, 0, "IndicatorChart", "5"}),
    CaseName());

TEST_F(TrendLineStore, ReadFillsTheLineFromItsRow)
{
    const auto item = List().AddItem(QStringLiteral("AAA"));
    const qint64 id = InsertLine(item->RecId, "Rim", "VolumeChart", 12.25);
    for (const auto &line : ReadBothWays(*item, id)) {
        EXPECT_EQ(line->RecId, id);
        EXPECT_EQ(line->FollowItemId, item->RecId);
        EXPECT_EQ(line->Name(), QStringLiteral("Rim"));
        EXPECT_EQ(line->ChartName, QStringLiteral("VolumeChart"));
        EXPECT_EQ(line->ChartIndex, 2);
        EXPECT_EQ(line->X1Date(), QDate(2024, 1, 3));
        EXPECT_EQ(line->Y1(), 12.25f);
        EXPECT_EQ(line->X2Date(), QDate(2024, 1, 9));
        EXPECT_EQ(line->Y2(), 14.5f);
        EXPECT_EQ(line->LineType(), LineTypeCode::Support);
        EXPECT_EQ(line->TrendTerm, TrendTermCode::Long);
        EXPECT_EQ(line->TradeSetup(), TradeSetupCode::Target);
        EXPECT_EQ(line->Color(), 77); // the stored colour, not the target's red
        EXPECT_EQ(line->LineStyle(), LineStyleCode::DashDot);
        EXPECT_EQ(line->LineWeight(), 2);
        EXPECT_TRUE(line->AutoFit);
        EXPECT_FALSE(line->AutoExtend);
        EXPECT_TRUE(line->Active);
        EXPECT_EQ(line->Tag, QStringLiteral("t"));
        EXPECT_EQ(line->X1(), 0.0f);
        EXPECT_FALSE(line->Dirty());
    }
}

TEST_F(TrendLineStore, ReadGivesDefaultsForNullSettings)
{
    const auto item = List().AddItem(QStringLiteral("AAA"));
    const qint64 id = InsertLine(item->RecId, {}, {}, 12.25, {}, {});
    for (const auto &line : ReadBothWays(*item, id)) {
        EXPECT_EQ(line->ChartName, QStringLiteral("PriceChart"));
        EXPECT_EQ(line->Tag, QString());
        EXPECT_EQ(line->Name(), QString());
        EXPECT_EQ(line->Color(), 255); // the target's red stays without a stored colour
    }
}

TEST_F(TrendLineStore, ReadOfARowWithoutAnEndChangesNothing)
{
    const auto item = List().AddItem(QStringLiteral("AAA"));
    TrendLine line;
    line.SetName(QStringLiteral("Mine"));
    line.RecId = qint32(InsertLine(item->RecId, "Rim", "VolumeChart", {}));
    EXPECT_FALSE(line.Read());
    EXPECT_EQ(line.Name(), QStringLiteral("Mine"));
    EXPECT_EQ(TrendRows().size(), 1);
    line.RecId = 999;
    EXPECT_FALSE(line.Read());
}

TEST_F(TrendLineStore, DeleteRemovesTheRowAndClearsDirty)
{
    List().AddItem(QStringLiteral("AAA"));
    Show(Series(QStringLiteral("AAA"), Rising(20)));
    auto kept = NewLine(2, 5, 6, 7);
    auto gone = NewLine(3, 5, 6, 7);
    ASSERT_TRUE(kept->Save());
    ASSERT_TRUE(gone->Save());
    gone->SetDirty(true);
    EXPECT_TRUE(gone->Delete());
    EXPECT_FALSE(gone->Dirty());
    const auto rows = TrendRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], QString::number(kept->RecId));

    TrendLine unsaved;
    unsaved.SetDirty(true);
    EXPECT_TRUE(unsaved.Delete());
    EXPECT_FALSE(unsaved.Dirty());
    EXPECT_EQ(TrendRows().size(), 1);
}

TEST_F(TrendLineStore, ReadTrendlinesKeysTheItemsLinesInRowOrder)
{
    const auto item = List().AddItem(QStringLiteral("AAA"));
    const auto other = List().AddItem(QStringLiteral("BBB"));
    const qint64 first = InsertLine(item->RecId, "One", "PriceChart", 10);
    InsertLine(other->RecId, "Other", "PriceChart", 10);
    const qint64 second = InsertLine(item->RecId, "Two", {}, 11);

    const auto lines = item->ReadTrendlines();
    ASSERT_EQ(lines, item->Trendlines);
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->KeyAt(1), QStringLiteral("Trendline1"));
    EXPECT_EQ(lines->Item(1)->Key(), QStringLiteral("Trendline1"));
    EXPECT_EQ(lines->Item(1)->RecId, first);
    EXPECT_EQ(lines->Item(1)->FollowItemId, item->RecId);
    EXPECT_EQ(lines->KeyAt(2), QStringLiteral("Trendline2"));
    EXPECT_EQ(lines->Item(2)->RecId, second);
    EXPECT_EQ(lines->Item(2)->ChartName, QStringLiteral("PriceChart"));
    EXPECT_EQ(lines->Item(2)->Y1(), 11.0f);
}

TEST_F(TrendLineStore, ReadTrendlinesOfAnItemWithoutLinesIsEmpty)
{
    const auto item = List().AddItem(QStringLiteral("AAA"));
    ASSERT_NE(item->ReadTrendlines(), nullptr);
    EXPECT_EQ(item->Trendlines->Count(), 0);
}

TEST_F(TrendLineStore, ReadTrendlinesLeavesOutARowWithoutAnEndAndKeepsIt)
{
    const auto item = List().AddItem(QStringLiteral("AAA"));
    InsertLine(item->RecId, "Broken", "PriceChart", {});
    const qint64 good = InsertLine(item->RecId, "Good", "PriceChart", 10);
    const auto lines = item->ReadTrendlines();
    ASSERT_EQ(lines->Count(), 1);
    EXPECT_EQ(lines->Item(1)->RecId, good);
    EXPECT_EQ(lines->KeyAt(1), QStringLiteral("Trendline1"));
    EXPECT_EQ(TrendRows().size(), 2);
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
}

TEST_F(TrendLineStore, ALineReadBackSavesUnderItsItemWhateverTheChartShows)
{
    const auto item = List().AddItem(QStringLiteral("AAA"));
    InsertLine(item->RecId, "Rim", "PriceChart", 10);
    Show(Series(QStringLiteral("BBB"), Rising(20)));
    const auto line = item->ReadTrendlines()->Item(1);
    line->SetName(QStringLiteral("Renamed"));
    ASSERT_TRUE(line->Save());
    const auto rows = TrendRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][1], QString::number(item->RecId));
    EXPECT_EQ(rows[0][2], "Renamed");
    EXPECT_EQ(rows[0][5], "2024-01-03");
}

TEST_F(TrendLineStore, DeletingAFollowItemDeletesItsLines)
{
    const auto item = List().AddItem(QStringLiteral("AAA"));
    const auto other = List().AddItem(QStringLiteral("BBB"));
    InsertLine(item->RecId, "Gone", "PriceChart", 10);
    const qint64 kept = InsertLine(other->RecId, "Kept", "PriceChart", 10);
    ASSERT_TRUE(item->Delete(FollowItem::PriceHistory::Keep));
    const auto rows = TrendRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], QString::number(kept));
}

} // namespace
} // namespace korvale::testing
