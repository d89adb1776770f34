/*
 * Saves, reads and deletes whole workflows in a real database and compares the objects with the
 * table rows. Build fills a net in memory; Store writes it, Headless reads it back into new
 * objects under a context without a diagram, and Rows and Count look at the tables past both of
 * them. User messages are collected in Net.messages, so a test can also demand that none came. The
 * round trip and the deletion run on SQLite and PostgreSQL, the remaining rules and the busy
 * database on SQLite alone. Parts get their row ids from a save, so a test saves the workflow
 * before it stores anything that refers to a part by id.
 */
#include "testing/WriteLockHolder.h"
#include "workflow/model/CanvasRange.h"
#include "workflow/model/tests/StoreFixture.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace plxr::testing {
namespace {

// Compared word for word, including the two spaces between the sentences.
const QString NoConnectionMessage =
    QStringLiteral("A database connection can not be detected.  The save operation has been "
                   "aborted.");

// A workflow of two notes, three transitions and two places: Start -> Buy -> O'Hara -> Sell,
// and Hold on its own; texts with apostrophes, positions with fractions, the transition Buy
// drawn with its caption label.
class WorkflowStore : public StoreTest
{
protected:
    // Only builds objects; nothing is saved here, so each test starts with row ids of 0 and
    // decides itself when the first save happens.
    void Build() override
    {
        Workflow &wf = *Net.workflow;
        start = Net.AddPlace(QStringLiteral("Start"));
        start->SetCaption(QStringLiteral("Begin"));
        start->Description = QStringLiteral("Where it's begun");
        start->SelectionType = plxSelectionTypeLIFO;
        // The fractions used for positions, such as .5, .25 and .75, are exact in binary floating
        // point, so the tests can compare them for equality after a round trip.
        start->SetTop(120.5f);
        start->SetLeft(300);
        start->SetInputPosition(plxTop);
        start->SetOutputPosition(plxBottom);
        start->SetCaptionOffsetTop(-150);
        start->SetCaptionOffsetLeft(25);
        ohara = Net.AddPlace(QStringLiteral("O'Hara"));
        ohara->SetTop(900);
        ohara->SetLeft(2400.25f);

        buy = Net.AddTransition(QStringLiteral("Buy"), plxAutomatic);
        buy->SetCaption(QStringLiteral("Buy now"));
        buy->Description = QStringLiteral("Don't wait");
        buy->Action = QStringLiteral("=Macro.Run 'fast'");
        buy->SetOutputType(plxSelect);
        buy->ObjectClassName = QStringLiteral("DataSeries");
        buy->ObjectName = QStringLiteral("Fast");
        buy->Duration = 1.5;
        buy->DurationStdDev = 0.25;
        buy->SetTop(480);
        buy->SetLeft(1200.75f);
        buy->DisabledImageKey = QStringLiteral("Buy");
        // Gives the transition its CaptionLabel, which the next two lines use. Sell and Hold are
        // not laid, so they have none and serve as the case without a caption size.
        Net.Lay(*buy);
        buy->CaptionLabel->SetHeight(195);
        buy->CaptionLabel->SetWidth(720);
        sell = Net.AddTransition(QStringLiteral("Sell"));
        hold = Net.AddTransition(QStringLiteral("Hold"));

        in = wf.CreateArc(start.get(), buy.get(), plxInArc);
        // Guard and weight are both texts; the quotes in the guard check that values survive being
        // written to the database.
        in->SetGuard(QStringLiteral("side = 'long'"));
        in->SetWeight(QStringLiteral("2"));
        in->Description = QStringLiteral("Start's way");
        in->SetCaptionOffsetX(15);
        in->SetCaptionOffsetY(-210.5f);
        in->SetCaptionHeight(195);
        in->SetCaptionWidth(1000);
        // WeightOffsetY is left alone on purpose of comparison: the round trip must give back its
        // starting value, 200.
        in->SetWeightOffsetX(-30);
        in->SetWeightHeight(180);
        in->SetWeightWidth(90);
        in->StdPath = true;
        wf.CreateArc(ohara.get(), buy.get(), plxOutArc);
        wf.CreateArc(ohara.get(), sell.get(), plxInArc);

        for (const char *text : {"Don't forget", "Second note"}) {
            auto note = std::make_shared<Notation>();
            note->Workflow = &wf;
            // NextKey looks at the keys already in the collection, so each note must be added
            // before the next key is asked for; this yields Notation1 and Notation2.
            note->Key = korvale::NextKey(wf.Notations, QStringLiteral("Notation"));
            note->Caption = QLatin1String(text);
            wf.Notations.Add(note, note->Key);
        }
        // Positions count from 1, so this is the note "Don't forget"; the second note keeps its
        // starting look.
        note = wf.Notations.Item(1);
        note->SetTop(100);
        note->SetLeft(200);
        note->SetWidth(1200);
        note->SetHeight(600);
        note->Font = QStringLiteral("Liberation Sans");
        note->Size = 10;
        note->Bold = true;
        note->Strikethrough = true;
        note->BackColor = 0xFFEEDD;
        note->ForeColor = 0x123456;
        note->Alignment = 2;
        note->BorderStyle = 1;
        note->Tag = QStringLiteral("O'Neil");

        wf.StartPlace = start;
        wf.SetEndPlace(ohara);
        wf.CaseTracking = true;
        wf.ShowWeights = true;
        wf.RunStyle = plxVerbose;
        wf.LockControls = true;
        // Plain fields such as StartPlace and CaseTracking do not mark the workflow, and a row
        // already stored is rewritten only when the workflow is marked.
        wf.SetDirty(true);
    }

    // The segments of an arc of a workflow, as "X1,Y1,X2,Y2" in the order of its Vectors.
    static QStringList Segments(const Arc &arc)
    {
        QStringList out;
        // Kept in a local for the length of the loop, since a temporary dereferenced in the range
        // expression would not live through it before C++23.
        const auto vectors = arc.Vectors();
        for (const auto &entry : *vectors) {
            const Vector &v = *entry.value;
            out << QStringLiteral("%1,%2,%3,%4").arg(v.X1()).arg(v.Y1()).arg(v.X2()).arg(v.Y2());
        }
        return out;
    }

