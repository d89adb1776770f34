/*
 * Tests how test mode checks a workflow, starts and stops a test run, numbers its cases and runs
 * the actions of transitions. TestMode acts on the diagram through the TestHost interface, so a
 * fake host records the use modes and resets it is given and carries them out on the same context.
 * TestedNet joins the net, the host and the mode; the tests call the mode and then compare the
 * net, the context, the host's records and the captured messages.
 */
#include "workflow/dialogs/TestMode.h"
#include "testing/CaseName.h"
#include "workflow/model/tests/TestNet.h"

using namespace plxr;
using namespace plxr::testing;

namespace {

// A diagram control as test mode sees it: its workflow, its use mode and its Reset.
struct FakeHost final : TestHost
{
    std::shared_ptr<plxr::Workflow> Workflow() const override { return shown; }
    void SetUseMode(qint32 useMode) override
    {
        useModes.append(useMode);
        // Written to the context as well as recorded, because the test of StopTest reads the mode
        // back from there.
        context->CurrentUseMode = useMode;
    }
    void Reset() override
    {
        ++resets;
        // The host itself clears the run, so the empty net expected after StopTest depends on this
        // Reset being called.
        if (shown)
            ClearTestRun(*shown, *context);
    }

    std::shared_ptr<plxr::Workflow> shown;
    // Not owned. TestedNet points it at its own context before the mode is used, since SetUseMode
    // writes through it.
    Context *context = nullptr;
    QList<qint32> useModes;
    int resets = 0;
};

// Start -> T1 -> Middle -> T2 -> End, shown by the host.
struct TestedNet : TestNet
{
    // The mode member is already built at this point, with a host that shows nothing yet, so the
    // host's workflow and context must be filled in before the first call on the mode.
    TestedNet()
    {
        host.shown = workflow;
        host.context = context.get();
        Connect({start}, t1, {middle});
        Connect({middle}, t2, {end});
        workflow->StartPlace = start;
        workflow->SetEndPlace(end);
    }

    std::shared_ptr<Place> start = AddPlace(QStringLiteral("Start"));
    std::shared_ptr<Place> middle = AddPlace(QStringLiteral("Middle"));
    std::shared_ptr<Place> end = AddPlace(QStringLiteral("End"));
    std::shared_ptr<Transition> t1 = AddTransition(QStringLiteral("T1"));
    std::shared_ptr<Transition> t2 = AddTransition(QStringLiteral("T2"));
    // Declared before mode, which is built with it, so the host is created first and destroyed
    // after it.
    FakeHost host;
    TestMode mode{context, host};
};

// The index counts from 1, and the token must belong to a case, because the case's name is read
// directly.
QString caseOf(const Place &place, int index)
{
    return place.Tokens().Item(index)->WorkCase->Name;
}

} // namespace

// The checks run in a fixed order and stop at the first gap: no workflow, no start place, no end
// place. The net is completed one step at a time, so each call meets the next check, and an empty
// string means that nothing is lacking.
TEST(CheckWorkflow, NamesTheFirstThingAWorkflowLacks)
{
    TestNet net;
    EXPECT_EQ(TestMode::CheckWorkflow(nullptr), QStringLiteral("There is no workflow load."));
    EXPECT_EQ(TestMode::CheckWorkflow(net.workflow.get()),
              QStringLiteral("The workflow does not have as start place assigned."));
    const auto start = net.AddPlace(QStringLiteral("Start"));
    net.workflow->StartPlace = start;
    EXPECT_EQ(TestMode::CheckWorkflow(net.workflow.get()),
              QStringLiteral("The workflow does not have an end place assigned."));
    net.workflow->SetEndPlace(net.AddPlace(QStringLiteral("End")));
    EXPECT_EQ(TestMode::CheckWorkflow(net.workflow.get()), QString());
}

