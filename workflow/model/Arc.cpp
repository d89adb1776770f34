/*
 * Keeps one connection between a place and a transition in step with its picture on the diagram.
 * Draw is the centre: it reads the connectors of the two ends, stretches the chain of segments
 * between them, then sets the bend points and labels from the segments it has just laid out.
 * Setters store a value and, depending on the property, push it to a label, mark the arc dirty or
 * call Draw. Segments and bend points are looked up in a workflow on each use, so no list of them
 * is kept here that could go stale.
 */
#include "workflow/model/Arc.h"

#include "workflow/model/Context.h"
#include "workflow/model/Diagram.h"
#include "workflow/model/Elbow.h"
#include "workflow/model/PLXRGlobal.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/Workflow.h"

#include <QPointF>
#include <optional>

namespace plxr {

Arc::Arc(std::shared_ptr<Context> context) : m_context(std::move(context)) {}

Arc::~Arc() = default;

// For steps that cannot go on without a workflow, such as InsertVector and RemoveVector; it throws
// where Draw and the collections test the pointer and carry on.
plxr::Workflow &Arc::workflow() const
{
    if (!Workflow)
        throw ObjectNotSetError();
    return *Workflow;
}

QString Arc::Name() const
{
    if (!Place || !Transition)
        return Key;
    // Any direction but plxInArc reads as an output arc, so ends named P (place) and T
    // (transition) give "P->T" for an input arc and "T->P" otherwise.
    return ArcDirection == plxInArc ? Place->Name() + QLatin1String("->") + Transition->Name()
                                    : Transition->Name() + QLatin1String("->") + Place->Name();
}

void Arc::SetWeight(const QString &pstrWeight)
{
    m_weight = pstrWeight;
    if (WeightLabel) {
        WeightLabel->SetCaption(m_weight);
        AutoSizeLabel(*WeightLabel, *m_context);
        WeightLabel->SetVisible(!m_weight.isEmpty() && Workflow && Workflow->ShowWeights);
    }
    if (Diagram *diagram = m_context->CurrentDiagram)
        diagram->ClearCurrentControl();
}

// The label text is not touched here: Draw writes it through drawLabels, so on a hidden arc the
// new guard reaches the label at the first Draw after the arc is shown.
void Arc::SetGuard(const QString &pstrGuard)
{
    m_guard = pstrGuard;
    m_dirty = true;
    if (m_visible)
        Draw();
}

template <typename F> void Arc::forEachSegment(F &&f) const
{
    if (!Workflow)
        return;
    for (const auto &segment : Workflow->SegmentsOf(*this))
        f(segment);
}

template <typename F> void Arc::forEachElbow(F &&f) const
{
    if (const plxr::Workflow *workflow = m_context->CurrentWorkflow)
        for (const auto &elbow : workflow->ElbowsOf(*this))
            f(elbow);
}

// Showing the arc does not lay it out. Draw returns at once while the arc is hidden, so a caller
// that moved the ends meanwhile has to call Draw after this.
void Arc::SetVisible(bool pblnVisible)
{
    forEachSegment([pblnVisible](const auto &segment) { segment->SetVisible(pblnVisible); });
    m_visible = pblnVisible;
    if (CaptionLabel)
        CaptionLabel->SetVisible(pblnVisible);
    if (Workflow && WeightLabel)
        WeightLabel->SetVisible(Workflow->ShowWeights && pblnVisible);
}

// Leaves m_selected alone, which lets Setfocus and RemoveFocus change the look without changing
// the selection.
void Arc::setLook(bool selected)
{
    forEachSegment([selected](const auto &segment) { segment->SetLineWidth(selected ? 2 : 1); });
    forEachElbow([selected](const auto &elbow) { elbow->SetVisible(selected); });
}

void Arc::SetSelected(bool pblnSelected)
{
    setLook(pblnSelected);
    m_selected = pblnSelected;
}

void Arc::Setfocus()
{
    setLook(true);
}

void Arc::RemoveFocus()
{
    setLook(false);
}

void Arc::SetCaptionOffsetX(float offset)
{
    m_captionOffsetX = offset;
    m_dirty = true;
}

void Arc::SetCaptionOffsetY(float offset)
{
    m_captionOffsetY = offset;
    m_dirty = true;
}

void Arc::SetWeightOffsetX(float offset)
{
    m_weightOffsetX = offset;
    Draw();
    m_dirty = true;
}

void Arc::SetWeightOffsetY(float offset)
{
    m_weightOffsetY = offset;
    Draw();
    m_dirty = true;
}

void Arc::SetCaptionHeight(float height)
{
    if (CaptionLabel)
        CaptionLabel->SetHeight(height);
    m_captionHeight = height;
}

void Arc::SetCaptionWidth(float width)
{
    if (CaptionLabel)
        CaptionLabel->SetWidth(width);
    m_captionWidth = width;
}

void Arc::SetWeightHeight(float height)
{
    if (WeightLabel)
        WeightLabel->SetHeight(height);
    m_weightHeight = height;
}

void Arc::SetWeightWidth(float width)
{
    if (WeightLabel)
        WeightLabel->SetWidth(width);
    m_weightWidth = width;
}

void Arc::Draw()
{
    if (!m_visible)
        return;
    const bool in = ArcDirection == plxInArc;
    if (Place && Transition) {
        // The arc leaves its source by the output connector and enters its target by the input
        // connector, so an input arc pairs the transition's InConnector with the place's
        // OutConnector.
        CanvasImage *transitionEnd =
            (in ? Transition->InConnector : Transition->OutConnector).get();
        CanvasImage *placeEnd = (in ? Place->OutConnector : Place->InConnector).get();
        for (CanvasImage *connector : {transitionEnd, placeEnd})
            if (connector)
                connector->SetVisible(Place->Visible());
    }
    Segments segments;
    forEachSegment(
        [&segments](const std::shared_ptr<Vector> &segment) { segments.append(segment.get()); });
    // Segments come before bend points and labels, which read the end points set here.
    drawSegments(segments);
    forEachElbow([this](const std::shared_ptr<Elbow> &bend) {
        Elbow &elbow = *bend;
        const auto incoming = elbow.InVector.lock();
        try {
            if (incoming && elbow.Handle) {
                // Centres the handle on the joint: with Y2 at 1000 and a handle 120 high, the top
                // goes to 940.
                elbow.SetTop(float(double(incoming->Y2()) - double(elbow.Handle->Height()) / 2));
                elbow.SetLeft(float(double(incoming->X2()) - double(elbow.Handle->Width()) / 2));
            }
        } catch (const korvale::Error &) {
            // A bend point without its outgoing segment stays where it is.
        }
        elbow.SetVisible(m_selected);
    });
    drawLabels(segments.isEmpty() ? nullptr : segments.first());
}

// The outer ends of the chain follow the connectors of the ends; inner joints keep their
// places. Where the two ends at a joint differ, the later segment in Vectors order decides.
void Arc::drawSegments(const Segments &segments)
{
    const Node *source = ArcDirection == plxInArc ? static_cast<const Node *>(Place.data())
                                                  : static_cast<const Node *>(Transition.data());
    const Node *target = ArcDirection == plxInArc ? static_cast<const Node *>(Transition.data())
                                                  : static_cast<const Node *>(Place.data());
    // Gives no point when the end is missing or its connector position raises a library error; the
    // outer end of the chain then keeps its coordinates.
    const auto point = [](const Node *node, bool output) -> std::optional<QPointF> {
        if (!node)
            return std::nullopt;
        try {
            return output ? QPointF(OutConnectorX(*node), OutConnectorY(*node))
                          : QPointF(InConnectorX(*node), InConnectorY(*node));
        } catch (const korvale::Error &) {
            return std::nullopt;
        }
    };
    const std::optional<QPointF> start = point(source, true);
    const std::optional<QPointF> end = point(target, false);
    // If A ends at x 500 and its follower B starts at 700, with A earlier in Vectors, A is moved
    // to 700 and B then reads 700 back. With B earlier, B moves to 500. A segment with neither
    // link runs straight from source to target.
    for (Vector *each : segments) {
        Vector &segment = *each;
        if (const auto previous = segment.InVector.lock()) {
            segment.SetX1(previous->X2());
            segment.SetY1(previous->Y2());
        } else if (start) {
            segment.SetX1(float(start->x()));
            segment.SetY1(float(start->y()));
        }
        if (const auto next = segment.OutVector.lock()) {
            segment.SetX2(next->X1());
            segment.SetY2(next->Y1());
        } else if (end) {
            segment.SetX2(float(end->x()));
            segment.SetY2(float(end->y()));
        }
        try {
            segment.Draw();
        } catch (const korvale::Error &) {
            // A segment not laid out yet has no line.
        }
    }
}

// The labels stand by the middle of the first segment; the guard shows in brackets while the
// workflow shows guards, the weight while it shows weights.
void Arc::drawLabels(const Vector *first)
{
    if (first) {
        // From (1000, 1000) to (3000, 2000) the middle is (2000, 1500); with the default offsets
        // the guard label is centred at y 1300 and the weight label at 1700.
        const double midX = (double(first->X1()) + double(first->X2())) / 2;
        const double midY = (double(first->Y1()) + double(first->Y2())) / 2;
        const auto place = [](CanvasLabel *label, double x, double y) {
            if (!label)
                return;
            label->SetLeft(float(x - double(label->Width()) / 2));
            label->SetTop(float(y - double(label->Height()) / 2));
        };
        place(CaptionLabel.get(), midX + m_captionOffsetX, midY + m_captionOffsetY);
        place(WeightLabel.get(), midX + m_weightOffsetX, midY + m_weightOffsetY);
    }
    if (!Workflow)
        return;
    if (CaptionLabel) {
        // An empty guard hides the label rather than showing a bare pair of brackets; a guard of
        // x>1 shows as [x>1].
        if (m_guard.isEmpty() || !Workflow->ShowGuards) {
            CaptionLabel->SetVisible(false);
        } else {
            CaptionLabel->SetCaption(QLatin1Char('[') + m_guard + QLatin1Char(']'));
            CaptionLabel->SetVisible(true);
            AutoSizeLabel(*CaptionLabel, *m_context);
        }
    }
    if (WeightLabel)
        WeightLabel->SetVisible(Workflow->ShowWeights && !m_weight.isEmpty());
}

std::shared_ptr<VectorCollection> Arc::Vectors() const
{
    if (!Workflow)
        return nullptr;
    // A fresh collection of the shared segments: removing from it does not change the workflow,
    // and the workflow's own collection can change while a caller walks this one.
    auto vectors = std::make_shared<VectorCollection>();
    forEachSegment([&vectors](const std::shared_ptr<Vector> &segment) {
        vectors->Add(segment, segment->Key);
    });
    return vectors;
}

ElbowCollection Arc::Elbows() const
{
    ElbowCollection elbows;
    forEachElbow([&elbows](const std::shared_ptr<Elbow> &elbow) { elbows.Add(elbow, elbow->Key); });
    return elbows;
}

} // namespace plxr
