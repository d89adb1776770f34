#pragma once

#include "strategy/SubflowCheck.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace plxr {
class Arc;
class Node;
class Plexaran;
class Place;
class Transition;
} // namespace plxr

namespace korvale {

class FuzzySet;
class Strategies;
class Strategy;

// Builds a strategy's net in the diagram that shows it: the skeleton of a new strategy, and
// for each object of the view dropped on the canvas the transition that stands for it with
// the places and arcs that carry its inputs and outputs, laid out around it in twips. The
// strategy engine evaluates the net by exactly what is set here (each transition's object
// class, object name and action, the places and the arc guards).
class StrategyNetBuilder
{
public:
    explicit StrategyNetBuilder(plxr::Plexaran &diagram);

    // The strategy whose net the diagram shows; the builders mark it changed.
    std::function<Strategy *()> CurrentStrategy;
    // The price series the chart shows: dropped, it is captioned "Chart Price".
    std::function<QObject *()> ChartPriceSeries;
    // The links between workflows that the sub-strategy cycle check follows.
    std::function<QList<SubflowLink>()> SubflowLinks;

    // A new strategy of the view, named "Strategy" made unique among the strategies and added
    // to them, with a new net drawn in the diagram whose transition "Transition1" becomes
    // "BeginCase" (the start of every case). The net is stored at once and its id becomes the
    // strategy's WorkflowId; the strategy's row follows when it is saved. A current strategy
    // whose own settings changed is saved first.
    std::shared_ptr<Strategy> NewStrategy(Strategies &strategies, qint32 viewId);

    // Builds what a dropped object of the view stands for at the canvas point (twips), by the
    // object's class; an object of another class inserts nothing.
    void Drop(const std::shared_ptr<QObject> &object, float x, float y);

    void InsertDataSeries(const std::shared_ptr<QObject> &series);
    void InsertFuzzySet(const std::shared_ptr<FuzzySet> &set);
    void InsertFuzzyOperator(const std::shared_ptr<QObject> &fuzzyOperator);
    void InsertPriceSeries(const std::shared_ptr<QObject> &series);
    void InsertMacro(const std::shared_ptr<QObject> &macro);
    // A transition that runs the dropped strategy's whole net, between an "In-Socket" and an
    // "Out-Socket" place. Refused with a message when the insertion would make a workflow
    // contain itself. A dropped strategy not yet loaded gets its net read, and stays marked
    // not loaded.
    void InsertSubStrategy(const std::shared_ptr<Strategy> &strategy);

    // A place takes one incoming arc: a second one drawn into it is refused with a message and
    // deleted again. True when the arc stays.
    bool KeepOneInArc(plxr::Arc &arc);

private:
    void clearSelection();
    // Selected, added to the selection and drawn.
    void finish(plxr::Node &node);
    std::shared_ptr<plxr::Arc> arc(plxr::Node &from, plxr::Node &to, const QString &guard = {});
    // An arc from "BeginCase" to the place, when the net has that transition.
    void fromBeginCase(plxr::Place &place);
    // The transition of an object: its class, name, object and pictures.
    std::shared_ptr<plxr::Transition> insertTransition(const QString &caption,
                                                       const std::shared_ptr<QObject> &object,
                                                       const QString &className);
    // The fuzzy operator and the macro: arcs from the selected places, the transition named
    // by joining their names with `joint` (when there are any).
    void joinSelectedPlaces(plxr::Transition &transition, const QString &joint);
    void markStrategyChanged();

    plxr::Plexaran &m_diagram;
};

} // namespace korvale
