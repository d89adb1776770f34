#include "strategy/tests/StrategyFixture.h"

#include "core/Globals.h"
#include "platform/Error.h"

#include <cmath>

using namespace korvale;
using korvale::testing::Net;
using korvale::testing::TriangleSet;

namespace {

const QString FailureText =
    QStringLiteral("An error occurred trying to process the signal for period %1.  Double "
                   "check data and/or the strategy's construction.");

} // namespace

// Nets of a few transitions, each from the start place through "BeginCase" to the place
// "Period" that carries the period number; the values are worked by hand from the rules of
// the evaluation.
class Signal : public korvale::testing::StrategyTest
{
protected:
    // Start -BeginCase-> Period.
    static std::shared_ptr<plxr::Place> Begin(Net &net)
    {
        const auto period = net.Place("Period");
        net.Pass("BeginCase", net.Start(), period);
        return period;
    }
    // A transition from the input place to one output place.
    static std::shared_ptr<plxr::Place> Step(Net &net, const std::shared_ptr<plxr::Place> &input,
                                             const QString &name, const QString &objectClass,
                                             const QString &objectName, const QString &output)
    {
        const auto transition = net.Transition(name, objectClass, objectName);
        net.In(input, transition);
        const auto place = net.Place(output);
        net.Out(transition, place);
        return place;
    }
    // Period -DS-> Norm, the data series' normalised value in thousandths.
    static std::shared_ptr<plxr::Place>
    ReadSeries(Net &net, const std::shared_ptr<plxr::Place> &period, const QString &series = "RSI")
    {
        return Step(net, period, series + " DS", "DataSeries", series, series + " Norm");
    }
    // The place on to the end place through a transition without object.
    static void ToEnd(Net &net, const std::shared_ptr<plxr::Place> &place)
    {
        net.Pass("Out", place, net.End());
    }
    QStringList Messages() { return Dialogs.Messages(); }
    // Two bars on which the data series "RSI" (0.75) makes a Buy of 1 through "Signal".
    std::shared_ptr<Strategy> BuyOnTwoBars()
    {
        Chart({10, 10});
        Series("RSI", {0.75f, 0.75f});
        TriangleSet("Signal", true, {{"Buy", 0, 1, 2}});
        Net net(Library);
        const auto signal = net.Transition("Signal FS", "FuzzySet", "Signal");
        net.In(ReadSeries(net, Begin(net)), signal, "Buy");
        net.Out(signal, net.End());
        return Make("Buyer", net);
    }
};