    // Sorting by Id shows the order in which the segments were inserted, which is what keeps the
    // chain order in the table. The arc must have been saved, as its row id picks the rows.
    QList<QStringList> VectorRows(const Arc &arc)
    {
        return Rows(QStringLiteral("SELECT \"X1\", \"Y1\", \"X2\", \"Y2\" FROM \"Vector\" "
                                   "WHERE \"ArcId\" = ? ORDER BY \"Id\""),
                    {arc.RecId});
    }

    // The tests share ownership of these parts, so they can still ask for a key or an id after a
    // part was taken out of the workflow.
    std::shared_ptr<Place> start, ohara;
    std::shared_ptr<Transition> buy, sell, hold;
    std::shared_ptr<Arc> in;
    std::shared_ptr<Notation> note;
};

TEST_P(WorkflowStore, ANewWorkflowInAnEmptyTableGetsId1AndAGuid)
{
    Workflow empty(Net.context);
    empty.SetDirty(true);
    ASSERT_EQ(Store->SaveWorkFlow(empty), 0);
    EXPECT_EQ(empty.RecId, 1);
    // 32 digits, 4 hyphens and 2 braces make 38; an id without its braces would fail.
    EXPECT_EQ(empty.GUID.toString().size(), 38); // {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}
    EXPECT_FALSE(empty.Dirty());
    // A workflow without start and end places stores empty texts and not Nulls, which Rows would
    // show as "<null>".
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"Id\", \"GUID\", \"StartPlaceName\", "
                                  "\"EndPlaceName\", \"CaseTracking\" FROM \"Workflow\"")),
              (QList<QStringList>{{"1", empty.GUID.toString(), "", "", "0"}}));
    EXPECT_TRUE(Net.messages.Messages().isEmpty());
}

// Store works with the context whose diagram still shows places of these names. The read must keep
// the stored names and not treat them as duplicates of those on the diagram.
TEST_P(WorkflowStore, AWorkflowReadWhileTheDiagramShowsAnotherKeepsItsPlaceNames)
{
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    // The diagram still shows the net whose places have the same names.
    const auto back = Store->ReadWorkflow(Net.workflow->RecId);
    ASSERT_TRUE(back);
    EXPECT_EQ(Net.messages.Messages(), QStringList());
    EXPECT_EQ(back->Places.Item(1)->Name(), QStringLiteral("Start"));
    EXPECT_EQ(back->Places.Item(2)->Name(), QStringLiteral("O'Hara"));
    EXPECT_EQ(back->StartPlace->Name(), QStringLiteral("Start"));
}

