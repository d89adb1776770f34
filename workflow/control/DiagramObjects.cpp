/*
 * Gives the control one way to read the key and the selected flag of model objects and to set that
 * flag, whatever their kind. Each function tries the model classes in turn with dynamic_cast and
 * acts on the first that fits; an object that fits none gets an empty or false answer, or is left
 * alone. A new kind of object therefore needs a branch in each of the three chains.
 */
#include "workflow/control/DiagramObjects.h"

#include "core/Global.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Elbow.h"
#include "workflow/model/Node.h"
#include "workflow/model/Notation.h"
#include "workflow/model/Vector.h"

namespace plxr {

QString KindOf(const Object &object)
{
    return korvale::GetKeyFromPath(object.Class());
}

QString KeyOf(const Object &object)
{
    if (const auto *node = dynamic_cast<const Node *>(&object))
        return node->Key;
    if (const auto *arc = dynamic_cast<const Arc *>(&object))
        return arc->Key;
    if (const auto *segment = dynamic_cast<const Vector *>(&object))
        return segment->Key;
    if (const auto *elbow = dynamic_cast<const Elbow *>(&object))
        return elbow->Key;
    if (const auto *note = dynamic_cast<const Notation *>(&object))
        return note->Key;
    return {};
}

bool IsSelected(const Object &object)
{
    if (const auto *node = dynamic_cast<const Node *>(&object))
        return node->Selected();
    if (const auto *arc = dynamic_cast<const Arc *>(&object))
        return arc->Selected();
    // The arc is tested first, so a segment that belongs to no arc reads as not selected.
    if (const auto *segment = dynamic_cast<const Vector *>(&object))
        return segment->Arc && segment->Selected();
    if (const auto *elbow = dynamic_cast<const Elbow *>(&object))
        return elbow->Selected();
    if (const auto *note = dynamic_cast<const Notation *>(&object))
        return note->Selected();
    return false;
}

void MarkSelected(Object &object, bool selected)
{
    // In the segment branch the arc is part of the condition, so a segment without one goes on to
    // the later tests instead of being marked.
    if (auto *node = dynamic_cast<Node *>(&object))
        node->SetSelected(selected);
    else if (auto *arc = dynamic_cast<Arc *>(&object))
        arc->SetSelected(selected);
    else if (auto *segment = dynamic_cast<Vector *>(&object); segment && segment->Arc)
        segment->SetSelected(selected);
    else if (auto *elbow = dynamic_cast<Elbow *>(&object))
        elbow->SetSelected(selected);
    else if (auto *note = dynamic_cast<Notation *>(&object))
        note->SetSelected(selected);
}

} // namespace plxr
