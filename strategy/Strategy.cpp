/*
 * Keeps a strategy's identity and change state in step with the collection that files it and the
 * net it evaluates. Edits to the settings or the net both end in a cleared Cast, so the net has to
 * be cast again before its levels are used. The case-log helpers append rows to the current
 * engine's log and do nothing without an engine.
 */
#include "strategy/Strategy.h"

#include "core/Global.h"
#include "core/Globals.h"
#include "market/DataSeries.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "strategy/Strategies.h"
#include "strategy/StrategyEngine.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Place.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

namespace korvale {

Strategy::Strategy()
{
    // Without globals the fee stays 0.
    if (const Globals *g = GlobalsOrNull())
        m_transactionFee = g->Settings.DefaultTransactionCost;
}

Strategy::~Strategy() = default;

void Strategy::SetName(const QString &name)
{
    m_storedName.Renaming(RecId != 0, m_name);
    Strategies *strategies = CurrentStrategies();
    if (strategies) {
        const Strategies::Ptr holder = strategies->Item(name);
        // The second test lets a strategy change just the letter case of its own name, since the
        // holder found is then itself.
        if (KeyExists(*strategies, name) || (holder && holder.get() != this)) {
            MsgBoxShow(QStringLiteral("Name is already in use."));
            return;
        }
    }
    const Strategies::Ptr self =
        strategies && !m_name.isEmpty() ? strategies->Item(m_name) : nullptr;
    // Removal needs the old key, so it comes before the assignment; self keeps the object alive
    // while the collection lets go of it.
    if (self.get() == this) {
        strategies->Remove(m_name);
        m_name = name;
        strategies->Add(self);
    } else {
        m_name = name;
    }
}

void Strategy::SetWorkflow(std::shared_ptr<plxr::Workflow> workflow)
{
    // The old net may live on in a diagram, and its later changes must not clear this strategy's
    // Cast.
    QObject::disconnect(m_workflowWatch);
    m_workflow = std::move(workflow);
    if (m_workflow)
        m_workflowWatch =
            connect(m_workflow.get(), &plxr::Workflow::DirtyChange, this, [this](bool dirty) {
                // Clearing the net's flag, as SetDirty(false) does, keeps the cast.
                if (dirty)
                    Cast = false;
            });
}

bool Strategy::Dirty() const
{
    return m_changed || (m_workflow && m_workflow->Dirty());
}

void Strategy::SetDirty(bool dirty)
{
    if (m_workflow && !dirty)
        m_workflow->SetDirty(false);
    m_changed = dirty;
    if (dirty)
        Cast = false;
}

void Strategy::SetMaxLevel(qint32 maxLevel)
{
    // Checked before narrowing: 40000 would otherwise become -25536.
    if (maxLevel > 32767 || maxLevel < -32768)
        throw Error(ErrorNumber::Overflow);
    m_maxLevel = qint16(maxLevel);
}

QString Strategy::ActionName(qint32 signalCode)
{
    switch (signalCode) {
    case SignalCodes::Buy:
        return QStringLiteral("Buy");
    case SignalCodes::Sell:
        return QStringLiteral("Sell");
    case SignalCodes::Close:
        return QStringLiteral("Close");
    default:
        return {};
    }
}

void Strategy::CaseLogAdd(const plxr::Arc &arc, const QString &value)
{
    StrategyEngine *engine = CurrentStrategyEngine();
    if (!engine)
        return;
    QStringList &row = engine->CaseLog.AddRow();
    row[0] = m_name;
    const plxr::Transition *transition = arc.Transition;
    const plxr::Place *place = arc.Place;
    // The row is already in the log here, so a missing place leaves its first two cells filled.
    if (!transition || !place) {
        if (transition)
            row[1] = transition->Name();
        MsgBoxShow(ErrorText(ErrorNumber::ObjectVariableNotSet));
        return;
    }
    row[1] = transition->Name();
    row[2] = place->Name();
    row[3] = value;
}

void Strategy::log(const plxr::Arc &arc, qint64 token)
{
    CaseLogAdd(arc, QString::number(token));
}

} // namespace korvale