TEST_P(WorkflowStore, ARoundTripGivesBackKeysValuesAndGeometry)
{
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0)
        << Net.messages.Messages().join('|').toStdString();
    EXPECT_FALSE(Net.workflow->Dirty());
    EXPECT_FALSE(buy->Dirty());
    EXPECT_NE(ohara->RecId, 0);
    EXPECT_NE(in->RecId, 0);

    // Reading through Headless gives new objects, so the values checked below come from the tables
    // and not from the net that was saved.
    const auto back = Headless->ReadWorkflow(Net.workflow->RecId);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Loaded);
    EXPECT_FALSE(back->Dirty());
    EXPECT_EQ(back->GUID, Net.workflow->GUID);
    EXPECT_TRUE(back->CaseTracking);
    EXPECT_FALSE(back->KeepHistory);
    EXPECT_TRUE(back->ShowWeights);
    EXPECT_EQ(back->RunStyle, plxVerbose);
    EXPECT_TRUE(back->LockControls);
    EXPECT_EQ(HeadlessContext->CurrentWorkflow.data(), back.get());

    // Works on notes, transitions and places alike, as it needs only an entry's key and its
    // value's Name. A note's name is the number in its key, hence Notation1=1.
    const auto keys = [](const auto &collection) {
        QStringList out;
        for (const auto &entry : collection)
            out << entry.key + QLatin1Char('=') + entry.value->Name();
        return out;
    };
    EXPECT_EQ(keys(back->Notations), (QStringList{"Notation1=1", "Notation2=2"}));
    EXPECT_EQ(keys(back->Transitions),
              (QStringList{"Transition1=Buy", "Transition2=Sell", "Transition3=Hold"}));
    EXPECT_EQ(keys(back->Places), (QStringList{"Place1=Start", "Place2=O'Hara"}));
    EXPECT_EQ(back->StartPlace->Name(), QStringLiteral("Start"));
    EXPECT_EQ(back->EndPlace()->Name(), QStringLiteral("O'Hara"));

    const Place &s = *back->Places.Item(1);
    EXPECT_EQ(s.RecId, start->RecId);
    EXPECT_EQ(s.Caption(), QStringLiteral("Begin"));
    EXPECT_EQ(s.Description, QStringLiteral("Where it's begun"));
    EXPECT_EQ(s.SelectionType, plxSelectionTypeLIFO);
    // Compared without a tolerance: the column must hold the fraction exactly.
    EXPECT_EQ(s.Top(), 120.5f);
    EXPECT_EQ(s.Left(), 300);
    EXPECT_EQ(s.InputPosition(), plxTop);
    EXPECT_EQ(s.OutputPosition(), plxBottom);
    EXPECT_EQ(s.CaptionOffsetTop(), -150);
    EXPECT_EQ(s.CaptionOffsetLeft(), 25);
    EXPECT_EQ(s.EnabledImageKey, QStringLiteral("PlaceGreen"));
    // Nothing is shown, since no diagram takes part in this read.
    EXPECT_FALSE(s.Visible());
    // A place without stored token properties still gets an empty collection, so callers may use
    // it without a test for null.
    ASSERT_TRUE(s.TokenProperties);
    EXPECT_TRUE(s.TokenProperties->IsEmpty());
    EXPECT_EQ(back->Places.Item(2)->Left(), 2400.25f);

    const Transition &b = *back->Transitions.Item(1);
    EXPECT_EQ(b.Caption(), QStringLiteral("Buy now"));
    EXPECT_EQ(b.Description, QStringLiteral("Don't wait"));
    EXPECT_EQ(b.Action, QStringLiteral("=Macro.Run 'fast'"));
    EXPECT_EQ(b.TriggerType(), plxAutomatic);
    EXPECT_EQ(b.OutputType(), plxSelect);
    EXPECT_EQ(b.ObjectClassName, QStringLiteral("DataSeries"));
    EXPECT_EQ(b.ObjectName, QStringLiteral("Fast"));
    EXPECT_EQ(b.Duration, 1.5);
    EXPECT_EQ(b.DurationStdDev, 0.25);
    EXPECT_EQ(b.Top(), 480);
    EXPECT_EQ(b.Left(), 1200.75f);
    EXPECT_EQ(b.CaptionHeight, 195); // from its label on the diagram
    EXPECT_EQ(b.CaptionWidth, 720);
    EXPECT_EQ(b.DisabledImageKey, QStringLiteral("Buy"));
    EXPECT_FALSE(b.Dirty());
    // A transition saved without a caption label keeps the size it starts with.
    EXPECT_EQ(back->Transitions.Item(2)->CaptionWidth, 0);
    // Sell was never laid and has no label to take a height from, so the column is Null, while an
    // empty description is stored as an empty text.
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"CaptionHeight\", \"Description\" FROM "
                                  "\"Transition\" WHERE \"Id\" = ?"),
                   {sell->RecId}),
              (QList<QStringList>{{"<null>", ""}}));

    // Stops the test here if an arc is missing, since the lines below reach for arcs by position.
    ASSERT_EQ(back->Arcs.Count(), 3);
    const Arc &a = *back->Arcs.Item(1);
    EXPECT_EQ(a.Name(), QStringLiteral("Start->Buy"));
    EXPECT_EQ(back->Arcs.Item(2)->Name(), QStringLiteral("Buy->O'Hara"));
    EXPECT_EQ(back->Arcs.Item(3)->Name(), QStringLiteral("O'Hara->Sell"));
    EXPECT_EQ(a.Guard(), QStringLiteral("side = 'long'"));
    EXPECT_EQ(a.Weight(), QStringLiteral("2"));
    EXPECT_EQ(a.Description, QStringLiteral("Start's way"));
    EXPECT_EQ(a.CaptionOffsetX(), 15);
    EXPECT_EQ(a.CaptionOffsetY(), -210.5f);
    EXPECT_EQ(a.CaptionHeight(), 195);
    EXPECT_EQ(a.CaptionWidth(), 1000);
    EXPECT_EQ(a.WeightOffsetX(), -30);
    EXPECT_EQ(a.WeightOffsetY(), 200);
    EXPECT_EQ(a.WeightHeight(), 180);
    EXPECT_EQ(a.WeightWidth(), 90);
    EXPECT_FALSE(a.Dirty());
    // Three arcs with one segment each. The segments are made during the read, as the table holds
    // none of them.
    EXPECT_EQ(back->Vectors.Count(), 3);
    EXPECT_EQ(Count(QStringLiteral("Vector")), 0); // single segments are not stored

    const Notation &n = *back->Notations.Item(1);
    EXPECT_EQ(n.Caption, QStringLiteral("Don't forget"));
    EXPECT_EQ(n.Top(), 100);
    EXPECT_EQ(n.Left(), 200);
    EXPECT_EQ(n.Width(), 1200);
    EXPECT_EQ(n.Height(), 600);
    EXPECT_EQ(n.Font, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(n.Size, 10);
    EXPECT_TRUE(n.Bold);
    EXPECT_TRUE(n.Strikethrough);
    EXPECT_FALSE(n.Italics);
    EXPECT_EQ(n.BackColor, 0xFFEEDD);
    EXPECT_EQ(n.ForeColor, 0x123456);
    EXPECT_EQ(n.Alignment, 2);
    EXPECT_EQ(n.BorderStyle, 1);
    EXPECT_EQ(n.Tag, QStringLiteral("O'Neil"));
    EXPECT_FALSE(n.Dirty());
    EXPECT_TRUE(Net.messages.Messages().isEmpty());
}

// Follows one arc from straight to bent, through a read and a second save, and back to straight.
TEST_P(WorkflowStore, AnArcSplitTwiceStoresItsSegmentsInChainOrderAndNoneWhenStraight)
{
    Net.Lay(*in);
    const auto first = in->Vectors()->Item(1);
    first->SetX1(100);
    first->SetY1(50);
    first->SetX2(900);
    first->SetY2(450);
    // A split cuts the segment at its midpoint and returns the new far half. The first split turns
    // (100,50)-(900,450) into two parts meeting at (500,250); the second halves the near part
    // again at (300,150).
    const auto last = in->InsertVector(first.get());
    const auto middle = in->InsertVector(first.get()); // made last, lies in the middle
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    // In order of creation the piece starting at 500 would come before the one starting at 300.
    // The rows must follow the chain from end to end instead.
    EXPECT_EQ(VectorRows(*in), (QList<QStringList>{{"100", "50", "300", "150"},
                                                   {"300", "150", "500", "250"},
                                                   {"500", "250", "900", "450"}}));
    EXPECT_EQ(Count(QStringLiteral("Vector")), 3);

    // Read back, the segments come in chain order; a save of the workflow as read (its
    // segments not chained on a diagram) keeps that order.
    const auto back = Headless->ReadWorkflow(Net.workflow->RecId);
    ASSERT_TRUE(back);
    const Arc &arc = *back->Arcs.Item(1);
    EXPECT_EQ(Segments(arc), (QStringList{"100,50,300,150", "300,150,500,250", "500,250,900,450"}));
    // Keys are numbered through the whole workflow and not per arc: the first arc takes Vector1 to
    // Vector3, so the second arc's only segment is Vector4.
    EXPECT_EQ(arc.Vectors()->KeyAt(2), QStringLiteral("Vector2"));
    EXPECT_EQ(arc.Vectors()->KeyAt(3), QStringLiteral("Vector3"));
    EXPECT_EQ(back->Arcs.Item(2)->Vectors()->KeyAt(1), QStringLiteral("Vector4"));
    // A segment's Tag holds the key of the arc it belongs to.
    EXPECT_EQ(arc.Vectors()->Item(3)->Tag, arc.Key);
    const QList<QStringList> stored = VectorRows(*in);
    // The arc read back has the same row id as the one in the net, so the rows can be compared
    // through either.
    ASSERT_EQ(Headless->SaveWorkFlow(*back), 0);
    EXPECT_EQ(VectorRows(*in), stored);

    // Removing both added segments leaves a single one. A single segment is not stored, so this
    // save must also delete the three old rows.
    in->RemoveVector(middle.get());
    in->RemoveVector(last.get());
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    EXPECT_TRUE(VectorRows(*in).isEmpty());
    EXPECT_EQ(Count(QStringLiteral("Vector")), 0);
}

