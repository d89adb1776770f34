#include "market/DataSeries.h"
#include "market/DSCollection.h"
#include "market/View.h"
#include "testing/TestApp.h"

#include <QSignalSpy>

using namespace korvale;

namespace {
std::shared_ptr<DataSeries> seriesOf(std::initializer_list<std::pair<float, bool>> points)
{
    auto s = std::make_shared<DataSeries>();
    for (const auto &[value, excluded] : points)
        s->Add(excluded ? DataPoint::ExcludedPoint() : DataPoint::Included(value));
    return s;
}
} // namespace

TEST(DataPoint, FlagsSetAndClearTheirOwnBits)
{
    DataPoint p;
    EXPECT_EQ(p.Value, 0.0f);
    EXPECT_FALSE(p.Excluded() || p.Hidden() || p.Flagged() || p.Missing());
    p.SetExcluded(true);
    p.SetExcluded(true);
    EXPECT_EQ(p.Attributes, 1);
    p.SetMissing(true);
    p.SetFlagged(true);
    p.SetFlagged(false);
    EXPECT_EQ(p.Attributes, 1 | 8);
    EXPECT_EQ(sizeof(DataPoint), 8u);
}

TEST(DataSeries, ANewSeriesStartsWithItsDefaults)
{
    DataSeries s;
    EXPECT_EQ(s.ChartName(), QStringLiteral("IndicatorChart"));
    EXPECT_EQ(s.ChartIndex(), 1);
    EXPECT_TRUE(s.Visible);
    EXPECT_EQ(s.SeriesType, QStringLiteral("Data"));
    EXPECT_FALSE(s.Dirty());
    EXPECT_FALSE(s.Keep);
    s.Formula = "SMA(?.0,20)";
    s.SetName("Fast");
    EXPECT_EQ(s.Description(), QStringLiteral("DataSeries SMA(?.0,20)"));
    EXPECT_EQ(s.Key(), QStringLiteral("SMA(?.0,20)"));
    EXPECT_EQ(s.Caption(), QStringLiteral("Fast"));
    s.SetChartName("IndicatorChart");
    EXPECT_FALSE(s.Dirty()); // same pane: no change
    s.SetChartIndex(2);
    EXPECT_TRUE(s.Dirty());
}

TEST(DataSeries, StatisticsOverIncludedPoints)
{
    auto s = seriesOf({{5, false}, {7, true}, {6, false}});
    EXPECT_EQ(s->MaxDataPoint(), 6.0f);
    EXPECT_EQ(s->MinDataPoint(), 5.0f);
    EXPECT_EQ(s->FirstIncludedPeriod(), 1);
    EXPECT_EQ(seriesOf({{1, true}, {2, true}})->MaxDataPoint(), 0.0f);
    EXPECT_EQ(seriesOf({{1, true}, {2, true}})->FirstIncludedPeriod(), -1);
    EXPECT_EQ(seriesOf({{1, true}, {2, false}})->FirstIncludedPeriod(), 2);
    EXPECT_EQ(DataSeries().FirstIncludedPeriod(), -1);
}

TEST(DataSeries, NormVal)
{
    auto s = seriesOf({{3, false}, {4, true}});
    s->StdDeviation = 2;
    EXPECT_EQ(s->NormVal(1), QVariant(1.5));
    EXPECT_EQ(s->NormValue(1), 1.5);
    s->SetOrigin(1);
    s->Mean = 1;
    EXPECT_EQ(s->NormVal(1), QVariant(1.0));
    EXPECT_EQ(s->NormValue(1), 1.0);
    EXPECT_FALSE(s->NormVal(2).isValid()); // excluded
    EXPECT_EQ(s->NormValue(2), 0.0);
    EXPECT_FALSE(s->NormVal(3).isValid()); // past the end
    EXPECT_EQ(s->NormValue(3), 0.0);
    s->StdDeviation = 0;
    EXPECT_FALSE(s->NormVal(1).isValid());
    EXPECT_EQ(s->NormValue(1), 0.0);
    const QVariant empty = DataSeries().NormVal(1);
    EXPECT_EQ(empty.typeId(), QMetaType::Short);
    EXPECT_EQ(empty.toInt(), 0);
    EXPECT_EQ(DataSeries().NormValue(1), 0.0);
    EXPECT_THROW(seriesOf({{1, false}})->NormVal(0), Error);
    EXPECT_THROW(seriesOf({{1, false}})->NormValue(0), Error);
}

