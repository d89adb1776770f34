/*
 * Builds a small workflow in a context without a control, saves it to a temporary SQLite file,
 * reads it back through the control and checks pixels of the drawn canvas. SetUp opens the file
 * and gives its connection to the control, then Store saves through a second context on that
 * connection, so what the tests see comes from the database. Both tests turn positions in twips
 * into picture pixels through the canvas mapping.
 */
#include "workflow/control/tests/ControlFixture.h"
#include "workflow/control/tests/WorkflowFile.h"
#include "workflow/model/PLXRDB.h"

#include <QImage>
#include <QScrollBar>

// The control as a host uses it: a workflow stored in the database is read through the
// control's persistence object, attached, and shown; the picture on the canvas is checked.
namespace plxr::testing {
namespace {

class StoredWorkflowDemo : public ControlTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(file.Open());
        control->PLXRDB()->SetConnection(file.connection);
        storedId = Store();
        ASSERT_NE(storedId, 0);
    }

    // Start -> Buy -> Long -> Hold -> Exit -> Sell -> End, the arc into Exit bent, with a
    // note: seven nodes in a row, stored by a host without a diagram.
    qint32 Store()
    {
        auto headless = std::make_shared<Context>();
        auto workflow = std::make_shared<Workflow>(headless);
        headless->CurrentWorkflow = workflow.get();
        std::shared_ptr<Node> previous;
        const QStringList names{"Start", "Buy", "Long", "Hold", "Exit", "Sell", "End"};
        for (int i = 0; i < names.size(); ++i) {
            std::shared_ptr<Node> node;
            // Places and transitions alternate, since each arc below joins one of each. Keys count
            // per kind: i = 4 gives Place3 (4 / 2 + 1) and i = 5 gives Transition3.
            if (i % 2 == 0) {
                auto place = std::make_shared<Place>(headless);
                place->Key = QStringLiteral("Place%1").arg(i / 2 + 1);
                workflow->Places.Add(place, place->Key);
                node = place;
            } else {
                auto transition = std::make_shared<Transition>(headless);
                transition->Key = QStringLiteral("Transition%1").arg(i / 2 + 1);
                workflow->Transitions.Add(transition, transition->Key);
                node = transition;
            }
            node->Workflow = workflow.get();
            node->SetName(names[i]);
            node->SetCaption(names[i]);
            node->SetLeft(float(600 + i * 1500));
            node->SetTop(i == 4 ? 3000 : 1200);
            if (previous) {
                // CreateArc takes the place first whichever way the arc runs; the kind gives the
                // direction. At i = 1 the place is the previous node, Start, and the arc to Buy is
                // plxInArc; at i = 2 it is the new node, Long, and the arc from Buy is plxOutArc.
                auto *place = dynamic_cast<Place *>(i % 2 == 0 ? node.get() : previous.get());
                auto *transition =
                    dynamic_cast<Transition *>(i % 2 == 0 ? previous.get() : node.get());
                workflow->CreateArc(place, transition, i % 2 == 0 ? plxOutArc : plxInArc);
            }
            previous = node;
        }
        // Item counts from 1, so this is the arc made at i = 4, from Hold to Exit; the first test
        // looks it up by the same number.
        workflow->Arcs.Item(4)->SetGuard(QStringLiteral("stop"));
        workflow->ShowGuards = true;
        workflow->StartPlace = workflow->Places.Item(1);
        workflow->SetEndPlace(workflow->Places.Item(4));
        auto note = std::make_shared<Notation>();
        note->Key = QStringLiteral("Notation1");
        note->Workflow = workflow.get();
        note->Caption = QStringLiteral("Long only, one position at a time");
        note->BorderStyle = 1;
        note->SetLeft(600);
        note->SetTop(4200);
        note->SetWidth(2400);
        note->SetHeight(600);
        workflow->Notations.Add(note, note->Key);
        headless->Persistence()->SetConnection(file.connection);
        // 0 doubles as the failure value that SetUp checks for, so the id is returned only after a
        // save that reported success.
        if (headless->Persistence()->SaveWorkFlow(*workflow) != 0)
            return 0;
        return workflow->RecId;
    }

    // At 15 twips to a pixel the control spans 15000 by 7500 twips, enough for the last node at
    // left 9600 and the note ending at 4200 + 600 = 4800. Nodes placed further out would need a
    // larger size.
    QImage Render()
    {
        control->resize(1000, 500);
        control->show();
        return Canvas().grab().toImage();
    }