TEST_P(WorkflowStore, DeleteWorkflowLeavesNoRowOfItInAnyTable)
{
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    const qint32 id = Net.workflow->RecId;
    // Its token game: a property with an option, a case, a token holding its own value.
    auto property = korvale::NewPropertyItem(QStringLiteral("Size"), 0, QStringLiteral("1"));
    // The option gives PropertyOption a row, a table two steps away from the workflow: option,
    // property, place.
    property->AddOption(QStringLiteral("One"), QStringLiteral("1"));
    start->TokenProperties->Add(property, property->Name);
    // Possible only after the save above, as the properties are stored under the place's row id.
    ASSERT_EQ(Store->SaveTokenProperties(*start), 0);
    auto workCase = Net.Case(QStringLiteral("Case1"));
    ASSERT_EQ(Store->SaveWorkcase(*workCase), 0);
    const auto token = Net.workflow->CreateToken(start.get(), nullptr, workCase);
    // Differs from the property's own value of 1, so the token has a value of its own to store in
    // PropertyValue.
    token->CustomProperties()->Item(1)->Value = QStringLiteral("5");
    ASSERT_EQ(Store->SaveToken(*token), 0);
    // A second workflow, whose rows stay.
    const auto other = std::make_shared<Workflow>(Net.context);
    other->CreateArc(Net.AddPlace(QStringLiteral("P"), other).get(),
                     Net.AddTransition(QStringLiteral("T"), plxUser, other).get(), plxInArc);
    ASSERT_EQ(Store->SaveWorkFlow(*other), 0);
    // The arc is bent only now, because the first save stored a straight arc and left Vector
    // empty; the second save fills the table.
    Net.Lay(*in);
    in->InsertVector(in->Vectors()->Item(1).get());
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    // Proves that each table has rows to lose. Without this check the counts of 0 below could pass
    // with nothing deleted.
    for (const char *table :
         {"Vector", "TokenProperty", "PropertyOption", "Workcase", "Token", "PropertyValue"})
        ASSERT_GT(Count(QLatin1String(table)), 0) << table;

    ASSERT_EQ(Store->DeleteWorkflow(id), 0);
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT \"Id\" FROM \"Workflow\" WHERE \"Id\" = ?"), {id}).isEmpty());
    for (const char *table : {"Transition", "Place", "Arc", "Notation"})
        EXPECT_TRUE(Rows(QStringLiteral("SELECT \"Id\" FROM \"%1\" WHERE \"WorkflowId\" = ?")
                             .arg(QLatin1String(table)),
                         {id})
                        .isEmpty())
            << table;
    // These counts take in the whole table, which works because the second workflow stores no rows
    // in any of them.
    for (const char *table :
         {"Vector", "TokenProperty", "PropertyOption", "Workcase", "Token", "PropertyValue"})
        EXPECT_EQ(Count(QLatin1String(table)), 0) << table;
    // What remains is exactly the second workflow with its one arc, place and transition.
    EXPECT_EQ(Count(QStringLiteral("Workflow")), 1);
    EXPECT_EQ(Count(QStringLiteral("Arc")), 1);
    EXPECT_EQ(Count(QStringLiteral("Place")), 1);
    EXPECT_EQ(Count(QStringLiteral("Transition")), 1);
    EXPECT_EQ(Net.workflow->RecId, id); // no object changed
}

INSTANTIATE_TEST_SUITE_P(Backends, WorkflowStore, ::testing::Values(SQLite, PostgreSQL),
                         korvale::testing::CaseName());

// The rest runs on SQLite only: the statements are the same on every database.
class WorkflowStoreRules : public WorkflowStore
{
};

// A context without a connection stands beside the connected one, so the tables can still be
// looked at to prove that nothing arrived.
TEST_P(WorkflowStoreRules, WithoutAConnectionNothingIsWrittenAndEveryWriterSays999)
{
    const auto aloneContext = std::make_shared<Context>();
    const auto alone = aloneContext->Persistence();
    EXPECT_EQ(alone->SaveWorkFlow(*Net.workflow), PLXRDB::NoConnection);
    EXPECT_EQ(alone->DeleteWorkflow(1), PLXRDB::NoConnection);
    EXPECT_EQ(alone->SaveTokenProperties(*start), PLXRDB::NoConnection);
    WorkCase workCase;
    EXPECT_EQ(alone->SaveWorkcase(workCase), PLXRDB::NoConnection);
    Token token;
    EXPECT_EQ(alone->SaveToken(token), PLXRDB::NoConnection);
    EXPECT_EQ(alone->SaveTokenPropertyValues(token), PLXRDB::NoConnection);
    // One message for each of the six writers called above, in identical words. Reading, further
    // down, adds none.
    EXPECT_EQ(Net.messages.Messages(), QStringList(6, NoConnectionMessage));
    EXPECT_EQ(Net.messages.Prompts.at(0).title, QStringLiteral("Plexaran"));
    // A refused save must leave the workflow marked and without an id, so that a later save with a
    // connection still stores it.
    EXPECT_TRUE(Net.workflow->Dirty());
    EXPECT_EQ(Net.workflow->RecId, 0);
    EXPECT_EQ(Count(QStringLiteral("Workflow")), 0);
    // Reading without a connection finds nothing, silently.
    EXPECT_EQ(alone->ReadWorkflow(1), nullptr);
    EXPECT_EQ(alone->ReadTokenProperties(1), nullptr);
    EXPECT_EQ(Net.messages.Messages().size(), 6);
}

