#include "ExchangeFixture.h"

#include "market/View.h"

#include <QDir>
#include <QFile>

using namespace korvale;
using namespace korvale::testing;

namespace {

class ViewExport : public ExchangeFixture
{
protected:
    // View 5 "R&D" without description, tagged x<y, with a stored series, a series the
    // program made ("@"), an overlay and a fuzzy set with one function.
    void StoreView()
    {
        Exec({R"(INSERT INTO "View" ("Id", "UserId", "Name", "Tag") VALUES (5, 1, 'R&D', 'x<y'))",
              R"(INSERT INTO "DataSeries" ("Id", "ViewId", "Name", "Formula", "UpperLimit")
                 VALUES (3, 5, 'Café "avg"', 'SMA(Close,20)', 1.25))",
              R"(INSERT INTO "DataSeries" ("Id", "ViewId", "Name", "Formula")
                 VALUES (4, 5, 'Signal', '@Strategy'))",
              R"(INSERT INTO "Overlay" ("ViewId", "Symbol", "Color") VALUES (5, 'IBM', 255))",
              R"(INSERT INTO "FuzzySet" ("Id", "ViewId", "Name") VALUES (7, 5, 'Trend'))",
              R"(INSERT INTO "FuzzyFunction" ("FuzzySetId", "Predicate", "PointA", "PointD")
                 VALUES (7, 'Up', 0, 2.5))"});
    }
};

} // namespace

TEST_F(ViewExport, WritesTheViewAndItsRowsLineByLine)
{
    StoreView();
    const std::optional<QByteArray> text = Exchange.ExportText(5);
    ASSERT_TRUE(text);
    const QStringList expected{
        R"(<?xml version="1.0" encoding="UTF-8" ?>)",
        R"(<View id="View_5" newrecid="">)",
        R"(    <Id type="3">5</Id>)",
        R"(    <Name type="202">R&amp;D</Name>)",
        R"(    <Description type="202"></Description>)",
        R"(    <Tag type="202">x&lt;y</Tag>)",
        R"(        <Overlay id="Overlay_1" newrecid="">)",
        R"(            <ViewId type="3">5</ViewId>)",
        R"(            <Symbol type="202">IBM</Symbol>)",
        R"(            <Visible type="11">True</Visible>)",
        R"(            <Color type="3">255</Color>)",
        R"(            <Tag type="202"></Tag>)",
        R"(        </Overlay>)",
        R"(        <DataSeries id="DataSeries_3" newrecid="">)",
        R"(            <Id type="3">3</Id>)",
        R"(            <ViewId type="3">5</ViewId>)",
        "            <Name type=\"202\">Caf\u00e9 \"avg\"</Name>",
        R"(            <Formula type="202">SMA(Close,20)</Formula>)",
        R"(            <SubIndex type="202"></SubIndex>)",
        R"(            <Visible type="11">True</Visible>)",
        R"(            <Color type="3">0</Color>)",
        R"(            <ChartName type="202"></ChartName>)",
        R"(            <ChartIndex type="3">0</ChartIndex>)",
        R"(            <GraphStyle type="3">0</GraphStyle>)",
        R"(            <ScaleType type="3">0</ScaleType>)",
        R"(            <UpperLimit type="5">1.25</UpperLimit>)",
        R"(            <LowerLimit type="5">0</LowerLimit>)",
        R"(            <Origin type="3">0</Origin>)",
        R"(            <ZOrder type="3">0</ZOrder>)",
        R"(            <Tag type="202"></Tag>)",
        R"(        </DataSeries>)",
        R"(        <FuzzySet id="FuzzySet_7" newrecid="">)",
        R"(            <Id type="3">7</Id>)",
        R"(            <ViewId type="3">5</ViewId>)",
        R"(            <Name type="202">Trend</Name>)",
        R"(            <Defuzzifier type="11">False</Defuzzifier>)",
        R"(            <DefuzzMethod type="3">0</DefuzzMethod>)",
        R"(        </FuzzySet>)",
        R"(        <FuzzyFunction id="FuzzyFunction_1" newrecid="">)",
        R"(            <FuzzySetId type="3">7</FuzzySetId>)",
        R"(            <Predicate type="202">Up</Predicate>)",
        R"(            <PointA type="5">0</PointA>)",
        R"(            <PointB type="5">0</PointB>)",
        R"(            <PointC type="5">0</PointC>)",
        R"(            <PointD type="5">2.5</PointD>)",
        R"(            <Color type="3">0</Color>)",
        R"(            <FuncStyle type="3">0</FuncStyle>)",
        R"(        </FuzzyFunction>)",
        R"(</View>)",
        "",
    };
    EXPECT_EQ(QString::fromUtf8(*text).split(QStringLiteral("\r\n")), expected);
    const QList<QPair<QString, int>> progress{
        {"Exporting workflows ", 5},   {"Exporting transactions ", 15},
        {"Exporting places ", 20},     {"Exporting arcs ", 25},
        {"Exporting vectors ", 30},    {"Exporting overlays", 40},
        {"Exporting strategies ", 50}, {"Exporing data series", 60},
        {"Exporing fuzzy sets", 90},   {"Done", 100}};
    EXPECT_EQ(Progress, progress);
}