// The check comes before any change: the same text is returned and shown in one prompt, while the
// host gets no use mode and neither a case nor a token is made.
TEST(StartTest, RefusesAWorkflowWithoutStartPlaceSayingWhyAndChangesNothing)
{
    TestedNet net;
    net.workflow->StartPlace = nullptr;
    EXPECT_EQ(net.mode.StartTest(),
              QStringLiteral("The workflow does not have as start place assigned."));
    ASSERT_EQ(net.messages.Prompts.size(), 1);
    EXPECT_EQ(net.messages.Prompts[0].text,
              QStringLiteral("The workflow does not have as start place assigned."));
    EXPECT_EQ(net.messages.Prompts[0].title, QStringLiteral("Plexaran"));
    EXPECT_EQ(net.messages.Prompts[0].style, korvale::MsgBox::OKOnly);
    EXPECT_TRUE(net.host.useModes.isEmpty());
    EXPECT_TRUE(net.context->TestCases.IsEmpty());
    EXPECT_TRUE(net.workflow->Tokens.IsEmpty());
}

TEST(StartTest, PutsATokenOfTheFirstCaseInTheStartPlaceAndEachStartCaseOneOfTheNext)
{
    TestedNet net;
    // One second of slack keeps the later comparison from failing if the creation time is held
    // with less precision than the clock.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_EQ(net.mode.StartTest(), QString());
    EXPECT_EQ(net.host.useModes, QList<qint32>{plxTest});
    ASSERT_EQ(net.start->Tokens().Count(), 1);
    EXPECT_EQ(caseOf(*net.start, 1), QStringLiteral("WorkCase1"));
    // No transition made this token, as the start of the test put it there.
    EXPECT_EQ(net.start->Tokens().Item(1)->CreateTransition.data(), nullptr);
    EXPECT_TRUE(net.t1->Enabled());

    net.mode.StartTestCase();
    ASSERT_EQ(net.start->Tokens().Count(), 2);
    EXPECT_EQ(caseOf(*net.start, 2), QStringLiteral("WorkCase2"));
    const auto second = net.context->TestCases.Item(QStringLiteral("WorkCase2"));
    // Key and name are equal, so the name shown for a case also finds it in TestCases.
    EXPECT_EQ(second->Key, second->Name);
    EXPECT_GE(second->DateCreated, before);
    EXPECT_TRUE(net.messages.Prompts.isEmpty());
}

// T1 is fired first so that there is something to clear: a token beyond the start place, an
// enabled T2 and two cases. The assertions before StopTest make sure of this, since the checks for
// emptiness would also pass on a run that never moved.
TEST(StopTest, ReturnsToDesignWithNoTokensAndNumbersTheNextTestFromOne)
{
    TestedNet net;
    net.mode.StartTest();
    net.mode.StartTestCase();
    net.workflow->FireNext(net.t1.get());
    ASSERT_EQ(net.middle->Tokens().Count(), 1);
    ASSERT_TRUE(net.t2->Enabled());

    net.mode.StopTest();
    EXPECT_EQ(net.host.useModes, (QList<qint32>{plxTest, plxDesign}));
    EXPECT_EQ(net.host.resets, 1);
    EXPECT_EQ(net.context->CurrentUseMode, plxDesign);
    for (const auto &place : net.workflow->Places)
        EXPECT_TRUE(place.value->Tokens().IsEmpty()) << place.value->Name().toStdString();
    for (const auto &transition : net.workflow->Transitions)
        EXPECT_FALSE(transition.value->Enabled()) << transition.value->Name().toStdString();
    EXPECT_TRUE(net.workflow->FiringStack.IsEmpty());
    EXPECT_TRUE(net.workflow->Tokens.IsEmpty());
    EXPECT_TRUE(net.context->TestCases.IsEmpty());

    // Numbering follows the cases that exist, so with the list emptied it begins at 1 again.
    net.mode.StartTest();
    EXPECT_EQ(caseOf(*net.start, 1), QStringLiteral("WorkCase1"));
}