TEST(DataSeries, OriginChangeOnlyWhenTheOriginChanges)
{
    DataSeries s;
    QSignalSpy spy(&s, &DataSeries::OriginChange);
    s.SetOrigin(0);
    EXPECT_EQ(spy.count(), 0);
    s.SetOrigin(1);
    EXPECT_EQ(spy.count(), 1);
}

TEST(DataSeries, PointColoursAndTagsFollowRemovals)
{
    auto s = seriesOf({{1, false}, {2, false}, {3, false}});
    s->SetPointColor(3, 255);
    s->SetPointTag(1, "first");
    s->Remove(2);
    EXPECT_EQ(s->Count(), 2);
    EXPECT_EQ(s->Item(2).Value, 3.0f);
    EXPECT_EQ(s->PointColor(2), 255u);
    EXPECT_EQ(s->PointTag(1), QStringLiteral("first"));
    EXPECT_THROW(s->Remove(3), Error);
}

TEST(DataSeries, APositionOutsideTheSeriesIsASubscriptError)
{
    auto s = seriesOf({{1, false}, {2, false}});
    const DataSeries &read = *s;
    for (int position : {0, -1, 3}) {
        SCOPED_TRACE(position);
        try {
            s->Item(position);
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.Number, long(ErrorNumber::SubscriptOutOfRange));
        }
        EXPECT_THROW(read.Item(position), Error);
    }
    EXPECT_THROW(DataSeries().Item(1), Error);
    EXPECT_EQ(read.Item(2).Value, 2.0f);
}

class DataSeriesSheet : public korvale::testing::TestApp
{
};

TEST_F(DataSeriesSheet, NineItemsInOrderWithTheirRules)
{
    DataSeries s;
    s.SetChartName("PriceChart");
    s.GraphStyle = 1;
    s.SetDirty(false);
    const PropertyItems items = s.GetProperties();
    QStringList names;
    for (const auto &e : items)
        names << e.value->Name;
    EXPECT_EQ(names, QStringList({"Name", "Color", "Formula", "GraphStyle", "Visible", "Origin",
                                  "Mean", "StdDeviation", "Tag"}));
    EXPECT_EQ(items.Item("GraphStyle")->Value.toInt(), 0);
    EXPECT_TRUE(items.Item("GraphStyle")->ReadOnly);
    EXPECT_EQ(s.GraphStyle, 0);
    EXPECT_FALSE(s.Dirty());
    EXPECT_TRUE(items.Item("Formula")->ReadOnly && items.Item("Formula")->Marked2);
    EXPECT_EQ(items.Item("GraphStyle")->Options.Item("Histogram")->Value.toInt(), 1);
    EXPECT_EQ(items.Item("Visible")->Options.Item("No")->Value.toBool(), false);
    EXPECT_EQ(items.Item("Origin")->DataType, PropertyType::Choice);
    EXPECT_EQ(items.Item("Color")->DataType, PropertyType::Color);
    EXPECT_EQ(items.Item("Name")->Description, QStringLiteral("User provided unique name."));
}