TEST_F(ViewExport, ProposesTheViewsNameAndWritesTheChosenFile)
{
    StoreView();
    const std::shared_ptr<View> view = ReadImportedView(5);
    ASSERT_TRUE(view);
    const QString path = Path(QStringLiteral("out.xml"));
    Dialogs.Answer(path);
    Exchange.ExportView(view.get());
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].kind, TestDialogs::Kind::SaveFile);
    EXPECT_EQ(Dialogs.Prompts[0].text, QStringLiteral("R&D.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(written, *XMLExchange().ExportText(5) + "\r\n");
    EXPECT_TRUE(written.endsWith("</View>\r\n\r\n"));
}

TEST_F(ViewExport, CancellingTheDialogWritesNothingAndNoViewIsIllegal)
{
    StoreView();
    const std::shared_ptr<View> view = ReadImportedView(5);
    Exchange.ExportView(view.get());
    EXPECT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Progress.last(), qMakePair(QStringLiteral("Done"), 100));
    EXPECT_TRUE(QDir(Home.path()).entryList({"*.xml"}).isEmpty());

    Exchange.ExportView(nullptr);
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Illegal view."});
}

TEST_F(ViewExport, ANetTwoStrategiesUseIsWrittenForEachAndImportedOnce)
{
    Exec(
        {R"(INSERT INTO "View" ("Id", "UserId", "Name") VALUES (5, 1, 'Pair'))",
         R"(INSERT INTO "Workflow" ("Id") VALUES (3))",
         R"(INSERT INTO "Workflow" ("Id") VALUES (4))",
         R"(INSERT INTO "Transition" ("Id", "WorkflowId", "SubflowId") VALUES (10, 3, 4))",
         R"(INSERT INTO "Strategy" ("Id", "ViewId", "Name", "WorkflowId") VALUES (1, 5, 'A', 3))",
         R"(INSERT INTO "Strategy" ("Id", "ViewId", "Name", "WorkflowId") VALUES (2, 5, 'B', 3))"});
    const std::optional<QByteArray> text = Exchange.ExportText(5);
    ASSERT_TRUE(text);
    // The sub-workflow no strategy uses stays behind.
    EXPECT_EQ(text->count("<Workflow id=\"Workflow_3\""), 2);
    EXPECT_EQ(text->count("<Workflow id=\"Workflow_4\""), 0);
    EXPECT_EQ(text->count("<Transition id=\"Transition_10\""), 2);
    EXPECT_EQ(text->count("<Strategy id="), 2);

    const qint32 id = Exchange.ImportView(*text);
    ASSERT_EQ(id, 6);
    EXPECT_EQ(Rows(R"(SELECT "Name", "WorkflowId" FROM "Strategy" WHERE "ViewId" = 6)"),
              QList<QStringList>({{"A", "5"}, {"B", "5"}}));
    EXPECT_EQ(Rows(R"(SELECT "Id", "WorkflowId", "SubflowId" FROM "Transition" ORDER BY "Id")"),
              QList<QStringList>({{"10", "3", "4"}, {"11", "5", "4"}}));
}
