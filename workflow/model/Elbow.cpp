/*
 * Keeps a bend point's handle and the two segment ends it joins at one position. The segments are
 * held weakly and locked for each move, and a move ends by passing the dirty mark on to them.
 */
#include "workflow/model/Elbow.h"

#include "core/Global.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Diagram.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Vector.h"
#include "workflow/model/Workflow.h"

namespace plxr {

namespace {

std::pair<std::shared_ptr<Vector>, std::shared_ptr<Vector>> joined(const Elbow &elbow)
{
    auto in = elbow.InVector.lock();
    auto out = elbow.OutVector.lock();
    if (!in || !out)
        throw ObjectNotSetError();
    return {std::move(in), std::move(out)};
}

} // namespace

Elbow::Elbow(const Context &context)
{
    Diagram *diagram = context.CurrentDiagram;
    const auto workflow = diagram ? diagram->Workflow() : nullptr;
    if (!workflow)
        throw ObjectNotSetError();
    // The checks above come first, so a failed construction makes no handle and takes no key.
    Handle = diagram->NewHandleControl();
    Key = workflow->NextElbowKey();
    if (Handle) {
        Handle->SetTag(Key);
        Handle->SetVisible(false);
    }
}

Elbow::~Elbow() = default;

void Elbow::SetLeft(float left)
{
    // Both segments are locked before anything changes, so a missing one leaves position and
    // handle as they were.
    const auto [in, out] = joined(*this);
    m_left = left;
    float width = 0;
    if (Handle) {
        Handle->SetLeft(left);
        width = Handle->Width();
    }
    // A left of 100 and a width of 90 put the joint at 145; without a handle it lies at left
    // itself.
    in->SetX2(float(double(left) + double(width) / 2));
    out->SetX1(in->X2());
    SetDirty(true);
}

void Elbow::SetTop(float top)
{
    const auto [in, out] = joined(*this);
    m_top = top;
    float height = 0;
    if (Handle) {
        Handle->SetTop(top);
        height = Handle->Height();
    }
    in->SetY2(float(double(top) + double(height) / 2));
    out->SetY1(in->Y2());
    SetDirty(true);
}

void Elbow::SetVisible(bool visible)
{
    m_visible = visible;
    if (Handle)
        Handle->SetVisible(visible);
}

void Elbow::SetDirty(bool dirty)
{
    m_dirty = dirty;
    // Clearing the mark stays local: the segments and arcs keep theirs.
    if (!dirty)
        return;
    if (const auto in = InVector.lock(); in && in->Arc)
        in->Arc->SetDirty(true);
    if (const auto out = OutVector.lock())
        out->SetDirty(true);
}

} // namespace plxr
