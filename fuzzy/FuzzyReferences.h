#pragma once

#include <QString>

namespace korvale {

class View;

// The strategy nets of a view refer to fuzzy sets by name (a transition whose
// ObjectClassName is "FuzzySet" carries the set's name in ObjectName) and to their
// predicates by the guards of the arcs from such a transition to its places. Renaming a set
// or a predicate rewrites those references, both in the stored rows of the view's
// strategies (tables Transition and Arc, one statement each) and in the nets of the
// strategies already loaded, which are then saved. The strategy engine implements this; the
// results are not reported back.
class FuzzyReferences
{
public:
    virtual ~FuzzyReferences() = default;
    // Transitions of the view's strategies with ObjectClassName "FuzzySet" and ObjectName
    // equal to oldName (exactly, in loaded nets) take newName.
    virtual void RenameFuzzySet(const View &view, const QString &oldName,
                                const QString &newName) = 0;
    // Out-arcs (ArcDirection 2, transition to place) of the view's transitions that embed
    // the set setName and whose Guard equals oldPredicate (exactly, in loaded nets) take
    // newPredicate.
    virtual void RenamePredicate(const View &view, const QString &setName,
                                 const QString &oldPredicate, const QString &newPredicate) = 0;
};

} // namespace korvale
