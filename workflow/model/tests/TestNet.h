#pragma once

#include "core/Global.h"
#include "platform/TestDialogs.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Canvas.h"
#include "workflow/model/Context.h"
#include "workflow/model/Diagram.h"
#include "workflow/model/Elbow.h"
#include "workflow/model/Notation.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Token.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/WorkCase.h"
#include "workflow/model/Workflow.h"
#include "workflow/model/tests/FakeCanvas.h"

#include <QSet>
#include <deque>
#include <gtest/gtest.h>

namespace plxr::testing {

// The firing dialogs with answers given in advance: each question takes the next answer
// (an entry, or nullopt for Cancel) and is recorded.
class ScriptedDialogs final : public FiringDialogs
{
public:
    struct Question
    {
        QString prompt;
        QStringList entries;
    };

    std::deque<bool> FireNextAnswers;
    std::deque<std::optional<QString>> SelectAnswers;
    // What the token selector does when shown; it answers whether it placed output.
    std::function<bool()> Distribute = [] { return false; };

    QList<Question> Selections;
    int FireNextQuestions = 0;
    struct Distribution
    {
        plxr::Workflow *workflow;
        plxr::Place *place;
        plxr::Transition *transition;
    };
    QList<Distribution> Distributions;

    bool ConfirmFireNext() override
    {
        ++FireNextQuestions;
        if (FireNextAnswers.empty())
            return true;
        const bool answer = FireNextAnswers.front();
        FireNextAnswers.pop_front();
        return answer;
    }
    std::optional<QString> Select(const QString &prompt, const QStringList &entries) override
    {
        Selections.append({prompt, entries});
        if (SelectAnswers.empty())
            return std::nullopt;
        auto answer = SelectAnswers.front();
        SelectAnswers.pop_front();
        return answer;
    }
    bool DistributeOutput(plxr::Workflow *workflow, plxr::Place *place,
                          plxr::Transition *transition) override
    {
        Distributions.append({workflow, place, transition});
        return Distribute();
    }
};

// A diagram control that records what the model asks of it.
class FakeDiagram final : public Diagram
{
public:
    std::shared_ptr<plxr::Workflow> Workflow() const override { return shown; }
    float CurrentX() const override { return x; }
    float CurrentY() const override { return y; }
    const PictureList *ImageList() const override { return &pictures; }
    void SetDirty(bool dirty) override { dirtyCalls.append(dirty); }
    void SetUseMode(qint32 mode) override
    {
        useModes.append(mode);
        context->CurrentUseMode = mode;
    }
    void RunAction(Transition *transition) override { actions.append(transition->Action); }
    std::unique_ptr<CanvasLine> NewLineControl() override
    {
        auto line = std::make_unique<FakeLine>();
        lines.append(line.get());
        return line;
    }
    std::unique_ptr<CanvasImage> NewHandleControl() override
    {
        auto handle = std::make_unique<FakeImage>(handleSize, handleSize);
        handle->visible = true;
        handles.append(handle.get());
        return handle;
    }
    void ClearCurrentControl() override { ++currentControlClears; }
    bool FocusFrameVisible() const override { return frameVisible; }
    void RefitFocusFrame() override { ++frameRefits; }
    std::shared_ptr<plxr::Workflow> ReadWorkflow(qint32 recId) override
    {
        reads.append(recId);
        return stored.value(recId);
    }

    Context *context = nullptr;
    std::shared_ptr<plxr::Workflow> shown;
    float x = 0;
    float y = 0;
    FakePictures pictures;
    QList<bool> dirtyCalls;
    QList<qint32> useModes;
    QStringList actions;
    // Elements handed out, in order; they belong to the objects that took them.
    QList<FakeLine *> lines;
    QList<FakeImage *> handles;
    float handleSize = 90;
    int currentControlClears = 0;
    bool frameVisible = false;
    int frameRefits = 0;
    // The workflows ReadWorkflow finds, by id, and the ids it was asked for.
    QHash<qint32, std::shared_ptr<plxr::Workflow>> stored;
    QList<qint32> reads;
};

// A workflow in a context of its own, made current, with helpers that add nodes the way the
// diagram control does; the dialog double and scripted firing dialogs are installed.
class TestNet
{
public:
    TestNet()
    {
        context->CurrentWorkflow = workflow.get();
        context->SetDialogs(&dialogs);
    }

    std::shared_ptr<Place> AddPlace(const QString &name,
                                    const std::shared_ptr<Workflow> &owner = nullptr)
    {
        const auto &wf = owner ? owner : workflow;
        auto place = std::make_shared<Place>(context);
        place->Workflow = wf.get();
        place->Key = korvale::NextKey(wf->Places, QStringLiteral("Place"));
        place->SetName(name);
        wf->Places.Add(place, place->Key);
        return place;
    }