TEST_F(DataSeriesSheet, SetPropertyRules)
{
    DataSeries volume;
    volume.SetName("Volume");
    volume.SetProperty("Color", 255);
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"The color property has no effect on the volume series."}));
    EXPECT_EQ(volume.Color(), 0);
    EXPECT_TRUE(volume.Dirty());

    PropertyItems sheet = volume.GetProperties();
    sheet.Item("Color")->Value = 255;
    volume.SetDirty(false);
    volume.SetProperties(sheet);
    EXPECT_EQ(volume.Color(), 255);
    EXPECT_EQ(Dialogs.Messages().size(), 1);

    DataSeries s;
    s.SetProperty("Mean", 5);
    EXPECT_EQ(s.Mean, 0.0);
    EXPECT_TRUE(s.Dirty());
    s.SetDirty(false);
    s.SetProperty("GraphStyle", "thick");
    EXPECT_EQ(Dialogs.Messages().last(), QStringLiteral("Type mismatch"));
    EXPECT_EQ(s.GraphStyle, 0);
    EXPECT_FALSE(s.Dirty());
    s.SetProperty("UpperLimit", "70.5");
    EXPECT_EQ(s.UpperLimit, 70.5f);
    s.SetProperty("Visible", "False");
    EXPECT_FALSE(s.Visible);
}

TEST_F(DataSeriesSheet, SaveInsertsOnceThenUpdatesAndReadRestores)
{
    DataSeries s;
    s.Formula = "SMA(?.0,20)";
    s.SetName("Dave's line");
    s.SetViewId(7);
    s.SetChartName("PriceChart"); // stored with pane index 0
    s.UpperLimit = 70.5f;
    s.Tag = "t";
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(s.RecId, 1);
    EXPECT_FALSE(s.Dirty());
    s.SetColor(255);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Rows("SELECT \"Id\", \"ViewId\", \"Name\", \"ChartName\", \"ChartIndex\", \"Color\", "
                   "\"UpperLimit\", "
                   "\"Visible\", \"Tag\" FROM \"DataSeries\""),
              (QList<QStringList>{
                  {"1", "7", "Dave's line", "PriceChart", "0", "255", "70.5", "1", "t"}}));

    DataSeries back;
    back.RecId = 1;
    QSignalSpy spy(&back, &DataSeries::OriginChange);
    back.Read();
    EXPECT_EQ(back.Name(), QStringLiteral("Dave's line"));
    EXPECT_EQ(back.ChartIndex(), 0);
    EXPECT_TRUE(back.Dirty()); // the pane number changed
    EXPECT_EQ(back.Color(), 255);

    DataSeries run;
    run.Formula = "Run(x)";
    run.SetDirty(true);
    EXPECT_FALSE(run.Save());
    EXPECT_TRUE(run.Dirty());
    EXPECT_EQ(Rows("SELECT count(*) FROM \"DataSeries\""), (QList<QStringList>{{"1"}}));
}

TEST_F(DataSeriesSheet, ZOrderMovesWithinThePaneOfTheCurrentView)
{
    Current().SetView(std::make_shared<View>());
    std::vector<std::shared_ptr<DataSeries>> pane;
    for (int z = 0; z < 4; ++z) {
        auto s = std::make_shared<DataSeries>();
        s->Formula = QStringLiteral("F%1").arg(z);
        s->ZOrder = z;
        Current().View()->DSCollection->Add(s);
        pane.push_back(s);
    }
    auto other = std::make_shared<DataSeries>();
    other->Formula = "Other";
    other->SetChartIndex(2);
    other->SetDirty(false);
    Current().View()->DSCollection->Add(other);
    auto zorders = [&] {
        std::vector<int> z;
        for (auto &s : pane)
            z.push_back(s->ZOrder);
        return z;
    };
    pane[2]->BringFront();
    EXPECT_EQ(zorders(), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_FALSE(pane[0]->Dirty() || Current().View()->Dirty());

    for (int z = 0; z < 4; ++z)
        pane[z]->ZOrder = z;
    pane[2]->SendBack();
    EXPECT_EQ(zorders(), (std::vector<int>{0, 1, 3, 2}));
    for (auto &s : pane)
        EXPECT_TRUE(s->Dirty());
    EXPECT_FALSE(other->Dirty());
    EXPECT_TRUE(Current().View()->Dirty());
}