TEST_P(WorkflowStoreRules, AFailedSaveLeavesTheRowsTheIdsAndTheChangedFlags)
{
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    const qint32 buyId = buy->RecId;
    // A new place and a renamed one; then the notes can't be written.
    const auto added = Net.AddPlace(QStringLiteral("Added"));
    start->SetName(QStringLiteral("Begun"));
    buy->SetLeft(10);
    Net.workflow->SetDirty(true);
    // With its table gone, the save fails at the notes, as the message shows, and everything
    // written for the other parts has to be taken back.
    ASSERT_EQ(Connection->ExecuteSQL(QStringLiteral("DROP TABLE \"Notation\"")), 0);

    EXPECT_NE(Store->SaveWorkFlow(*Net.workflow), 0);
    ASSERT_EQ(Net.messages.Messages().size(), 1);
    EXPECT_TRUE(Net.messages.Messages().at(0).contains(QStringLiteral("Notation")))
        << Net.messages.Messages().at(0).toStdString();
    // Neither the new name Begun nor the place Added is there: the rows stand as the first save
    // left them.
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"Name\" FROM \"Place\" ORDER BY \"Id\"")),
              (QList<QStringList>{{"Start"}, {"O'Hara"}}));
    // Ids given out during the failed save must not stay in the objects, or the next save would
    // look for rows that do not exist.
    EXPECT_EQ(added->RecId, 0);
    EXPECT_TRUE(buy->Dirty());
    EXPECT_TRUE(Net.workflow->Dirty());
    EXPECT_EQ(buy->RecId, buyId);

    // A new workflow that fails is not half there either.
    Workflow fresh(Net.context);
    // The Notation table is still missing, so this single note is enough to make the save of a new
    // workflow fail.
    fresh.Notations.Add(std::make_shared<Notation>(), QStringLiteral("Notation1"));
    EXPECT_NE(Store->SaveWorkFlow(fresh), 0);
    EXPECT_EQ(fresh.RecId, 0);
    EXPECT_EQ(Count(QStringLiteral("Workflow")), 1);
}

TEST_P(WorkflowStoreRules, RemovedPartsLoseTheirRowsAndWhatHangsOnThem)
{
    // The arc is split so that it has segment rows; a straight one would leave nothing in Vector
    // to be removed.
    Net.Lay(*in);
    in->InsertVector(in->Vectors()->Item(1).get());
    auto property = korvale::NewPropertyItem(QStringLiteral("Size"), 0, QStringLiteral("1"));
    property->AddOption(QStringLiteral("One"), QStringLiteral("1"));
    start->TokenProperties->Add(property, property->Name);
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    ASSERT_EQ(Store->SaveTokenProperties(*start), 0);
    // Noted down before the parts are taken out, for the look-ups by id afterwards.
    const qint32 startId = start->RecId, inId = in->RecId, holdId = hold->RecId;

    // The control deletes a place with its arcs, and a transition.
    std::shared_ptr<Arc> arc = in;
    // Takes the local copy, so the fixture's own pointer to the arc is kept apart from whatever
    // the call does to its argument.
    Net.workflow->z_RemoveArc(arc);
    Net.workflow->Places.Remove(start->Key);
    // StartPlace shares ownership of the place. Left set, it would keep the removed place alive
    // and its name would go into the workflow row, which is expected to be empty below.
    Net.workflow->StartPlace.reset();
    Net.workflow->Transitions.Remove(hold->Key);
    Net.workflow->SetDirty(true);
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT \"Id\" FROM \"Place\" WHERE \"Id\" = ?"), {startId}).isEmpty());
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT \"Id\" FROM \"Arc\" WHERE \"Id\" = ?"), {inId}).isEmpty());
    EXPECT_TRUE(Rows(QStringLiteral("SELECT \"Id\" FROM \"Transition\" WHERE \"Id\" = ?"), {holdId})
                    .isEmpty());
    // The removed arc was the only bent one, and the removed place the only one with token
    // properties, so all three tables must be empty.
    EXPECT_EQ(Count(QStringLiteral("Vector")), 0);
    EXPECT_EQ(Count(QStringLiteral("TokenProperty")), 0);
    EXPECT_EQ(Count(QStringLiteral("PropertyOption")), 0);
    EXPECT_EQ(Count(QStringLiteral("Arc")), 2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"StartPlaceName\" FROM \"Workflow\"")),
              (QList<QStringList>{{""}}));
}

TEST_P(WorkflowStoreRules, AStoredWorkflowThatIsNotDirtyKeepsItsRowButSavesItsParts)
{
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    // With the mark missing, the workflow's row keeps its 0. The transition marks itself in
    // SetLeft and is written all the same, so parts do not depend on the workflow's mark.
    Net.workflow->KeepHistory = true; // not marked
    buy->SetLeft(50);
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"KeepHistory\" FROM \"Workflow\"")),
              (QList<QStringList>{{"0"}}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"CtlLeft\" FROM \"Transition\" WHERE \"Id\" = ?"),
                   {buy->RecId}),
              (QList<QStringList>{{"50"}}));
    EXPECT_EQ(Count(QStringLiteral("Transition")), 3);

    // A workflow whose row another user deleted is stored anew, parts and all.
    ASSERT_EQ(Headless->DeleteWorkflow(Net.workflow->RecId), 0);
    // The objects still carry the ids of the deleted rows. The save must notice that the
    // workflow's row is gone and insert it and its parts again instead of updating nothing.
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    // The id 1 of the deleted row is not given out again, so the workflow gets 2.
    EXPECT_EQ(Net.workflow->RecId, 2);
    EXPECT_EQ(Count(QStringLiteral("Transition")), 3);
    const auto again = Headless->ReadWorkflow(2);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Arcs.Count(), 3);
}