TEST_F(Signal, PriceTransitionWritesWholePricesWithHalvesToEven)
{
    Chart({12.5f, 13.5f, 12.6f});
    Net net(Library);
    const auto period = Begin(net);
    const auto price = net.Transition("Chart Price", "PriceSeries", "?");
    net.In(period, price);
    std::vector<std::shared_ptr<plxr::Place>> places;
    for (const char *guard : {"OpenPrice", "HighPrice", "LowPrice", "ClosePrice", "Volume"}) {
        places.push_back(net.Place(guard));
        net.Out(price, places.back(), guard);
    }
    ToEnd(net, places[3]);
    const auto strategy = Make("Prices", net);

    // Open, high and low are the close less 1, plus 2 and less 2.
    const std::vector<std::vector<float>> tokens = {
        {12, 14, 10, 12, 1000}, {12, 16, 12, 14, 2000}, {12, 15, 11, 13, 3000}};
    const float closes[] = {12.5f, 13.5f, 12.6f};
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(strategy->GetSignal(p), closes[p - 1]) << p;
        std::vector<float> written;
        for (const auto &place : places)
            written.push_back(place->TokenValue);
        EXPECT_EQ(written, tokens[std::size_t(p - 1)]) << p;
        EXPECT_EQ(strategy->SignalCode(), SignalCodes::None);
        EXPECT_EQ(strategy->LastSignalDate, BarDate(p));
    }
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(Signal, PriceTransitionFindsTheChartSeriesByKeyNameOrCaption)
{
    Chart({20, 21});
    auto overlay = std::make_shared<PriceSeries>();
    overlay->SetSymbol("OVER");
    overlay->Key = "OVER";
    Price bar;
    bar.ClosePrice = 55;
    overlay->Prices = std::make_shared<PriceBars>(std::vector<Price>{bar});
    CurrentView().PSCollection->Add(overlay);

    struct Case
    {
        QString objectName;
        QString caption;
        float close; // -1: not found
    };
    const Case cases[] = {
        {"?", "", 20},
        {"TEST", "TEST Price", 20},
        // Built on the chart while it showed another symbol.
        {"MSFT", "Chart Price", 20},
        {"OVER", "OVER Price", 55},
        {"MSFT", "MSFT Price", -1},
    };
    for (const Case &c : cases) {
        Dialogs.Prompts.clear();
        Net net(Library);
        const auto period = Begin(net);
        const auto price = net.Transition("Price", "PriceSeries", c.objectName);
        price->SetCaption(c.caption);
        net.In(period, price);
        const auto close = net.Place("Close");
        net.Out(price, close, "ClosePrice");
        const auto strategy = std::make_shared<Strategy>();
        strategy->SetWorkflow(net.Workflow);
        strategy->SetLoaded(true);

        const float signal = strategy->GetSignal(1);
        if (c.close < 0) {
            EXPECT_EQ(signal, SignalValues::Failed);
            EXPECT_EQ(Messages(), QStringList({FailureText.arg(1)}));
        } else {
            EXPECT_EQ(close->TokenValue, c.close) << c.objectName.toStdString();
            EXPECT_TRUE(Messages().isEmpty()) << c.objectName.toStdString();
        }
    }
}

TEST_F(Signal, FuzzyChainEndsWithTheDefuzzifiersCrispValueAndPredicate)
{
    Chart({10, 10});
    Series("RSI", {0.25f, -0.75f});
    TriangleSet("Level", false, {{"Low", -2, -1, 0}, {"Mid", -1, 0, 1}, {"High", 0, 1, 2}});
    TriangleSet("Signal", true, {{"Sell", -2, -1, 0}, {"Buy", 0, 1, 2}});

    Net net(Library);
    const auto norm = ReadSeries(net, Begin(net));
    const auto level = net.Transition("Level FS", "FuzzySet", "Level");
    net.In(norm, level);
    const auto low = net.Place("Low");
    const auto mid = net.Place("Mid");
    const auto high = net.Place("High");
    net.Out(level, low, "Low");
    net.Out(level, mid, "Mid");
    net.Out(level, high, "High");
    const auto either = net.Transition("Either", "FuzzyOperator", "FuzzyOR");
    net.In(mid, either);
    net.In(high, either);
    const auto combined = net.Place("Combined");
    net.Out(either, combined);
    const auto signal = net.Transition("Signal FS", "FuzzySet", "Signal");
    net.In(combined, signal, "Buy");
    net.In(low, signal, "Sell");
    net.Out(signal, net.End());
    const auto strategy = Make("Trend", net);
    const auto details = strategy->GetDetails(1);

    // 0.25: Low 0, Mid 0.75, High 0.25; OR 0.75; Buy 750 against Sell 0 wins, and the Buy
    // triangle cut at 750 has its centroid at 1.
    ASSERT_TRUE(details);
    const QList<QStringList> expected = {
        {"Workflow", "Transition", "Place", "Value"},
        {"Trend", "", "Start", "1"},
        {"Trend", "BeginCase", "Period", "1"},
        {"Trend", "RSI DS", "RSI Norm", "250"},
        {"Trend", "Level FS", "Low", "0"},
        {"Trend", "Level FS", "Mid", "750"},
        {"Trend", "Level FS", "High", "250"},
        {"Trend", "Either", "Combined", "750"},
        {"Trend", "Signal FS", "End", "1"},
    };
    EXPECT_EQ(*details, expected);
    EXPECT_EQ(strategy->SignalCode(), SignalCodes::Buy);
    EXPECT_EQ(strategy->LastSignal, 1.0f);
    EXPECT_EQ(strategy->MaxMembership, 750.0f);
    EXPECT_FALSE(strategy->Debugging);

    // -0.75: Low 0.75, Mid 0.25, High 0; Sell 750 wins with its centroid at -1.
    EXPECT_EQ(strategy->GetSignal(2), -1.0f);
    EXPECT_EQ(strategy->SignalCode(), SignalCodes::Sell);
    EXPECT_EQ(strategy->LastAction, QStringLiteral("Sell"));
    EXPECT_EQ(strategy->LastActionDate, BarDate(2));
    EXPECT_EQ((std::vector{low->TokenValue, mid->TokenValue, combined->TokenValue}),
              (std::vector{750.0f, 250.0f, 250.0f}));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(Signal, HoldEndsWithCodeZeroAndTheCrispValue)
{
    Chart({10});
    Series("RSI", {0.75f});
    TriangleSet("Signal", true, {{"Hold", 0, 1, 2}});
    Net net(Library);
    const auto norm = ReadSeries(net, Begin(net));
    const auto signal = net.Transition("Signal FS", "FuzzySet", "Signal");
    net.In(norm, signal, "Hold");
    net.Out(signal, net.End());
    const auto strategy = Make("Holding", net);

    const auto details = strategy->GetDetails(1);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->last(), QStringList({"Holding", "Signal FS", "End", "0"}));
    EXPECT_EQ(strategy->GetSignal(1), 1.0f);
    EXPECT_EQ(strategy->SignalCode(), SignalCodes::None);
    EXPECT_EQ(strategy->LastAction, QString());
}

