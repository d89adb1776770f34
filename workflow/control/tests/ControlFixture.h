#pragma once

#include "core/Global.h"
#include "platform/TestDialogs.h"
#include "workflow/control/DiagramCanvas.h"
#include "workflow/control/Plexaran.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Elbow.h"
#include "workflow/model/Notation.h"
#include "workflow/model/Place.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/Workflow.h"

#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace plxr::testing {

// Every emission of a signal of the control, with its arguments; for signals whose arguments
// Qt's signal spy cannot keep (model objects).
// The number of the Error the call raises; 0 when it raises none.
inline long ErrorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const korvale::Error &e) {
        return e.Number;
    }
    return 0;
}

template <typename... Args>
std::shared_ptr<QList<std::tuple<std::decay_t<Args>...>>> Record(Plexaran &sender,
                                                                 void (Plexaran::*signal)(Args...))
{
    auto calls = std::make_shared<QList<std::tuple<std::decay_t<Args>...>>>();
    QObject::connect(&sender, signal, [calls](Args... args) {
        calls->append(std::tuple<std::decay_t<Args>...>(args...));
    });
    return calls;
}

// A diagram control in a context of its own, the dialog double, and a workflow of that
// context to build before attaching it.
class ControlTest : public ::testing::Test
{
protected:
    ControlTest() { control->resize(640, 480); }

    std::shared_ptr<Place> AddPlace(const QString &name, float left, float top)
    {
        auto place = std::make_shared<Place>(context);
        addNode(*place, net->Places, QStringLiteral("Place"), name, left, top);
        net->Places.Add(place, place->Key);
        return place;
    }

    std::shared_ptr<Transition> AddTransition(const QString &name, float left, float top)
    {
        auto transition = std::make_shared<Transition>(context);
        addNode(*transition, net->Transitions, QStringLiteral("Transition"), name, left, top);
        net->Transitions.Add(transition, transition->Key);
        return transition;
    }

    // An arc from the place into the transition, or from the transition into the place.
    std::shared_ptr<Arc> Join(Place &place, Transition &transition)
    {
        return net->CreateArc(&place, &transition, plxInArc);
    }
    std::shared_ptr<Arc> Join(Transition &transition, Place &place)
    {
        return net->CreateArc(&place, &transition, plxOutArc);
    }

    // Splits the arc's only segment into three, as a stored arc with two bend points loads:
    // the segments run through the points given.
    void Bend(Arc &arc, QPointF first, QPointF second)
    {
        const std::shared_ptr<Vector> start = arc.Vectors()->Item(1);
        start->SetX2(float(first.x()));
        start->SetY2(float(first.y()));
        QPointF from = first;
        for (const QPointF &to : {second, QPointF(start->X1() + 3000, start->Y1())}) {
            auto segment = std::make_shared<Vector>();
            segment->Key = korvale::NextKey(net->Vectors, QStringLiteral("Vector"));
            segment->Arc = &arc;
            segment->SetX1(float(from.x()));
            segment->SetY1(float(from.y()));
            segment->SetX2(float(to.x()));
            segment->SetY2(float(to.y()));
            net->Vectors.Add(segment, segment->Key);
            from = to;
        }
    }

    std::shared_ptr<Notation> AddNote(const QString &caption, qint32 left, qint32 top)
    {
        auto note = std::make_shared<Notation>();
        note->Workflow = net.get();
        note->Key = korvale::NextKey(net->Notations, QStringLiteral("Notation"));
        note->Caption = caption;
        note->SetLeft(left);
        note->SetTop(top);
        note->SetWidth(1200);
        note->SetHeight(600);
        net->Notations.Add(note, note->Key);
        return note;
    }

    void Attach() { control->SetWorkflow(net); }

    DiagramCanvas &Canvas() const { return *control->ChartArea(); }
    // The elements of an array other than its template.
    static int Elements(const ElementArray &array) { return int(array.Elements().size()) - 1; }

    korvale::TestDialogs messages;
    std::shared_ptr<Context> context = std::make_shared<Context>();
    std::unique_ptr<Plexaran> control = std::make_unique<Plexaran>(nullptr, context);
    std::shared_ptr<Workflow> net = std::make_shared<Workflow>(context);

private:
    template <typename Collection>
    void addNode(Node &node, const Collection &nodes, const QString &kind, const QString &name,
                 float left, float top)
    {
        node.Workflow = net.get();
        node.Key = korvale::NextKey(nodes, kind);
        node.SetName(name);
        node.SetCaption(name);
        node.SetLeft(left);
        node.SetTop(top);
    }
};

// Start -> T1 -> Middle -> T2 -> End, attached, with Start the start place and End the end
// place.
class StartToEndTest : public ControlTest
{
protected:
    StartToEndTest()
    {
        Join(*start, *t1);
        Join(*t1, *middle);
        Join(*middle, *t2);
        Join(*t2, *end);
        net->StartPlace = start;
        net->SetEndPlace(end);
        Attach();
    }

    std::shared_ptr<Place> start = AddPlace(QStringLiteral("Start"), 600, 1200);
    std::shared_ptr<Transition> t1 = AddTransition(QStringLiteral("T1"), 2400, 1200);
    std::shared_ptr<Place> middle = AddPlace(QStringLiteral("Middle"), 4200, 1200);
    std::shared_ptr<Transition> t2 = AddTransition(QStringLiteral("T2"), 6000, 1200);
    std::shared_ptr<Place> end = AddPlace(QStringLiteral("End"), 7800, 1200);
};

} // namespace plxr::testing