TEST_P(WorkflowStoreRules, ReadingAMissingIdYieldsNothingAndArcsWithoutTheirEndsAreLeftOut)
{
    // A missing row is no error: the result is null, no message appears, and the context's current
    // workflow stays unset.
    EXPECT_EQ(Headless->ReadWorkflow(42), nullptr);
    EXPECT_TRUE(HeadlessContext->CurrentWorkflow.isNull());

    Workflow empty(Net.context);
    // Saved without being marked: a workflow that has no row yet is stored in any case.
    ASSERT_EQ(Store->SaveWorkFlow(empty), 0);
    const auto bare = Headless->ReadWorkflow(empty.RecId);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->Loaded);
    EXPECT_TRUE(bare->Places.IsEmpty());
    EXPECT_EQ(bare->StartPlace, nullptr);
    EXPECT_EQ(bare->EndPlace(), nullptr);

    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    // No place has the id 999, so the arc has lost one of its ends.
    ASSERT_EQ(
        Connection->ExecuteSQL(
            QStringLiteral("UPDATE \"Arc\" SET \"PlaceId\" = 999 WHERE \"Id\" = ?"), {in->RecId}),
        0);
    const auto back = Headless->ReadWorkflow(Net.workflow->RecId);
    ASSERT_TRUE(back);
    // The arc is dropped silently and the others move up, so Buy->O'Hara is now the first.
    ASSERT_EQ(back->Arcs.Count(), 2);
    EXPECT_EQ(back->Arcs.Item(1)->Name(), QStringLiteral("Buy->O'Hara"));
    EXPECT_TRUE(Net.messages.Messages().isEmpty());
}

// A Null in a column that needs a value ends the whole read with an exception instead of skipping
// the place.
TEST_P(WorkflowStoreRules, ANullInAPlaceRowFailsTheReadWithItsError)
{
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    ASSERT_EQ(Connection->ExecuteSQL(QStringLiteral("UPDATE \"Place\" SET \"CtlTop\" = NULL")), 0);
    try {
        Headless->ReadWorkflow(Net.workflow->RecId);
        // Reached only when nothing was thrown; without it the test would pass if the error failed
        // to appear.
        ADD_FAILURE() << "no error";
    } catch (const korvale::Error &e) {
        EXPECT_EQ(e.Number, korvale::ErrorNumber::InvalidUseOfNull);
    }
    // A Null selection type and caption height are allowed.
    ASSERT_EQ(Connection->ExecuteSQL(
                  QStringLiteral("UPDATE \"Place\" SET \"CtlTop\" = 1, \"SelectionType\" = NULL")),
              0);
    const auto back = Headless->ReadWorkflow(Net.workflow->RecId);
    ASSERT_TRUE(back);
    // Start was saved with LIFO, so FIFO here can come only from the handling of Null.
    EXPECT_EQ(back->Places.Item(1)->SelectionType, plxSelectionTypeFIFO);
}

TEST_P(WorkflowStoreRules, SubWorkflowsLoadWithoutADiagramAndASelfContainingOneLoadsOnce)
{
    // Both workflows are saved before the links are set, because SubflowId needs their row ids; a
    // further save then stores the links.
    const auto inner = std::make_shared<Workflow>(Net.context);
    Net.AddPlace(QStringLiteral("In"), inner);
    ASSERT_EQ(Store->SaveWorkFlow(*inner), 0);
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    buy->SubflowId = inner->RecId;
    sell->SubflowId = Net.workflow->RecId; // the workflow within itself
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);

    const auto back = Headless->ReadWorkflow(Net.workflow->RecId);
    ASSERT_TRUE(back);
    // The embedded workflow is the transition's Object, already read together with the outer one.
    const auto sub = std::dynamic_pointer_cast<Workflow>(back->Transitions.Item(1)->Object());
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->RecId, inner->RecId);
    EXPECT_EQ(sub->Places.Item(1)->Name(), QStringLiteral("In"));
    // The read does not descend into a workflow it is already reading. The transition keeps the id
    // of its sub-workflow but has no object, so code that uses Object must allow for null.
    EXPECT_EQ(back->Transitions.Item(2)->Object(), nullptr);
    EXPECT_EQ(back->Transitions.Item(2)->SubflowId, Net.workflow->RecId);
    EXPECT_EQ(Net.messages.Messages(),
              QStringList(QStringLiteral("The workflow %1 contains itself as a sub-workflow; it "
                                         "is read once.")
                              .arg(Net.workflow->RecId)));
    // The read that began last made its workflow current.
    EXPECT_EQ(HeadlessContext->CurrentWorkflow.data(), sub.get());
    // The context refers to a reader at most while a read is going on; leaving it set would point
    // later reads at a finished one.
    EXPECT_EQ(HeadlessContext->Reader, nullptr);

    // The diagram's own persistence object reads through itself, not through the diagram.
    ASSERT_TRUE(Store->ReadWorkflow(Net.workflow->RecId));
    EXPECT_TRUE(Net.diagram.reads.isEmpty());
}

// Positions and sizes beyond the canvas, written by another program or a damaged file, are
// moved to its edge as they are read, with one message, so that the workflow can be shown.
TEST_P(WorkflowStoreRules, PositionsBeyondTheCanvasAreMovedToItsEdgeWithAMessage)
{
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    // Writes to the tables directly, past the objects and their setters. Table and column names
    // are put into the text because SQL cannot bind them; the value and the id are bound.
    const auto set = [this](const char *table, const char *column, const QVariant &value,
                            qint64 id) {
        EXPECT_EQ(
            Connection->ExecuteSQL(QStringLiteral(R"(UPDATE "%1" SET "%2" = ? WHERE "Id" = ?)")
                                       .arg(QLatin1String(table), QLatin1String(column)),
                                   {value, id}),
            0);
    };
    set("Place", "CtlTop", 2147483648.0, start->RecId);
    set("Transition", "CaptionOffsetLeft", -1e10, buy->RecId);
    set("Arc", "WeightOffsetX", 3e38, in->RecId);
    set("Notation", "Top", qint64(4000000000), note->RecId);
    // Yields the id of the new row, which the expected message names. This is the arc's only
    // stored segment, so the arc is read with one segment and not with an additional straight one.
    const auto segment = Connection->InsertRow(
        QStringLiteral(
            R"(INSERT INTO "Vector" ("ArcId", "X1", "Y1", "X2", "Y2") VALUES (?, ?, ?, ?, ?))"),
        {in->RecId, 1e12, 20, 30, -100000000});
    ASSERT_TRUE(segment);

    const auto back = Headless->ReadWorkflow(Net.workflow->RecId);
    ASSERT_TRUE(back);
    // Values are moved to the nearer edge with their sign kept: 2147483648 becomes 100000000 and
    // -1e10 becomes -100000000. Both edges are exact as float, so they can be compared directly.
    EXPECT_EQ(back->Places.Item(1)->Top(), 100000000.0f);
    EXPECT_EQ(back->Transitions.Item(1)->CaptionOffsetLeft(), -100000000.0f);
    EXPECT_EQ(back->Arcs.Item(1)->WeightOffsetX(), 100000000.0f);
    EXPECT_EQ(back->Notations.Item(1)->Top(), 100000000);
    const auto segments = back->Arcs.Item(1)->Vectors();
    ASSERT_EQ(segments->Count(), 1);
    EXPECT_EQ(segments->Item(1)->X1(), 100000000.0f);
    // This value lies exactly on the edge, so it is allowed: it stays as it is and does not appear
    // in the message.
    EXPECT_EQ(segments->Item(1)->Y2(), -100000000.0f);
    EXPECT_NO_THROW(CheckCanvasRange(*back));
    // One message lists all the values, in the order notes, transitions, places, segments, arcs
    // and not in the order they were set above. Each is named with its original value.
    EXPECT_EQ(Net.messages.Messages(),
              QStringList(
                  QStringLiteral(
                      "The workflow %1 holds positions or sizes outside the canvas, which reaches "
                      "100000000 twips either way from its origin; they were moved to its edge: "
                      "note %2 Top 4000000000; transition %3 \"Buy\" CaptionOffsetLeft -1e+10; "
                      "place %4 \"Start\" CtlTop 2147483648; segment %5 of arc %6 X1 1e+12; arc %6 "
                      "WeightOffsetX 3e+38.")
                      .arg(Net.workflow->RecId)
                      .arg(note->RecId)
                      .arg(buy->RecId)
                      .arg(start->RecId)
                      .arg(*segment)
                      .arg(in->RecId)));
}