// The number comes from the highest existing case, so 7 and 3 give 8. Counting the cases would
// give 3, and following the last one added would give 4.
TEST(CreateCase, NumbersOneAboveTheHighestCaseWhateverTheOrder)
{
    TestedNet net;
    net.context->TestCases.Add(net.Case(QStringLiteral("WorkCase7")), QStringLiteral("WorkCase7"));
    net.context->TestCases.Add(net.Case(QStringLiteral("WorkCase3")), QStringLiteral("WorkCase3"));
    EXPECT_EQ(net.mode.CreateCase()->Key, QStringLiteral("WorkCase8"));
}

// Unlike StartTest, which answers a missing start place with a prompt, this call lets the error
// reach its caller.
TEST(StartTestCase, WithoutAStartPlaceRaisesTheMissingObjectToItsCaller)
{
    TestedNet net;
    net.workflow->StartPlace = nullptr;
    EXPECT_EQ(ErrorNumberOf([&] { net.mode.StartTestCase(); }),
              korvale::ErrorNumber::ObjectVariableNotSet);
}

namespace {

// One row gives T1's action text and the host's answer, then the commands and messages that must
// result.
struct ActionCase
{
    const char *name;
    const char *action;
    qint32 reported; // the number the host's handler reports
    QStringList commands;
    QStringList messages;
};

class RunAction : public ::testing::TestWithParam<ActionCase>
{
};

// A leading equals sign has two effects: the rest is trimmed, so "=  Go " gives "Go", and a
// reported failure is passed over. Plain text goes out as it stands, so " Go" keeps its space, and
// of the numbers tried here only ActionFailed brings up a message. An empty action emits no
// command, so the handler never gets to report.
const ActionCase actionCases[] = {
    {"EqualsSignGivesTheTrimmedCommand", "=  Go ", 0, {"Go"}, {}},
    {"EqualsSignIgnoresAFailure", "=Go", TestMode::ActionFailed, {"Go"}, {}},
    {"PlainTextGoesUnchanged", " Go", 0, {" Go"}, {}},
    {"PlainTextReportsTheHostsFailure",
     "Go",
     TestMode::ActionFailed,
     {"Go"},
     {"Action failed at T1."}},
    {"OtherFailureNumbersAreIgnored", "Go", 440, {"Go"}, {}},
    {"AnEmptyActionRaisesNothing", "", TestMode::ActionFailed, {}, {}},
};

} // namespace

TEST_P(RunAction, HandsTheCommandToTheHost)
{
    const ActionCase &c = GetParam();
    TestedNet net;
    net.t1->Action = QString::fromUtf8(c.action);
    QStringList commands;
    // Connected without a receiver object, so the handler runs directly inside RunAction. Its
    // report is therefore in place before RunAction returns and the messages are compared.
    QObject::connect(&net.mode, &TestMode::RunCommand,
                     [&](const QString &command, Transition *transition) {
                         commands << command;
                         EXPECT_EQ(transition, net.t1.get());
                         net.mode.ReportCommandError(c.reported);
                     });
    net.mode.RunAction(net.t1.get());
    EXPECT_EQ(commands, c.commands);
    EXPECT_EQ(net.messages.Messages(), c.messages);
    for (const auto &prompt : net.messages.Prompts)
        EXPECT_EQ(prompt.title, QStringLiteral("Plexaran"));
}

INSTANTIATE_TEST_SUITE_P(Actions, RunAction, ::testing::ValuesIn(actionCases),
                         korvale::testing::CaseName());

// A reported failure counts for one action only. The first run fails and shows one message; the
// second reports nothing, so a number kept from the first would show up as a second message.
TEST(RunAction, AFailureIsNotCarriedIntoTheNextAction)
{
    TestedNet net;
    net.t1->Action = QStringLiteral("Go");
    bool fail = true;
    QObject::connect(&net.mode, &TestMode::RunCommand, [&] {
        if (fail)
            net.mode.ReportCommandError(TestMode::ActionFailed);
    });
    net.mode.RunAction(net.t1.get());
    fail = false;
    net.mode.RunAction(net.t1.get());
    EXPECT_EQ(net.messages.Messages(), QStringList{"Action failed at T1."});
}