    // The pixel at a canvas point, twips.
    static QColor At(const QImage &image, const CanvasMapping &mapping, QPointF twips)
    {
        return image.pixelColor(mapping.ToPixel(twips).toPoint());
    }

    WorkflowFile file;
    qint32 storedId = 0;
};

TEST_F(StoredWorkflowDemo, AStoredWorkflowShowsEveryNodeArcAndNote)
{
    const auto stored = control->PLXRDB()->ReadWorkflow(storedId);
    ASSERT_NE(stored, nullptr);
    control->SetWorkflow(stored);
    ASSERT_EQ(stored->Places.Count() + stored->Transitions.Count(), 7);
    ASSERT_EQ(stored->Arcs.Count(), 6);
    const QImage picture = Render();
    const CanvasMapping mapping = Canvas().Mapping();
    const QColor white(Qt::white);

    for (const auto &entry : stored->Places) {
        const Place &place = *entry.value;
        const QPointF corner(place.Left(), place.Top());
        // The ring of the place picture, its empty middle.
        EXPECT_LT(At(picture, mapping, corner + QPointF(2.5 * 15, 16 * 15)).lightness(), 80)
            << place.Name().toStdString();
        EXPECT_EQ(At(picture, mapping, corner + QPointF(16 * 15, 16 * 15)), white);
    }
    for (const auto &entry : stored->Transitions) {
        const Transition &transition = *entry.value;
        const QPointF corner(transition.Left(), transition.Top());
        EXPECT_EQ(At(picture, mapping, corner + QPointF(8 * 15, 16 * 15)), QColor(225, 225, 225))
            << transition.Name().toStdString();
        EXPECT_LT(At(picture, mapping, corner + QPointF(2.5 * 15, 16 * 15)).lightness(), 80);
    }
    // Each straight piece of an arc is probed at its midpoint. The limit of 200 instead of 80
    // leaves room for a thin line that shares its pixel with the white around it.
    for (const auto &entry : stored->Vectors) {
        const Vector &segment = *entry.value;
        const QPointF middle((segment.X1() + segment.X2()) / 2, (segment.Y1() + segment.Y2()) / 2);
        EXPECT_LT(At(picture, mapping, middle).lightness(), 200) << entry.key.toStdString();
        EXPECT_TRUE(segment.LineControl->Visible());
    }
    // Captions, the guard in brackets and the note are written in dark text.
    const auto inked = [&](const CanvasLabel &label) {
        // One dark pixel inside the label's rectangle is enough, so this shows that something is
        // written there, not which text; the guard's wording is compared separately.
        const QRect area =
            mapping.ToPixel(QRectF(label.Left(), label.Top(), label.Width(), label.Height()))
                .toRect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (picture.pixelColor(x, y).lightness() < 100)
                    return true;
        return false;
    };
    for (const auto &entry : stored->Places)
        EXPECT_TRUE(inked(*entry.value->CaptionLabel)) << entry.key.toStdString();
    for (const auto &entry : stored->Transitions)
        EXPECT_TRUE(inked(*entry.value->CaptionLabel)) << entry.key.toStdString();
    const Arc &guarded = *stored->Arcs.Item(4);
    EXPECT_EQ(guarded.CaptionLabel->Caption(), "[stop]");
    EXPECT_TRUE(inked(*guarded.CaptionLabel));
    EXPECT_TRUE(inked(*stored->Notations.Item(1)->TextControl));
    // Reading, attaching and showing a workflow must not count as a change to it.
    EXPECT_FALSE(control->Dirty());
}

TEST_F(StoredWorkflowDemo, ScrollingShowsThePartOfTheDiagramBelow)
{
    control->SetWorkflow(control->PLXRDB()->ReadWorkflow(storedId));
    const auto exit = control->Workflow()->Places.Item(3);
    // Scroll values are twips: at 1500 the top of the row at 1200 is above the view, while Exit's
    // top at 3000 lands on pixel (3000 - 1500) / 15 = 100.
    control->VScroll()->setValue(1500);
    const QImage picture = Render();
    const QPoint middle = Canvas().Mapping().ToPixel(QPointF(exit->Left(), exit->Top())).toPoint();
    EXPECT_EQ(middle.y(), (3000 - 1500) / 15);
    EXPECT_LT(picture.pixelColor(middle + QPoint(2, 16)).lightness(), 80);
}

} // namespace
} // namespace plxr::testing
