#include "testing/CaseName.h"
#include "testing/QueryRows.h"
#include "workflow/control/tests/ControlFixture.h"
#include "workflow/control/tests/WorkflowFile.h"
#include "workflow/model/PLXRDB.h"
#include "workflow/model/Token.h"

// The person deletes the start or the end place on the diagram: the workflow no longer has
// one, so nothing puts a token where nobody can see or reach it.
namespace plxr::testing {
namespace {

using StartEndDeletion = StartToEndTest;

struct Deletion
{
    const char *name;
    std::function<void(Plexaran &)> remove;
    // What the workflow keeps, by the places' names ("" for none), and what Test answers.
    QString startPlace;
    QString endPlace;
    QString testAnswer;
};

void PrintTo(const Deletion &deletion, std::ostream *out)
{
    *out << deletion.name;
}

class StartEndDeletionTest : public StartEndDeletion, public ::testing::WithParamInterface<Deletion>
{
};

QString nameOf(const std::shared_ptr<Place> &place)
{
    return place ? place->Name() : QString();
}

const Deletion Deletions[] = {
    {"TheStartPlaceGoes",
     [](Plexaran &control) { control.DeleteObject(control.Workflow()->StartPlace); }, "", "End",
     "The workflow does not have as start place assigned."},
    {"TheEndPlaceGoes",
     [](Plexaran &control) { control.DeleteObject(control.Workflow()->EndPlace()); }, "Start", "",
     "The workflow does not have an end place assigned."},
    {"BothGoByTheDeleteKey",
     [](Plexaran &control) {
         const auto workflow = control.Workflow();
         for (const auto &place : {workflow->StartPlace, workflow->EndPlace()})
             control.SetCurrentControl(static_cast<ImageElement *>(place->Image.get()));
         control.KeyDown(46, 0);
     },
     "", "", "The workflow does not have as start place assigned."},
    {"AnotherPlaceGoesAndTheTestStarts",
     [](Plexaran &control) {
         control.DeleteObject(control.Workflow()->Places.Item(QStringLiteral("Place2")));
     },
     "Start", "End", ""},
};

TEST_P(StartEndDeletionTest, TheWorkflowForgetsTheDeletedPlaceAndTestSaysSo)
{
    const Deletion &deletion = GetParam();
    deletion.remove(*control);
    EXPECT_EQ(nameOf(net->StartPlace), deletion.startPlace);
    EXPECT_EQ(nameOf(net->EndPlace()), deletion.endPlace);

    EXPECT_EQ(control->StartTest(), deletion.testAnswer);
    if (deletion.testAnswer.isEmpty()) {
        EXPECT_EQ(control->UseMode(), plxTest);
        EXPECT_EQ(start->Tokens().Count(), 1);
        EXPECT_EQ(messages.Messages(), QStringList());
    } else {
        EXPECT_EQ(control->UseMode(), plxDesign);
        EXPECT_EQ(messages.Messages(), QStringList{deletion.testAnswer});
        EXPECT_TRUE(net->Tokens.IsEmpty()) << "no token went into a place off the diagram";
    }
}

INSTANTIATE_TEST_SUITE_P(Deletions, StartEndDeletionTest, ::testing::ValuesIn(Deletions),
                         korvale::testing::CaseName());

// A workflow of the same context whose transition Run embeds the workflow on the diagram:
// In -> Run -> Out.
struct Parent
{
    explicit Parent(const std::shared_ptr<Context> &context, const std::shared_ptr<Workflow> &sub)
        : workflow(std::make_shared<Workflow>(context)), in(std::make_shared<Place>(context)),
          out(std::make_shared<Place>(context)), run(std::make_shared<Transition>(context))
    {
        for (const auto &[place, key] : {std::pair{in, "Place1"}, std::pair{out, "Place2"}}) {
            place->Workflow = workflow.get();
            place->Key = QString::fromLatin1(key);
            workflow->Places.Add(place, place->Key);
        }
        run->Workflow = workflow.get();
        run->Key = QStringLiteral("Transition1");
        workflow->Transitions.Add(run, run->Key);
        workflow->CreateArc(in.get(), run.get(), plxInArc);
        workflow->CreateArc(out.get(), run.get(), plxOutArc);
        run->SetObject(sub);
    }

    std::shared_ptr<Workflow> workflow;
    std::shared_ptr<Place> in, out;
    std::shared_ptr<Transition> run;
};

class SubflowStartTest : public StartEndDeletion, public ::testing::WithParamInterface<bool>
{
};

// Firing Run starts a case in the workflow on the diagram; without its start place the firing
// says that the object is missing and changes nothing.
TEST_P(SubflowStartTest, AFiringIntoAWorkflowWithoutItsStartPlaceStartsNoCase)
{
    const bool deleted = GetParam();
    Parent parent(context, net);
    if (deleted)
        control->DeleteObject(start);
    parent.in->AddToken(parent.workflow->CreateToken(parent.in.get()));
    parent.workflow->FireNext(parent.run.get());
    if (deleted) {
        EXPECT_EQ(messages.Messages(),
                  QStringList{"Object variable or With block variable not set"});
        EXPECT_TRUE(net->Tokens.IsEmpty());
        EXPECT_TRUE(start->Tokens().IsEmpty());
        EXPECT_EQ(parent.in->Tokens().Count(), 1) << "the input stays where it was";
    } else {
        // The case began at Start, and the firing went on with the sub-workflow's T1.
        EXPECT_EQ(messages.Messages(), QStringList());
        EXPECT_EQ(net->Tokens.Count(), 2);
        EXPECT_EQ(middle->Tokens().Count(), 1);
        EXPECT_TRUE(parent.in->Tokens().IsEmpty());
    }
    EXPECT_TRUE(parent.out->Tokens().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(StartPlace, SubflowStartTest, ::testing::Values(false, true),
                         [](const auto &info) {
                             return std::string(info.param ? "Deleted" : "Kept");
                         });

// Saved after the person deleted both ends and gave the middle place the old start's name, the
// workflow reads back as it stands on the diagram: without a start or an end place.
TEST_F(StartEndDeletion, AWorkflowSavedWithoutItsEndsReadsBackWithoutThem)
{
    WorkflowFile file;
    ASSERT_TRUE(file.Open());
    control->PLXRDB()->SetConnection(file.connection);

    control->DeleteObject(start);
    control->DeleteObject(end);
    middle->SetName(QStringLiteral("Start"));
    ASSERT_EQ(middle->Name(), QStringLiteral("Start"));
    ASSERT_EQ(control->PLXRDB()->SaveWorkFlow(*net), 0);
    EXPECT_EQ(korvale::testing::QueryRows(
                  *file.connection,
                  QStringLiteral(
                      R"(SELECT "StartPlaceName", "EndPlaceName" FROM "Workflow" WHERE "Id" = ?)"),
                  {net->RecId}),
              (QList<QStringList>{{"", ""}}));

    auto headless = std::make_shared<Context>();
    headless->Persistence()->SetConnection(file.connection);
    const auto again = headless->Persistence()->ReadWorkflow(net->RecId);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Places.Count(), 1);
    EXPECT_EQ(nameOf(again->StartPlace), QString());
    EXPECT_EQ(nameOf(again->EndPlace()), QString());
    EXPECT_EQ(messages.Messages(), QStringList());
}

} // namespace
} // namespace plxr::testing
