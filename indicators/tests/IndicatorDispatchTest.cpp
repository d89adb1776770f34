#include "indicators/tests/IndicatorFixture.h"

#include <cmath>

using namespace korvale;
using korvale::testing::IndicatorTest;

namespace {

class Dispatch : public IndicatorTest
{
protected:
    Dispatch()
    {
        AddSeries("P", {6, 9, 10});
        AddSeries("Q", {2, 3, 5});
    }
    DSFunctions &functions() { return *Globals.DSFunctions; }
};

} // namespace

TEST_F(Dispatch, AnUnknownCodeIsReportedAndNothingIsRegistered)
{
    for (const char *code : {"ema", " MOPR", "Bollinger Bands", "TRG", ""}) {
        Dialogs.Prompts.clear();
        EXPECT_EQ(functions().GetSeries(code, {"", "P", "Q", "0"}), nullptr);
        ASSERT_EQ(Dialogs.Messages(),
                  QStringList({QStringLiteral("Can't find a calculation for ") + code}));
        EXPECT_EQ(Dialogs.Prompts[0].style, MsgBox::Exclamation);
        EXPECT_EQ(Dialogs.Prompts[0].title, ProgramTitle());
    }
    EXPECT_EQ(Formulas(), QStringList({"P", "Q"}));
}

TEST_F(Dispatch, ANewResultIsRegisteredOnceUnderItsFormula)
{
    const auto first = functions().GetSeries("MOPR", {"", "P", "Q", "1"});
    ASSERT_TRUE(first);
    EXPECT_EQ(Values(*first), QStringList({"8", "12", "15"}));
    const auto second = functions().GetSeries("MOPR", {"", "P", "Q", "1"});
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(Series().Item("MOPR(P,Q,1)"), first);
    EXPECT_EQ(Formulas(), QStringList({"P", "Q", "MOPR(P,Q,1)"}));
}

TEST_F(Dispatch, ArgumentsAreConvertedToTheCalculatorsTypes)
{
    LoadPrices(3);
    AddSeries("EMA(?.0,20)", {10, 12, 14});
    AddSeries("ATR(?,14,2)", {1, 2, 4});
    const auto band = functions().GetSeries("KLB", {"", "AAA", " 20 ", "13.5", "0.5"});
    ASSERT_TRUE(band);
    EXPECT_EQ(band->Formula, QStringLiteral("KLB(?,20,14,0.5)"));
    EXPECT_EQ(Values(*band), QStringList({"10.5", "13", "16"}));
    EXPECT_EQ(Series().Item("KLB(?,20,14,0.5)"), band);
}

TEST_F(Dispatch, MissingElementsAndBadNumbersReachTheCaller)
{
    struct Case
    {
        QString code;
        QStringList parm;
        long number;
    };
    const QList<Case> cases = {
        {"SMA", {"", "?.1", "20"}, ErrorNumber::SubscriptOutOfRange},
        {"MOPR", {"", "P", "Q"}, ErrorNumber::SubscriptOutOfRange},
        {"Scripted", {}, ErrorNumber::SubscriptOutOfRange},
        {"STOR", {"", "?", "14", "maybe"}, ErrorNumber::TypeMismatch},
        {"EMA", {"", "P", "ten"}, ErrorNumber::TypeMismatch},
        {"ADX", {"", "?", "32768"}, ErrorNumber::Overflow},
        {"RNG", {"", "?", "3000000000", "0"}, ErrorNumber::Overflow},
        {"KLB", {"", "?", "20", "14", "1e39"}, ErrorNumber::Overflow},
    };
    for (const Case &c : cases) {
        try {
            functions().GetSeries(c.code, c.parm);
            ADD_FAILURE() << c.code.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.Number, c.number) << c.code.toStdString();
        }
    }
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    EXPECT_EQ(Formulas(), QStringList({"P", "Q"}));
}

TEST_F(Dispatch, TheStatisticsHelpersTakeAnyObject)
{
    const auto p = Series().Item("P");
    EXPECT_DOUBLE_EQ(functions().DSAvg(p.get()), 25.0 / 3);
    EXPECT_DOUBLE_EQ(functions().DSStdDev(p.get()), std::sqrt(13.0 / 3));
    EXPECT_EQ(functions().TestText(p.get()), QStringLiteral("P"));

    DataSeries single;
    single.Add(DataPoint::Included(4));
    single.Add(DataPoint::ExcludedPoint());
    EXPECT_EQ(functions().DSStdDev(&single), 0);
    EXPECT_EQ(functions().DSAvg(&single), 4);

    QObject other;
    EXPECT_EQ(functions().DSStdDev(&other), 0);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    EXPECT_EQ(functions().DSAvg(&other), 0);
    ASSERT_EQ(Dialogs.Messages(), QStringList({"No data series."}));
    EXPECT_EQ(Dialogs.Prompts[0].title, QStringLiteral("DSFunctions.DSAvg"));
}

TEST_F(Dispatch, NormalizingDividesByTheDeviation)
{
    const auto q = AddSeries("R", {1, 3, 99}, {3});
    q->SetName("Rates");
    std::unique_ptr<QObject> made(functions().DSNormalize(q.get()));
    const auto *normalized = qobject_cast<DataSeries *>(made.get());
    ASSERT_TRUE(normalized);
    const double deviation = std::sqrt(2.0);
    EXPECT_EQ(Values(*normalized),
              QStringList({vb::CStr(float(1 / deviation)), vb::CStr(float(3 / deviation)), "x"}));
    EXPECT_EQ(normalized->Name(), QStringLiteral("Rates"));
    EXPECT_EQ(normalized->Formula, QStringLiteral("R"));
    EXPECT_EQ(Formulas(), QStringList({"P", "Q", "R"}));

    DataSeries flat;
    flat.Add(DataPoint::Included(5));
    flat.Add(DataPoint::Included(5));
    std::unique_ptr<QObject> zeros(functions().DSNormalize(&flat));
    EXPECT_EQ(Values(*qobject_cast<DataSeries *>(zeros.get())), QStringList({"0", "0"}));
    QObject other;
    EXPECT_EQ(functions().DSNormalize(&other), nullptr);
}