    std::shared_ptr<Transition> AddTransition(const QString &name, TriggerTypes trigger = plxUser,
                                              const std::shared_ptr<Workflow> &owner = nullptr)
    {
        const auto &wf = owner ? owner : workflow;
        auto transition = std::make_shared<Transition>(context);
        transition->Workflow = wf.get();
        transition->Key = korvale::NextKey(wf->Transitions, QStringLiteral("Transition"));
        transition->SetName(name);
        transition->SetTriggerType(trigger);
        wf->Transitions.Add(transition, transition->Key);
        return transition;
    }

    // Input arcs from each place into the transition, output arcs from it into each place.
    void Connect(const std::vector<std::shared_ptr<Place>> &inputs,
                 const std::shared_ptr<Transition> &transition,
                 const std::vector<std::shared_ptr<Place>> &outputs)
    {
        Workflow *wf = transition->Workflow;
        for (const auto &p : inputs)
            wf->CreateArc(p.get(), transition.get(), plxInArc);
        for (const auto &p : outputs)
            wf->CreateArc(p.get(), transition.get(), plxOutArc);
    }

    TokenRef Put(const std::shared_ptr<Place> &place,
                 const std::shared_ptr<WorkCase> &workCase = nullptr)
    {
        const auto token = place->Workflow->CreateToken(place.get(), nullptr, workCase);
        place->AddToken(token);
        return token;
    }

    std::shared_ptr<WorkCase> Case(const QString &name)
    {
        auto workCase = std::make_shared<WorkCase>();
        workCase->Key = workCase->Name = name;
        return workCase;
    }

    korvale::TestDialogs messages;
    ScriptedDialogs dialogs;
    std::shared_ptr<Context> context = std::make_shared<Context>();
    std::shared_ptr<Workflow> workflow = std::make_shared<Workflow>(context);
};

// A net shown by a fake diagram control: the diagram is current, its pictures are the
// context's, and Lay gives a node its canvas elements as the control does (node pictures 480
// twips square, connectors 240 by 120, hidden).
struct DiagramNet : TestNet
{
    DiagramNet()
    {
        diagram.context = context.get();
        diagram.shown = workflow;
        context->CurrentDiagram = &diagram;
        context->CurrentImageList = &diagram.pictures;
    }
    ~DiagramNet() { context->CurrentDiagram = nullptr; }

    template <typename NodeType> NodeType &Lay(NodeType &node)
    {
        node.Image = std::make_unique<FakeImage>(480, 480);
        node.InConnector = std::make_unique<FakeImage>(240, 120);
        node.OutConnector = std::make_unique<FakeImage>(240, 120);
        node.CaptionLabel = std::make_unique<FakeLabel>();
        if constexpr (std::is_same_v<NodeType, Place>)
            node.CountLabel = std::make_unique<FakeLabel>();
        return node;
    }
    // Labels and lines for an arc, with its segments chained and bend points between them,
    // as the control lays an arc out.
    void Lay(Arc &arc)
    {
        arc.CaptionLabel = std::make_unique<FakeLabel>();
        arc.WeightLabel = std::make_unique<FakeLabel>();
        std::shared_ptr<Vector> previous;
        const auto vectors = arc.Vectors();
        for (const auto &entry : *vectors) {
            const auto &segment = entry.value;
            segment->LineControl = diagram.NewLineControl();
            if (previous) {
                previous->OutVector = segment;
                segment->InVector = previous;
                auto elbow = std::make_shared<Elbow>(*context);
                elbow->InVector = previous;
                elbow->OutVector = segment;
                elbow->SetTop(previous->Y2() - elbow->Handle->Height() / 2);
                elbow->SetLeft(previous->X2() - elbow->Handle->Width() / 2);
                arc.Workflow->Elbows.Add(elbow, elbow->Key);
            }
            previous = segment;
        }
    }

    FakeDiagram diagram;
};

// A join: P and Q into T, T into R and S.
struct Join : TestNet
{
    std::shared_ptr<Place> p = AddPlace(QStringLiteral("P"));
    std::shared_ptr<Place> q = AddPlace(QStringLiteral("Q"));
    std::shared_ptr<Place> r = AddPlace(QStringLiteral("R"));
    std::shared_ptr<Place> s = AddPlace(QStringLiteral("S"));
    std::shared_ptr<Transition> t = AddTransition(QStringLiteral("T"));

    Join() { Connect({p, q}, t, {r, s}); }

    // A token in each input place: T is enabled.
    void Ready()
    {
        Put(p);
        Put(q);
    }
};

// The number of the Error the call raises; 0 when it raises none.
inline long ErrorNumberOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const korvale::Error &e) {
        return e.Number;
    }
    return 0;
}

// The keys of the tokens a place holds, oldest first.
inline QStringList KeysIn(const Place &place)
{
    QStringList keys;
    for (const auto &entry : place.Tokens())
        keys << entry.key();
    return keys;
}

// The keys of the transitions on a workflow's firing queue, oldest first.
inline QStringList Queued(const Workflow &workflow)
{
    QStringList keys;
    for (const auto &entry : workflow.FiringStack)
        keys << entry.key();
    return keys;
}

} // namespace plxr::testing
