/*
 * Changes the chain of segments behind an arc, or copies the arc to another place and transition.
 * Inserting and removing both relink the neighbouring segments first, then the bend points, then
 * update the workflow's collections, and end with Draw, which closes gaps and puts the handles on
 * the joints. The links between segments and bend points are weak, so they keep nothing alive; the
 * workflow's Vectors and Elbows do that.
 */
#include "core/Global.h"
#include "platform/VB.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Diagram.h"
#include "workflow/model/Elbow.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/Workflow.h"

// Splitting and joining an arc's segments, and copying an arc.
namespace plxr {

namespace {

// Swaps the caller's raw pointer for the shared one the workflow holds, found by key; the links
// and comparisons in the callers need that shared pointer.
std::shared_ptr<Vector> owned(plxr::Workflow &workflow, const Vector *segment)
{
    if (!segment)
        throw ObjectNotSetError();
    return workflow.Vectors.Item(segment->Key);
}

} // namespace

std::shared_ptr<Vector> Arc::InsertVector(Vector *pobjVector)
{
    plxr::Workflow &wf = workflow();
    const std::shared_ptr<Vector> old = owned(wf, pobjVector);
    Diagram *diagram = m_context->CurrentDiagram;
    if (!diagram)
        throw ObjectNotSetError();

    // The bend point first: it is the step that can fail, and nothing has changed yet.
    auto elbow = std::make_shared<Elbow>(*m_context);
    auto added = std::make_shared<Vector>();
    added->LineControl = diagram->NewLineControl();
    added->Arc = this;

    // Splitting A in a chain A, B gives A, N, B: N links back to A and on to B, and B's back link
    // moves from A to N. The old follower is read before old->OutVector is overwritten.
    const auto next = old->OutVector.lock();
    added->InVector = old;
    if (next)
        next->InVector = added;
    added->OutVector = next;
    old->OutVector = added;
    // A bend point at the old segment's end now sits at the end of the added one. The new bend
    // point is not linked yet, so this loop cannot catch it.
    for (const auto &entry : Elbows())
        if (entry.value->InVector.lock() == old)
            entry.value->InVector = added;

    elbow->InVector = old;
    elbow->OutVector = added;

    // The far end is copied before the old segment is cut back: 0 to 1000 becomes 0 to 500 and 500
    // to 1000.
    added->SetX2(old->X2());
    added->SetY2(old->Y2());
    const double midX = (double(old->X1()) + double(old->X2())) / 2;
    const double midY = (double(old->Y1()) + double(old->Y2())) / 2;
    old->SetX2(float(midX));
    old->SetY2(float(midY));
    added->SetX1(float(midX));
    added->SetY1(float(midY));
    added->SetLineWidth(old->LineWidth());

    added->Key = wf.NextVectorKey();
    if (added->LineControl)
        added->LineControl->SetTag(added->Key);
    if (elbow->Handle) {
        elbow->Handle->BringToFront();
        elbow->SetLeft(float(midX - double(elbow->Handle->Width()) / 2));
        elbow->SetTop(float(midY - double(elbow->Handle->Height()) / 2));
        elbow->Handle->SetTag(elbow->Key);
    }
    // Draw finds segments and bend points through these collections, so both go in before it runs.
    wf.Vectors.Add(added, added->Key);
    wf.Elbows.Add(elbow, elbow->Key);

    m_dirty = true;
    added->SetVisible(true);
    Draw();
    wf.SetDirty(true);
    return added;
}

void Arc::RemoveVector(Vector *pobjVector)
{
    plxr::Workflow &wf = workflow();
    const std::shared_ptr<Vector> removed = owned(wf, pobjVector);
    const auto previous = removed->InVector.lock();
    const auto next = removed->OutVector.lock();
    if (previous)
        previous->OutVector = next;
    if (next)
        next->InVector = previous;

    {
        // A separate collection, so wf.Elbows can lose entries while this one is walked.
        const ElbowCollection elbows = Elbows();
        if (elbows.Count() == 1) {
            wf.Elbows.Remove(elbows.Item(1)->Key);
        } else {
            // Removing B from A, B, C drops the bend point between A and B and hands the one
            // between B and C over to A. Removing A drops its bend point, since no earlier segment
            // can take it.
            for (const auto &entry : elbows) {
                Elbow &elbow = *entry.value;
                if (elbow.OutVector.lock() == removed)
                    wf.Elbows.Remove(elbow.Key);
                else if (elbow.InVector.lock() == removed && previous)
                    elbow.InVector = previous;
                else if (elbow.InVector.lock() == removed)
                    wf.Elbows.Remove(elbow.Key);
            }
        }
    }
    wf.Vectors.Remove(removed->Key);
    removed->LineControl.reset();

    wf.SetDirty(true);
    m_dirty = true;
    Draw();
}

std::shared_ptr<Arc> Arc::Clone(plxr::Workflow *pobjWorkflow, plxr::Place *pobjPlace,
                                plxr::Transition *pobjTransition)
{
    if (!pobjWorkflow || !pobjPlace || !Place)
        throw ObjectNotSetError();
    auto copy = std::make_shared<Arc>(m_context);
    copy->Workflow = pobjWorkflow;
    copy->Place = pobjPlace;
    copy->Transition = pobjTransition;
    copy->Key = pobjWorkflow->NextArcKey();
    pobjWorkflow->Arcs.Add(copy, copy->Key);

    // The texts go straight into the fields: SetWeight would also clear the diagram's current
    // element.
    copy->ArcDirection = ArcDirection;
    copy->m_captionHeight = m_captionHeight;
    copy->m_captionOffsetX = m_captionOffsetX;
    copy->m_captionOffsetY = m_captionOffsetY;
    copy->m_captionWidth = m_captionWidth;
    copy->m_guard = m_guard;
    copy->m_weight = m_weight;
    copy->StdPath = StdPath;
    copy->m_weightHeight = m_weightHeight;
    copy->m_weightOffsetX = m_weightOffsetX;
    copy->m_weightOffsetY = m_weightOffsetY;
    copy->m_weightWidth = m_weightWidth;
    copy->Tag = Tag;

    // The copy's segments are this arc's moved as the place moved, in whole twips.
    const double dx = korvale::vb::Round(double(pobjPlace->Left()) - double(Place->Left()));
    const double dy = korvale::vb::Round(double(pobjPlace->Top()) - double(Place->Top()));
    const auto segments = Vectors();
    const int count = segments ? segments->Count() : 0;
    // Runs at least once, so the copy of an arc without segments still gets one, left at its
    // initial coordinates.
    for (int i = 1; i <= std::max(count, 1); ++i) {
        auto segment = std::make_shared<Vector>();
        segment->Key = pobjWorkflow->NextVectorKey();
        segment->Arc = copy.get();
        pobjWorkflow->Vectors.Add(segment, segment->Key);
        if (i > count)
            continue;
        const Vector &from = *segments->Item(i);
        segment->SetX1(float(double(from.X1()) + dx));
        segment->SetY1(float(double(from.Y1()) + dy));
        segment->SetX2(float(double(from.X2()) + dx));
        segment->SetY2(float(double(from.Y2()) + dy));
    }
    copy->m_dirty = true;
    return copy;
}

} // namespace plxr
