#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "platform/Error.h"
#include "scripting/ScriptEngine.h"
#include "scripting/ScriptSeriesSource.h"

#include <gtest/gtest.h>

using namespace korvale;

// A script that builds a series point by point through the collection's factory.
class FactoryScript : public ::testing::Test
{
protected:
    FactoryScript()
    {
        engine->AddObject("DSCollection", &collection);
        engine->AddObject("Series", &series);
        engine->AddCode("Function Ramp()\n"
                        "    Dim i, p\n"
                        "    For i = 1 To 3\n"
                        "        Set p = DSCollection.CreateDataPoint()\n"
                        "        p.Value = i * 1.5\n"
                        "        Series.Add p\n"
                        "    Next\n"
                        "    Set p = DSCollection.CreateDataPoint()\n"
                        "    p.Excluded = True\n"
                        "    p.Color = 255\n"
                        "    p.Tag = \"gap\"\n"
                        "    Series.Add p\n"
                        "    p.Value = 99\n"
                        "    Set Ramp = Series\n"
                        "End Function\n");
    }

    std::shared_ptr<ScriptEngine> engine{CreateScriptEngine("VBScript")};
    DSCollection collection;
    DataSeries series;
};

TEST_F(FactoryScript, ANewPointHasValueZeroAndNoFlagColourOrTag)
{
    engine->ExecuteStatement("Set Fresh = DSCollection.CreateDataPoint()");
    EXPECT_EQ(engine->Eval("Fresh.Value & \"|\" & Fresh.Excluded & \"|\" & Fresh.Hidden & \"|\" & "
                           "Fresh.Flagged & \"|\" & Fresh.Missing & \"|\" & Fresh.Color & \"|\" & "
                           "Fresh.Tag & \"|\""),
              QVariant(QStringLiteral("0|False|False|False|False|0||")));
    engine->ExecuteStatement("Fresh.Hidden = True: Fresh.Missing = True: Fresh.Hidden = False");
    EXPECT_EQ(engine->Eval("Fresh.Hidden & \"|\" & Fresh.Missing"),
              QVariant(QStringLiteral("False|True")));
}

TEST_F(FactoryScript, TheScriptsPointsBecomeTheScriptedSeries)
{
    ScriptSeriesSource source(engine);
    const auto made = source.Evaluate({}, "Ramp");
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->Count(), 4);
    EXPECT_EQ(made->Item(1).Value, 1.5f);
    EXPECT_EQ(made->Item(2).Value, 3.0f);
    EXPECT_EQ(made->Item(3).Value, 4.5f);
    EXPECT_FALSE(made->Item(3).Excluded());
    // The series holds a copy: a later change to the script's point is not seen.
    EXPECT_TRUE(made->Item(4).Excluded());
    EXPECT_EQ(series.Item(4).Value, 0.0f);
    EXPECT_EQ(series.PointColor(4), 255u);
    EXPECT_EQ(series.PointTag(4), QStringLiteral("gap"));
    EXPECT_EQ(series.PointTag(3), QString());
}

TEST_F(FactoryScript, AddingAnythingButAPointIsATypeMismatch)
{
    try {
        engine->ExecuteStatement("Series.Add DSCollection");
        FAIL() << "no error raised";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, ErrorNumber::TypeMismatch);
    }
    EXPECT_EQ(series.Count(), 0);
}
