#pragma once

#include "core/Global.h"
#include "fuzzy/FuzzyLogic.h"
#include "fuzzy/FuzzySet.h"
#include "fuzzy/FuzzySets.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Place.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

#include <initializer_list>

// Strategy nets and fuzzy sets made in a few lines, for the tests and the benchmark.
namespace korvale::testing {

// A strategy net built as the diagram control builds one: places and transitions keyed and
// named in their workflow, arcs made by the workflow.
class Net
{
public:
    explicit Net(const std::shared_ptr<plxr::Context> &context)
        : Workflow(std::make_shared<plxr::Workflow>(context)), m_context(context)
    {
    }

    std::shared_ptr<plxr::Place> Place(const QString &name)
    {
        auto place = std::make_shared<plxr::Place>(m_context);
        place->Workflow = Workflow.get();
        place->Key = NextKey(Workflow->Places, QStringLiteral("Place"));
        place->SetName(name);
        Workflow->Places.Add(place, place->Key);
        return place;
    }
    // The start and end places of a strategy net.
    std::shared_ptr<plxr::Place> Start()
    {
        Workflow->StartPlace = Place(QStringLiteral("Start"));
        return Workflow->StartPlace;
    }
    std::shared_ptr<plxr::Place> End()
    {
        Workflow->SetEndPlace(Place(QStringLiteral("End")));
        return Workflow->EndPlace();
    }
    // A transition standing for the object of the class and name ("" for none).
    std::shared_ptr<plxr::Transition>
    Transition(const QString &name, const QString &objectClass = {}, const QString &objectName = {})
    {
        auto transition = std::make_shared<plxr::Transition>(m_context);
        transition->Workflow = Workflow.get();
        transition->Key = NextKey(Workflow->Transitions, QStringLiteral("Transition"));
        transition->SetName(name);
        transition->ObjectClassName = objectClass;
        transition->ObjectName = objectName;
        Workflow->Transitions.Add(transition, transition->Key);
        return transition;
    }
    std::shared_ptr<plxr::Arc> In(const std::shared_ptr<plxr::Place> &place,
                                  const std::shared_ptr<plxr::Transition> &transition,
                                  const QString &guard = {}, const QString &weight = {})
    {
        auto arc = Workflow->CreateArc(place.get(), transition.get(), plxr::plxInArc);
        arc->SetGuard(guard);
        if (!weight.isEmpty())
            arc->SetWeight(weight);
        return arc;
    }
    std::shared_ptr<plxr::Arc> Out(const std::shared_ptr<plxr::Transition> &transition,
                                   const std::shared_ptr<plxr::Place> &place,
                                   const QString &guard = {})
    {
        auto arc = Workflow->CreateArc(place.get(), transition.get(), plxr::plxOutArc);
        arc->SetGuard(guard);
        return arc;
    }
    // A transition with no object from one place to another.
    std::shared_ptr<plxr::Transition> Pass(const QString &name,
                                           const std::shared_ptr<plxr::Place> &from,
                                           const std::shared_ptr<plxr::Place> &to)
    {
        auto transition = Transition(name);
        In(from, transition);
        Out(transition, to);
        return transition;
    }

    std::shared_ptr<plxr::Workflow> Workflow;

private:
    std::shared_ptr<plxr::Context> m_context;
};

struct Triangle
{
    const char *predicate;
    float a, b, c;
};

// A fuzzy set of triangle functions, added to the current view's sets.
inline std::shared_ptr<FuzzySet> TriangleSet(const QString &name, bool defuzzifier,
                                             std::initializer_list<Triangle> triangles)
{
    auto set = std::make_shared<FuzzySet>();
    set->SetName(name);
    set->SetDefuzzifier(defuzzifier);
    for (const Triangle &t : triangles) {
        const auto f = set->CreateFunction(FuncStyle::Triangle, QString::fromLatin1(t.predicate));
        f->PointA = t.a;
        f->PointB = t.b;
        f->PointC = t.c;
    }
    CurrentFuzzySets()->Add(set);
    return set;
}

} // namespace korvale::testing