TEST_F(Signal, DefuzzifierWeighsItsInputs)
{
    Chart({10});
    Series("A", {0.75f});
    Series("B", {0.5f});
    TriangleSet("Signal", true, {{"Sell", -2, -1, 0}, {"Buy", 0, 1, 2}});
    struct Case
    {
        const char *buyWeight;
        const char *sellWeight;
        float signal;
        qint32 code;
        float maxMembership;
    };
    const Case cases[] = {
        // Buy 750 x 1 against Sell 500 x 1.
        {"1", "1", 1, SignalCodes::Buy, 750},
        // Buy 750 x 0.5 = 375 against Sell 500 x 1: the Sell triangle cut at 500.
        {"0.5", "1", -1, SignalCodes::Sell, 500},
        // Neither is strong: no function wins, the crisp value is 0, and the set keeps the
        // MaxMembership of its last win.
        {"0", "0", 0, SignalCodes::None, 500},
    };
    for (const Case &c : cases) {
        Net net(Library);
        const auto period = Begin(net);
        const auto a = ReadSeries(net, period, "A");
        const auto b = ReadSeries(net, period, "B");
        const auto signal = net.Transition("Signal FS", "FuzzySet", "Signal");
        net.In(a, signal, "Buy", c.buyWeight);
        net.In(b, signal, "Sell", c.sellWeight);
        net.Out(signal, net.End());
        const auto strategy = Make(QStringLiteral("W%1%2").arg(c.buyWeight, c.sellWeight), net);
        EXPECT_EQ(strategy->GetSignal(1), c.signal) << c.buyWeight << " " << c.sellWeight;
        EXPECT_EQ(strategy->SignalCode(), c.code) << c.buyWeight << " " << c.sellWeight;
        EXPECT_EQ(strategy->MaxMembership, c.maxMembership);
    }
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(Signal, FuzzyOperatorsCombineWeightedGrades)
{
    Chart({10});
    Series("A", {0.3f});
    Series("B", {0.8f});
    const std::pair<const char *, float> cases[] = {
        {"FuzzyAND", 300}, // min(0.3 x 1, 0.8 x 0.5)
        {"FuzzyOR", 400},  // max(0.3, 0.4)
        {"FuzzyNOT", 100}, // min(0.7 x 1, 0.2 x 0.5)
        {"FuzzyAVG", 350}, // (0.3 + 0.4) / 2
    };
    for (const auto &[operation, token] : cases) {
        Net net(Library);
        const auto period = Begin(net);
        const auto a = ReadSeries(net, period, "A");
        const auto b = ReadSeries(net, period, "B");
        const auto op = net.Transition(operation, "FuzzyOperator", operation);
        net.In(a, op, {}, "1");
        net.In(b, op, {}, "0.5");
        const auto out = net.Place("Out");
        net.Out(op, out);
        const auto strategy = Make(operation, net);
        strategy->GetSignal(1);
        EXPECT_EQ(out->TokenValue, token) << operation;
    }
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(Signal, ExcludedPointEndsWithCodeFourAndNoMessage)
{
    Chart({10, 11, 12});
    Series("RSI", {0.25f, 0.5f, 0.75f}, {2});
    Net net(Library);
    ToEnd(net, ReadSeries(net, Begin(net)));
    const auto strategy = Make("Gappy", net);

    EXPECT_EQ(strategy->GetSignal(1), 0.25f);
    EXPECT_EQ(strategy->GetSignal(2), SignalValues::Excluded);
    EXPECT_EQ(strategy->SignalCodeText(), QStringLiteral("4"));
    EXPECT_EQ(strategy->LastAction, QString());
    EXPECT_EQ(strategy->LastActionDate, BarDate(2));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(Signal, PeriodBeyondTheDataFailsAndKeepsTheLastAction)
{
    const auto strategy = BuyOnTwoBars();
    ASSERT_EQ(strategy->GetSignal(1), 1.0f);
    ASSERT_EQ(strategy->LastAction, QStringLiteral("Buy"));

    EXPECT_EQ(strategy->GetSignal(3), SignalValues::Failed);
    EXPECT_EQ(Messages(), QStringList({FailureText.arg(3)}));
    EXPECT_EQ(strategy->SignalCodeText(), QStringLiteral("5"));
    EXPECT_EQ(strategy->LastAction, QStringLiteral("Buy"));
    EXPECT_EQ(strategy->LastActionDate, BarDate(1));
    EXPECT_EQ(strategy->LastSignal, 1.0f);
    EXPECT_EQ(strategy->LastSignalDate, BarDate(1));

    // Two Buys in a row: the action changed at the first only.
    strategy->GetSignal(2);
    EXPECT_EQ(strategy->LastAction, QStringLiteral("Buy"));
    EXPECT_EQ(strategy->LastActionDate, BarDate(1));
    EXPECT_EQ(strategy->LastSignalDate, BarDate(2));
}

TEST_F(Signal, MissingObjectFailsAndClearsTheLastAction)
{
    const auto strategy = BuyOnTwoBars();
    ASSERT_EQ(strategy->GetSignal(1), 1.0f);

    CurrentView().DSCollection->Remove("Test(RSI)");
    EXPECT_EQ(strategy->GetSignal(2), SignalValues::Failed);
    EXPECT_EQ(Messages(), QStringList({FailureText.arg(2)}));
    EXPECT_EQ(strategy->LastAction, QString());
    EXPECT_EQ(strategy->LastActionDate, BarDate(2));
}

TEST_F(Signal, EndNeverReachedGivesZeroWithTheRunningValueKept)
{
    Chart({10});
    Series("RSI", {0.25f});
    Net net(Library);
    ReadSeries(net, Begin(net));
    const auto strategy = Make("Open", net);
    EXPECT_EQ(strategy->GetSignal(1), 0.0f);
    EXPECT_EQ(strategy->SignalCode(), SignalCodes::None);
    EXPECT_EQ(strategy->LastSignal, 0.25f);
}

TEST_F(Signal, PassThroughEndLogsTheUnscaledRunningValue)
{
    Chart({10});
    Series("RSI", {0.25f});
    Net net(Library);
    ToEnd(net, ReadSeries(net, Begin(net)));
    const auto strategy = Make("Plain", net);
    const auto details = strategy->GetDetails(1);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->last(), QStringList({"Plain", "Out", "End", "0.25"}));

    // Each log starts afresh.
    const auto again = strategy->GetDetails(1);
    EXPECT_EQ(again->size(), details->size());
    EXPECT_EQ(again->first(), CaseLog::Headings());
}

TEST_F(Signal, MacroResultIsWrittenOrLeavesItsPlaces)
{
    Chart({10});
    Net net(Library);
    const auto period = Begin(net);
    const auto macro = net.Transition("Ask", "Macro", "AskDesk");
    net.In(period, macro);
    const auto answer = net.Place("Answer");
    net.Out(macro, answer);
    answer->TokenValue = 42;
    const auto strategy = Make("Scripted", net);

    QVariant result;
    QStringList asked;
    Globals.ExecuteMacro = [&](const QString &name, QObject *argument) {
        asked << name + "/" + argument->property("Name").toString();
        return result;
    };
    const auto unchanged = strategy->GetDetails(1);
    EXPECT_EQ(answer->TokenValue, 42.0f);
    EXPECT_EQ(unchanged->last(), QStringList({"Scripted", "Ask", "Answer", "42"}));
    EXPECT_EQ(asked, QStringList({"AskDesk/Ask"}));

    result = QStringLiteral("7.5");
    strategy->GetSignal(1);
    EXPECT_EQ(answer->TokenValue, 8.0f);
    EXPECT_TRUE(Messages().isEmpty());

    Globals.ExecuteMacro = nullptr;
    EXPECT_EQ(strategy->GetSignal(1), SignalValues::Failed);
    EXPECT_EQ(Messages(), QStringList({FailureText.arg(1)}));
}

TEST_F(Signal, OverflowsAndDivisionsByZeroFailTheirPeriod)
{
    Chart({10, 10, 10});
    // 3,000,000 in thousandths passes the 32-bit range; 1E+30 / 1E-20 passes a Single's.
    const auto series = Series("RSI", {0.25f, 3e6f, 1e30f});
    Net net(Library);
    ToEnd(net, ReadSeries(net, Begin(net)));
    const auto strategy = Make("Huge", net);
    EXPECT_EQ(strategy->GetSignal(1), 0.25f);
    EXPECT_EQ(strategy->GetSignal(2), SignalValues::Failed);
    EXPECT_EQ(strategy->LastSignal, 3e6f);
    series->StdDeviation = 1e-20;
    EXPECT_EQ(strategy->GetSignal(3), SignalValues::Failed);
    EXPECT_EQ(strategy->LastSignal, 0.0f);
    EXPECT_EQ(Messages(), QStringList({FailureText.arg(2), FailureText.arg(3)}));

    // Weights that cancel out in the Centroid method divide by zero; a weight that is no
    // number does not convert.
    Series("A", {0.75f, 0.75f, 0.75f});
    Series("B", {0.25f, 0.25f, 0.25f});
    const auto centroid = TriangleSet("Centroid", true, {{"Sell", -2, -1, 0}, {"Buy", 0, 1, 2}});
    centroid->DefuzzMethod = DefuzzMethod::Centroid;
    for (const char *sellWeight : {"-1", "abc"}) {
        Dialogs.Prompts.clear();
        Net weighed(Library);
        const auto period = Begin(weighed);
        const auto signal = weighed.Transition("Centroid FS", "FuzzySet", "Centroid");
        weighed.In(ReadSeries(weighed, period, "A"), signal, "Buy", "1");
        weighed.In(ReadSeries(weighed, period, "B"), signal, "Sell", sellWeight);
        weighed.Out(signal, weighed.End());
        const auto s = Make(QStringLiteral("Weighed%1").arg(sellWeight), weighed);
        EXPECT_EQ(s->GetSignal(1), SignalValues::Failed) << sellWeight;
        EXPECT_EQ(s->SignalCode(), SignalCodes::Error);
        EXPECT_TRUE(std::isfinite(s->LastSignal));
        EXPECT_EQ(Messages(), QStringList({FailureText.arg(1)})) << sellWeight;
    }
}

TEST_F(Signal, SubStrategySignalIsScaledIntoItsParent)
{
    Chart({10, 10, 10});
    Series("RSI", {0.25f, 0.5f, 0.75f}, {2});
    Net inner(Library);
    ToEnd(inner, ReadSeries(inner, Begin(inner)));
    Make("Inner", inner);

    Net outer(Library);
    const auto result = Step(outer, Begin(outer), "Inner ST", "Strategy", "Inner", "Inner Signal");
    ToEnd(outer, result);
    const auto parent = Make("Outer", outer);

    EXPECT_EQ(parent->GetSignal(1), 0.25f);
    EXPECT_EQ(result->TokenValue, 250.0f);
    const auto details = parent->GetDetails(1);
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->contains(QStringList({"Inner", "RSI DS", "RSI Norm", "250"})));
    EXPECT_TRUE(details->contains(QStringList({"Outer", "Inner ST", "Inner Signal", "250"})));

    // An excluded point of the sub-strategy passes up as it is, with code 5.
    EXPECT_EQ(parent->GetSignal(2), SignalValues::Excluded);
    EXPECT_EQ(parent->SignalCode(), SignalCodes::Error);
    // So does its failure, after its own message only.
    EXPECT_EQ(parent->GetSignal(4), SignalValues::Failed);
    EXPECT_EQ(parent->SignalCode(), SignalCodes::Error);
    EXPECT_EQ(Messages(), QStringList({FailureText.arg(4)}));
}

TEST_F(Signal, SubStrategyLeadingBackToItsParentIsStopped)
{
    Chart({10});
    Series("RSI", {0.25f});
    Net net(Library);
    const auto period = Begin(net);
    ReadSeries(net, period);
    ToEnd(net, Step(net, period, "Self ST", "Strategy", "Self", "Self Signal"));
    const auto strategy = Make("Self", net);

    EXPECT_EQ(strategy->GetSignal(1), SignalValues::Failed);
    EXPECT_EQ(strategy->SignalCode(), SignalCodes::Error);
    EXPECT_EQ(Messages(), QStringList({FailureText.arg(1)}));
}

TEST_F(Signal, SubStrategyThatCannotBeCastFailsItsParent)
{
    Chart({10});
    Net loop(Library);
    const auto start = loop.Start();
    const auto p = loop.Place("P");
    const auto t = loop.Transition("T");
    loop.In(start, t);
    loop.In(p, t);
    loop.Out(t, p);
    Make("Loop", loop);

    Net net(Library);
    ToEnd(net, Step(net, Begin(net), "Loop ST", "Strategy", "Loop", "Loop Signal"));
    const auto strategy = Make("UsesLoop", net);
    EXPECT_EQ(strategy->GetSignal(1), SignalValues::Failed);
    EXPECT_EQ(strategy->SignalCode(), SignalCodes::Error);
    EXPECT_EQ(Messages(), QStringList({"Unable to cast workflow.  Transition T lies on a cycle: "
                                       "a strategy's net must not lead back to a place it has "
                                       "already passed."}));
}

TEST_F(Signal, NetDrawnFurtherIsCastAgainBeforeItsNextPeriod)
{
    Chart({10});
    Series("RSI", {0.25f});
    Net net(Library);
    const auto norm = ReadSeries(net, Begin(net));
    const auto strategy = Make("Growing", net);
    EXPECT_EQ(strategy->GetSignal(1), 0.0f);

    ToEnd(net, norm);
    net.Workflow->SetDirty(true);
    EXPECT_EQ(strategy->GetSignal(1), 0.25f);
}
