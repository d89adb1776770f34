// The net builders of the strategy page: each dropped object of the view becomes a transition
// with its places and arcs, laid out in twips around the point of the drop.
#include "strategy/StrategyNetBuilder.h"

#include "core/Global.h"
#include "fuzzy/FuzzyFunction.h"
#include "fuzzy/FuzzySet.h"
#include "platform/DialogService.h"
#include "strategy/Strategies.h"
#include "workflow/control/Plexaran.h"
#include "workflow/model/Arc.h"
#include "workflow/model/PLXRDB.h"
#include "workflow/model/Place.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

#include <cmath>

namespace korvale {

namespace {

// The room between a transition and the places around it, and between stacked places.
constexpr float Gap = 500;

QString text(const QObject &object, const char *member)
{
    return object.property(member).toString();
}

float width(const plxr::Node &node)
{
    return node.Image ? node.Image->Width() : 0;
}

float height(const plxr::Node &node)
{
    return node.Image ? node.Image->Height() : 0;
}

// The nearest whole number, halves to the even neighbour.
float whole(double value)
{
    return float(std::nearbyint(value));
}

// The top that centres a node of the height on the transition's middle line.
float level(const plxr::Node &transition, float nodeHeight)
{
    return transition.Top() + (height(transition) - nodeHeight) / 2;
}

// The actions of the fuzzy operators by name; AVG averages as an AND.
QString operatorAction(const QString &name)
{
    if (name == QLatin1String("FuzzyAND"))
        return QStringLiteral("=FuzzyAND");
    if (name == QLatin1String("FuzzyOR"))
        return QStringLiteral("=FuzzyOR");
    if (name == QLatin1String("FuzzyNOT"))
        return QStringLiteral("=FuzzyNOT");
    if (name == QLatin1String("FuzzyAVG"))
        return QStringLiteral("=AvgAND");
    return {};
}

} // namespace

StrategyNetBuilder::StrategyNetBuilder(plxr::Plexaran &diagram) : m_diagram(diagram) {}

std::shared_ptr<Strategy> StrategyNetBuilder::NewStrategy(Strategies &strategies, qint32 viewId)
{
    Strategy *current = CurrentStrategy ? CurrentStrategy() : nullptr;
    if (current && current->SettingsChanged())
        current->Save();
    auto strategy = std::make_shared<Strategy>();
    strategy->ViewId = viewId;
    strategy->SetName(NewUniqueName(strategies, QStringLiteral("Strategy")));
    const std::shared_ptr<plxr::Workflow> net = m_diagram.NewWorkflow();
    strategy->SetWorkflow(net);
    strategy->SetLoaded(true);
    if (net->Transitions.Contains(QStringLiteral("Transition1"))) {
        const auto &begin = net->Transitions.Item(QStringLiteral("Transition1"));
        begin->SetName(QStringLiteral("BeginCase"));
        begin->Action = QStringLiteral("=Broadcast");
        begin->SetOutputType(plxr::plxProgrammed);
        begin->SetTriggerType(plxr::plxAutomatic);
    }
    // Stored at once, so that the strategy has a workflow id of its own for the sub-strategy
    // check before its first save.
    m_diagram.PLXRDB()->SaveWorkFlow(*net);
    strategy->WorkflowId = net->RecId;
    net->SetDirty(true);
    strategies.Add(strategy);
    return strategy;
}

void StrategyNetBuilder::Drop(const std::shared_ptr<QObject> &object, float x, float y)
{
    m_diagram.SetCurrentX(x);
    m_diagram.SetCurrentY(y);
    if (!object || !m_diagram.Workflow())
        return;
    const QString kind = GetKeyFromPath(text(*object, "Class"));
    if (kind == QLatin1String("DataSeries"))
        InsertDataSeries(object);
    else if (kind == QLatin1String("FuzzySet"))
        InsertFuzzySet(std::dynamic_pointer_cast<FuzzySet>(object));
    else if (kind == QLatin1String("FuzzyOperator"))
        InsertFuzzyOperator(object);
    else if (kind == QLatin1String("Macro"))
        InsertMacro(object);
    else if (kind == QLatin1String("Strategy"))
        InsertSubStrategy(std::dynamic_pointer_cast<Strategy>(object));
    else if (kind == QLatin1String("PriceSeries"))
        InsertPriceSeries(object);
}

void StrategyNetBuilder::InsertDataSeries(const std::shared_ptr<QObject> &series)
{
    clearSelection();
    const QString seriesName = text(*series, "Name");
    auto t = insertTransition(text(*series, "Caption"), series, QStringLiteral("DataSeries"));
    t->Action = QStringLiteral("=GetData");
    t->SetOutputType(plxr::plxProgrammed);
    const QString name =
        NewUniqueName(m_diagram.Workflow()->Transitions, seriesName + QStringLiteral(" DS"));
    t->SetName(name);
    t->SetCaption(seriesName);
    finish(*t);

    auto period = m_diagram.InsertPlace(QStringLiteral("Period"));
    period->SetName(name + QStringLiteral(" Period"));
    period->SetLeft(t->Left() - Gap - width(*period));
    period->SetTop(level(*t, height(*period)));
    finish(*period);
    arc(*period, *t);
    fromBeginCase(*period);

    auto value = m_diagram.InsertPlace(QStringLiteral("Value"));
    value->SetName(name + QStringLiteral(" Value"));
    value->SetLeft(t->Left() + width(*t) + Gap);
    value->SetTop(level(*t, height(*value)));
    finish(*value);
    arc(*t, *value);
}

void StrategyNetBuilder::InsertFuzzySet(const std::shared_ptr<FuzzySet> &set)
{
    plxr::Workflow &net = *m_diagram.Workflow();
    auto t = insertTransition(set->Caption(), set, QStringLiteral("FuzzySet"));
    t->SetName(NewUniqueName(net.Transitions, set->Name() + QStringLiteral(" FS")));
    t->SetOutputType(plxr::plxProgrammed);

    // A column of one place per predicate, centred on the transition.
    const double placeHeight =
        net.Places.IsEmpty() ? 0 : std::nearbyint(height(*net.Places.Item(1)));
    const int n = set->Functions.Count();
    float y = whole(t->Top() + height(*t) / 2 - ((n - 1) * Gap + placeHeight * n) / 2);
    const bool defuzzify = set->Defuzzifier();
    std::shared_ptr<plxr::Place> input;
    if (!defuzzify) {
        const auto &selection = m_diagram.Selection();
        if (selection && selection->Count() == 1)
            input = std::dynamic_pointer_cast<plxr::Place>(selection->Item(1));
    }
    m_diagram.SetSelection(std::make_shared<plxr::ObjectCollection>());
    t->Action = defuzzify ? QStringLiteral("=Defuzzify") : QStringLiteral("=Fuzzify");
    finish(*t);
    if (defuzzify && net.EndPlace())
        arc(*t, *net.EndPlace());
    if (input)
        arc(*input, *t);
    for (const auto &entry : set->Functions) {
        const QString predicate = entry.value->Predicate();
        auto place = m_diagram.InsertPlace(predicate);
        place->SetName(NewUniqueName(
            net.Places, defuzzify ? predicate : set->Name() + QStringLiteral(" is ") + predicate));
        place->SetLeft(defuzzify ? t->Left() - Gap - width(*place) : t->Left() + width(*t) + Gap);
        place->SetTop(y);
        y = whole(y + Gap + height(*place));
        finish(*place);
        if (defuzzify)
            arc(*place, *t, predicate);
        else
            arc(*t, *place, predicate);
    }
    markStrategyChanged();
}

void StrategyNetBuilder::InsertFuzzyOperator(const std::shared_ptr<QObject> &fuzzyOperator)
{
    const QString name = text(*fuzzyOperator, "Name");
    auto t = insertTransition(text(*fuzzyOperator, "Caption"), fuzzyOperator,
                              QStringLiteral("FuzzyOperator"));
    t->SetName(NewUniqueName(m_diagram.Workflow()->Transitions, name));
    const QString action = operatorAction(name);
    if (!action.isEmpty())
        t->Action = action;
    joinSelectedPlaces(*t, QLatin1Char(' ') + text(*fuzzyOperator, "Caption") + QLatin1Char(' '));
    markStrategyChanged();
}

void StrategyNetBuilder::InsertMacro(const std::shared_ptr<QObject> &macro)
{
    const QString name = text(*macro, "Name");
    auto t = insertTransition(text(*macro, "Caption"), macro, QStringLiteral("Macro"));
    t->SetName(NewUniqueName(m_diagram.Workflow()->Transitions, name));
    t->Action = QLatin1Char('=') + name;
    joinSelectedPlaces(*t, QLatin1Char(' ') + name + QLatin1Char(' '));
    markStrategyChanged();
}

void StrategyNetBuilder::InsertPriceSeries(const std::shared_ptr<QObject> &series)
{
    static const QStringList outputs = {QStringLiteral("OpenPrice"), QStringLiteral("HighPrice"),
                                        QStringLiteral("LowPrice"), QStringLiteral("ClosePrice"),
                                        QStringLiteral("Volume")};
    m_diagram.SetSelection(std::make_shared<plxr::ObjectCollection>());
    const bool chart = ChartPriceSeries && ChartPriceSeries() == series.get();
    const QString caption =
        chart ? QStringLiteral("Chart Price") : text(*series, "Symbol") + QStringLiteral(" Price");
    auto t = insertTransition(caption, series, QStringLiteral("PriceSeries"));
    t->Action = QStringLiteral("=GetPrice");
    const QString name = NewUniqueName(m_diagram.Workflow()->Transitions, caption);
    t->SetName(name);
    finish(*t);

    auto period = m_diagram.InsertPlace(QStringLiteral("Period"));
    period->SetTop(level(*t, height(*period)));
    period->SetLeft(t->Left() - Gap - width(*period));
    period->SetName(name + QStringLiteral(" Period"));
    finish(*period);
    arc(*period, *t);
    fromBeginCase(*period);

    // A column of five whose middle place (LowPrice) is level with the period place.
    float y = whole(level(*t, height(*period)) - (height(*period) + Gap) * 2);
    for (const QString &output : outputs) {
        m_diagram.SetCurrentY(m_diagram.CurrentY() + Gap);
        auto place = m_diagram.InsertPlace(output);
        place->SetLeft(t->Left() + width(*t) + Gap);
        place->SetTop(y);
        place->SetName(name + QLatin1Char(' ') + output);
        finish(*place);
        arc(*t, *place, output);
        y = whole(y + Gap + height(*place));
    }
    markStrategyChanged();
}

void StrategyNetBuilder::InsertSubStrategy(const std::shared_ptr<Strategy> &strategy)
{
    plxr::Workflow &net = *m_diagram.Workflow();
    m_diagram.SetSelection(std::make_shared<plxr::ObjectCollection>());
    const Strategy *current = CurrentStrategy ? CurrentStrategy() : nullptr;
    const QList<SubflowLink> links = SubflowLinks ? SubflowLinks() : QList<SubflowLink>();
    if (ExpandSubflowIds(current ? current->WorkflowId : 0, strategy->WorkflowId, links)) {
        MsgBoxShow(QStringLiteral("You are attempting to insert a subflow that would create an "
                                  "invalid relationship to itself ."));
        return;
    }
    auto t = m_diagram.InsertTransition(strategy->Name());
    const QString name = NewUniqueName(net.Transitions, strategy->Name());
    t->SetName(name);
    t->EnabledImageKey = QStringLiteral("StrategyEnabled");
    t->DisabledImageKey = QStringLiteral("StrategyDisabled");
    finish(*t);

    auto in = m_diagram.InsertPlace();
    in->SetLeft(t->Left() - 5 * width(*in));
    in->SetTop(level(*t, height(*in)));
    fromBeginCase(*in);
    in->SetObject(net.StartPlace);
    in->SetCaption(QStringLiteral("In-Socket"));
    in->SetName(name + QStringLiteral(" In-Socket"));
    finish(*in);
    arc(*in, *t);

    auto out = m_diagram.InsertPlace();
    out->SetLeft(t->Left() + width(*t) + 4 * width(*out));
    out->SetTop(level(*t, height(*out)));
    out->SetObject(net.EndPlace());
    out->SetCaption(QStringLiteral("Out-Socket"));
    out->SetName(name + QStringLiteral(" Out-Socket"));
    finish(*out);
    arc(*t, *out);

    // Reading the net does not count as loading the strategy: its settings stay unread.
    if (!strategy->Loaded())
        strategy->SetWorkflow(m_diagram.ReadWorkflow(strategy->WorkflowId));
    const std::shared_ptr<plxr::Workflow> &inner = strategy->Workflow();
    t->SetObject(inner);
    t->ObjectClassName = QStringLiteral("Strategy");
    t->ObjectName = strategy->Name();
    t->SubflowId = inner ? inner->RecId : 0;
    t->SetOutputType(plxr::plxBroadcast);
    t->SetTriggerType(plxr::plxAutomatic);
    if (inner)
        inner->SubflowTransition = t.get();
    t->SetCaption(strategy->Caption());
    markStrategyChanged();
}

bool StrategyNetBuilder::KeepOneInArc(plxr::Arc &arc)
{
    plxr::Place *place = arc.Place.data();
    if (!place || place->InArcs.Count() <= 1)
        return true;
    MsgBoxShow(QStringLiteral("Places are allowed only one in-arc in this application."));
    for (const auto &entry : m_diagram.Workflow()->Arcs)
        if (entry.value.get() == &arc) {
            m_diagram.DeleteObject(entry.value);
            break;
        }
    place->Draw();
    return false;
}

void StrategyNetBuilder::clearSelection()
{
    m_diagram.SetSelection(nullptr);
    m_diagram.SetSelection(std::make_shared<plxr::ObjectCollection>());
}

void StrategyNetBuilder::finish(plxr::Node &node)
{
    node.SetSelected(true);
    if (auto *transition = dynamic_cast<plxr::Transition *>(&node))
        m_diagram.Selection()->Add(transition->shared_from_this());
    else if (auto *place = dynamic_cast<plxr::Place *>(&node))
        m_diagram.Selection()->Add(place->shared_from_this());
    node.Draw();
}

std::shared_ptr<plxr::Arc> StrategyNetBuilder::arc(plxr::Node &from, plxr::Node &to,
                                                   const QString &guard)
{
    auto made = m_diagram.InsertArc(&from, &to);
    if (!made)
        return nullptr;
    if (!guard.isEmpty())
        made->SetGuard(guard);
    made->Draw();
    return made;
}

void StrategyNetBuilder::fromBeginCase(plxr::Place &place)
{
    if (auto begin = FindItemByName(m_diagram.Workflow()->Transitions, QStringLiteral("BeginCase")))
        arc(*begin, place);
}

std::shared_ptr<plxr::Transition>
StrategyNetBuilder::insertTransition(const QString &caption, const std::shared_ptr<QObject> &object,
                                     const QString &className)
{
    auto t = m_diagram.InsertTransition(caption);
    t->SetObject(object);
    t->ObjectClassName = className;
    t->ObjectName = text(*object, "Name");
    t->SetTriggerType(plxr::plxAutomatic);
    t->EnabledImageKey = className + QStringLiteral("Enabled");
    t->DisabledImageKey = className + QStringLiteral("Disabled");
    return t;
}

void StrategyNetBuilder::joinSelectedPlaces(plxr::Transition &transition, const QString &joint)
{
    transition.SetOutputType(plxr::plxProgrammed);
    transition.SetSelected(true);
    transition.SetVisible(true);
    transition.Draw();
    QString joined;
    for (const auto &entry : *m_diagram.Selection()) {
        auto *place = dynamic_cast<plxr::Place *>(entry.value.get());
        if (!place)
            continue;
        arc(*place, transition);
        joined = joined.isEmpty() ? place->Name() : joined + joint + place->Name();
    }
    // Without input places the transition keeps the unique name it was given.
    if (!joined.isEmpty())
        transition.SetName(joined);
    m_diagram.SetSelection(std::make_shared<plxr::ObjectCollection>());
    m_diagram.Selection()->Add(transition.shared_from_this());
}

void StrategyNetBuilder::markStrategyChanged()
{
    if (Strategy *current = CurrentStrategy ? CurrentStrategy() : nullptr)
        current->SetDirty(true);
}

} // namespace korvale