// Workflows 1 to n, each but the last with one transition that embeds the next.
void StoreChain(korvale::DBConnection &connection, int n)
{
    // Counts from 1 to n: the recursion adds 1 as long as the last number is below n. Both
    // statements start with it, so both bind n first.
    const QString numbers = QStringLiteral(
        "WITH RECURSIVE \"Number\"(\"I\") AS (SELECT 1 UNION ALL SELECT \"I\" + 1 FROM "
        "\"Number\" WHERE \"I\" < ?) ");
    ASSERT_EQ(connection.ExecuteSQL(
                  numbers + QStringLiteral("INSERT INTO \"Workflow\" (\"Id\", \"GUID\", "
                                           "\"RunStyle\") SELECT \"I\", 'G' || \"I\", 0 "
                                           "FROM \"Number\""),
                  {n}),
              0)
        << connection.LastError().toStdString();
    ASSERT_EQ(
        connection.ExecuteSQL(
            numbers + QStringLiteral(
                          "INSERT INTO \"Transition\" (\"WorkflowId\", \"Name\", \"SubflowId\", "
                          "\"OutputType\", \"TriggerType\", \"Duration\", \"DurationStdDev\", "
                          "\"CtlTop\", \"CtlLeft\", \"InputPosition\", \"OutputPosition\", "
                          "\"CaptionOffsetTop\", \"CaptionOffsetLeft\", \"EnabledImageKey\", "
                          "\"DisabledImageKey\") SELECT \"I\", 'Run', \"I\" + 1, 0, 0, 0, 0, 0, "
                          "0, 4, 2, 0, 0, 'TransitionEnabled', 'Transition' FROM \"Number\" "
                          "WHERE \"I\" < ?"),
            {n, n}),
        0)
        << connection.LastError().toStdString();
}

// How many workflows deep the chain was read.
int Depth(std::shared_ptr<Workflow> workflow)
{
    // Counts the workflow passed in as well, so one without transitions gives 1 and a null pointer
    // 0. The walk also ends at a transition whose sub-workflow was not read, as its Object is
    // null.
    int depth = 0;
    for (; workflow; ++depth)
        workflow =
            workflow->Transitions.IsEmpty()
                ? nullptr
                : std::dynamic_pointer_cast<Workflow>(workflow->Transitions.Item(1)->Object());
    return depth;
}

TEST_P(WorkflowStoreRules, AChainOfSubWorkflowsIsReadDownToTheNestingLimitWithAMessage)
{
    StoreChain(*Connection, 10000);
    // Workflows 1 to 100 are read and 101 is not, which is the pair the message names.
    EXPECT_EQ(Depth(Headless->ReadWorkflow(1)), PLXRDB::MaxNesting);
    EXPECT_EQ(Net.messages.Messages(),
              QStringList(QStringLiteral("The sub-workflow 101 of the workflow 100 lies more than "
                                         "100 workflows deep; it is not read.")));
    // A read from further down reaches as deep again.
    EXPECT_EQ(Depth(Headless->ReadWorkflow(9950)), 51);
    EXPECT_EQ(Net.messages.Messages().size(), 1);
}

// The statements SQLite runs during the call.
int StatementsDuring(korvale::DBConnection &connection, const std::function<void()> &call)
{
    // Qt hands out the SQLite connection as a QVariant holding a sqlite3 pointer, so constData is
    // a pointer to that pointer. The type name is checked first, as the cast has no check of its
    // own.
    const QVariant handle = connection.Connection().driver()->handle();
    EXPECT_STREQ(handle.typeName(), "sqlite3*");
    sqlite3 *db = *static_cast<sqlite3 *const *>(handle.constData());
    int statements = 0;
    // SQLite calls the function as each statement starts to run and passes the address of the
    // counter as its second argument. The lambda captures nothing, which lets it serve as a C
    // callback.
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void *count, void *, void *) {
            ++*static_cast<int *>(count);
            return 0;
        },
        &statements);
    call();
    // Takes the callback off again before the counter goes out of scope, since SQLite would
    // otherwise keep writing to its address.
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return statements;
}

// Each table is read once, whatever the size of the workflow: its places' token properties
// with their options, and its arcs' segments, come in one query each.
TEST_P(WorkflowStoreRules, ReadingAWorkflowRunsTheSameStatementsWhateverItsSize)
{
    // Builds and stores a workflow of the given number of place, transition and arc groups, and
    // returns its row id. Each group carries its own number in its values, so a mix-up between
    // groups can be seen.
    const auto store = [this](int nodes) {
        const auto net = std::make_shared<Workflow>(Net.context);
        std::vector<std::shared_ptr<Place>> places;
        for (int i = 1; i <= nodes; ++i) {
            const auto place = Net.AddPlace(QStringLiteral("P%1").arg(i), net);
            const auto step = Net.AddTransition(QStringLiteral("T%1").arg(i), plxUser, net);
            const auto arc = net->CreateArc(place.get(), step.get(), plxInArc);
            // A second segment beside the one the arc starts with, because a single segment would
            // not be stored and the Vector query would have nothing to return.
            auto bend = std::make_shared<Vector>();
            // The key must be new within the whole workflow, so it is asked for just before the
            // segment is added.
            bend->Key = net->NextVectorKey();
            bend->Arc = arc.get();
            bend->SetX1(float(i));
            net->Vectors.Add(bend, bend->Key);
            auto lots =
                korvale::NewPropertyItem(QStringLiteral("Lots"), korvale::PropertyType::Number, i);
            lots->AddOption(QStringLiteral("Some"), i);
            place->TokenProperties->Add(lots, lots->Name);
            places.push_back(place);
        }
        EXPECT_EQ(Store->SaveWorkFlow(*net), 0);
        // Comes after the save of the workflow, which gives the places the row ids their
        // properties are stored under.
        for (const auto &place : places)
            EXPECT_EQ(Store->SaveTokenProperties(*place), 0);
        return net->RecId;
    };
    const qint32 small = store(1);
    const qint32 large = store(12);
    std::shared_ptr<Workflow> back;
    const int statements =
        StatementsDuring(*Connection, [&] { back = Headless->ReadWorkflow(small); });
    // The same number for 1 group and for 12: one query per place or arc would add statements with
    // every group. The second read replaces the first in back, so the checks below look at the
    // large workflow.
    EXPECT_EQ(StatementsDuring(*Connection, [&] { back = Headless->ReadWorkflow(large); }),
              statements);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Places.Count(), 12);
    // Running few statements is not enough: each property, option and segment must also have
    // reached the right place or arc, which the number i shows.
    for (int i = 1; i <= 12; ++i) {
        const auto &lots = *back->Places.Item(i)->TokenProperties->Item(QStringLiteral("Lots"));
        EXPECT_EQ(lots.Value.toInt(), i);
        ASSERT_EQ(lots.Options.Count(), 1);
        EXPECT_EQ(lots.Options.Item(1)->Value.toInt(), i);
        const auto segments = back->Arcs.Item(i)->Vectors();
        ASSERT_EQ(segments->Count(), 2);
        EXPECT_EQ(segments->Item(2)->X1(), float(i));
    }
}

// Deriving from WorkflowStore takes over its net and helpers but not its tests, as googletest ties
// a test to the suite it names. So the tests above are not run a second time here.
INSTANTIATE_TEST_SUITE_P(Backends, WorkflowStoreRules, ::testing::Values(SQLite),
                         korvale::testing::CaseName());

// Another program holds the database's write lock past the wait: each writer says in the
// host's words what it did not store, and changes no row and no object; once the other
// program has finished, the same writers store.
class BusyWorkflowStore : public korvale::testing::ShortBusyWait, public WorkflowStore
{
};

TEST_P(BusyWorkflowStore, AWriterThatCanNotGetTheDatabaseSaysWhatItDidNotStore)
{
    using korvale::testing::BusyMessage;
    ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    const qint32 id = Net.workflow->RecId;
    const auto added = Net.AddPlace(QStringLiteral("Added"));
    Net.workflow->SetDirty(true);
    // The message about the save names the workflow by this key, while the deletion, which is
    // given just an id, names the row.
    Net.workflow->Key = QStringLiteral("Trend");
    WorkCase workCase;
    workCase.Name = QStringLiteral("Case 1");
    // Read before the lock is taken, for comparison with the rows while the other program holds
    // it.
    const QList<QStringList> places = Rows(QStringLiteral("SELECT \"Name\" FROM \"Place\""));
    {
        // Lives in a block of its own, so that the lock is given up before the second round of
        // writes begins.
        korvale::testing::WriteLockHolder other(Connection->CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        EXPECT_NE(Store->SaveWorkFlow(*Net.workflow), 0);
        EXPECT_NE(Store->DeleteWorkflow(id), 0);
        EXPECT_NE(Store->SaveTokenProperties(*start), 0);
        EXPECT_NE(Store->SaveWorkcase(workCase), 0);
        EXPECT_EQ(Net.messages.Messages(),
                  (QStringList{BusyMessage(QStringLiteral("The workflow Trend was not saved")),
                               BusyMessage(QStringLiteral("The workflow of row 1 was not deleted")),
                               BusyMessage(QStringLiteral(
                                   "The token properties of place Start were not saved")),
                               BusyMessage(QStringLiteral("The work case Case 1 was not saved"))}));
        EXPECT_EQ(Net.messages.Prompts.at(0).title, QStringLiteral("Plexaran"));
        EXPECT_EQ(added->RecId, 0);
        EXPECT_TRUE(Net.workflow->Dirty());
        EXPECT_EQ(workCase.RecId, 0);
        // Reading still works while the write lock is held elsewhere, and it finds the same
        // places.
        EXPECT_EQ(Rows(QStringLiteral("SELECT \"Name\" FROM \"Place\"")), places);
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    // The same objects are saved again without any repair in between: the failed attempt left the
    // mark on the workflow and the new place without an id, so nothing is skipped.
    EXPECT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
    EXPECT_NE(added->RecId, 0);
    EXPECT_EQ(Store->SaveWorkcase(workCase), 0);
    EXPECT_NE(workCase.RecId, 0);
    EXPECT_EQ(Store->DeleteWorkflow(id), 0);
    EXPECT_EQ(Count(QStringLiteral("Place")), 0);
    // Still the four messages from the locked round; the writes that succeeded added none.
    EXPECT_EQ(Net.messages.Messages().size(), 4);
}

INSTANTIATE_TEST_SUITE_P(Backends, BusyWorkflowStore, ::testing::Values(SQLite),
                         korvale::testing::CaseName());

} // namespace
} // namespace plxr::testing
