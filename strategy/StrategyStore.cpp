// Storage of a strategy: its row of table Strategy and its net, a workflow kept by the
// workflow library's persistence on the same connection, written together.
#include "strategy/Strategy.h"

#include "annotations/AnnotationTables.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "market/View.h"
#include "market/ViewTables.h"
#include "platform/DialogService.h"
#include "strategy/NetRows.h"
#include "strategy/StrategyEngine.h"
#include "strategy/StrategyTables.h"
#include "workflow/model/PLXRDB.h"
#include "workflow/model/Workflow.h"

#include <QPointer>
#include <QSqlQuery>

namespace korvale {

namespace {

// The columns a save writes, in the order of rowValues.
const QStringList &storedColumns()
{
    // The position of a name here is what pairs it with its value in Save, for the insert and the
    // update alike. Id is left out because the insert yields it and the update takes it as its
    // key.
    static const QStringList columns{
        QStringLiteral("ViewId"),       QStringLiteral("Name"),
        QStringLiteral("Description"),  QStringLiteral("MinDuration"),
        QStringLiteral("StopStrategy"), QStringLiteral("TradeExecution"),
        QStringLiteral("StopReversal"), QStringLiteral("UseCovers"),
        QStringLiteral("StopLimit"),    QStringLiteral("IgnoreFirst"),
        QStringLiteral("Tag"),          QStringLiteral("WorkflowId")};
    return columns;
}

// Tells what was not done (after a wait for another program's write that ran out, in those
// words; else the database's reason); false.
bool failed(const DBConnection &db, const QString &notDone)
{
    // The constant false lets a caller report and give up in one statement, return failed(...).
    TellNotDone(db, notDone);
    return false;
}

} // namespace

// Drops the net, then rereads the stored row over the fields. The net itself is not fetched here:
// readRow restores WorkflowId, and Load later reads the net by that id.
void Strategy::Revert()
{
    SetWorkflow(nullptr);
    SetLoaded(false);
    const Globals *g = GlobalsOrNull();
    // A RecId of 0 marks a strategy that has no row yet, so there is nothing to reread and the
    // fields keep their values.
    if (g && g->MainConnection && RecId != 0) {
        auto rows = g->MainConnection->GetRecordset(
            QStringLiteral("SELECT * FROM \"Strategy\" WHERE \"Id\" = ?"), {RecId});
        if (rows && rows->next())
            readRow(*rows);
    }
    SetDirty(false);
}

// The query must already stand on a row. Columns are found by name, so the column order of SELECT
// * does not matter.
void Strategy::readRow(const QSqlQuery &row)
{
    RecId = row.value(QStringLiteral("Id")).toInt();
    ViewId = row.value(QStringLiteral("ViewId")).toInt();
    // Null converts to 0, the value for "no net"; Save turns 0 back into Null.
    WorkflowId = row.value(QStringLiteral("WorkflowId")).toInt();
    MinDuration = qint16(row.value(QStringLiteral("MinDuration")).toInt());
    m_stopStrategy = row.value(QStringLiteral("StopStrategy")).toInt();
    m_stopLimit = row.value(QStringLiteral("StopLimit")).toFloat();
    StopReversal = row.value(QStringLiteral("StopReversal")).toBool();
    IgnoreFirst = row.value(QStringLiteral("IgnoreFirst")).toBool();
    m_tradeExecution = row.value(QStringLiteral("TradeExecution")).toInt();
    UseCovers = row.value(QStringLiteral("UseCovers")).toBool();
    Tag = row.value(QStringLiteral("Tag")).toString();
    m_description = row.value(QStringLiteral("Description")).toString();
}

// Fetches the net by WorkflowId and hands it to the strategy. A strategy without a net counts as
// loaded too, with a null workflow.
void Strategy::Load()
{
    WaitCursor wait;
    std::shared_ptr<plxr::Workflow> net;
    const StrategyEngine *engine = CurrentStrategyEngine();
    if (WorkflowId != 0 && engine)
        net = engine->NetStore().ReadWorkflow(WorkflowId);
    SetWorkflow(std::move(net));
    m_loaded = true;
}

// Writes net and row in one transaction, so neither is stored without the other. Every return
// before Commit leaves the transaction uncommitted.
bool Strategy::Save()
{
    const Globals *g = GlobalsOrNull();
    StrategyEngine *engine = CurrentStrategyEngine();
    DBConnection *db = g ? g->MainConnection.get() : nullptr;
    if (!db || !engine)
        return false;
    const QString notSaved = m_storedName.NotSaved(QStringLiteral("strategy"), m_name);
    // The undo step below can run after this call has ended, when an outer transaction rolls back,
    // and the strategy may be gone by then; the guarded pointer turns null in that case.
    const QPointer<Strategy> self(this);
    DBConnection::Transaction transaction(*db);
    if (!transaction.Active())
        return failed(*db, notSaved);
    // Saved with its view, the strategy keeps its new ids and stays clean only once the
    // view's transaction commits.
    db->UndoOnRollback([self, recId = RecId, workflowId = WorkflowId, changed = m_changed] {
        if (!self)
            return;
        // The captured values are those from before the save. A new strategy that got RecId 12
        // goes back to 0, so the next Save inserts it again and does not update a row that was
        // rolled back.
        self->RecId = recId;
        self->WorkflowId = workflowId;
        self->m_changed = changed;
    });
    // The net first: the row records its id. The library has shown why it failed.
    if (m_workflow) {
        // Registered before the library writes, so that a save that fails halfway is undone as
        // well.
        db->UndoOnRollback(NetRowsRestorer(m_workflow));
        if (engine->NetStore().SaveWorkFlow(*m_workflow) != 0)
            return false;
        // A net stored for the first time has its id only now, and the values built below need it.
        WorkflowId = m_workflow->RecId;
    }
    // One value for each name in storedColumns, in the same order; a column added there needs its
    // value at the same place here. A WorkflowId of 0 goes in as Null, which keeps the strategy
    // out of StrategyWorkflowIds.
    const QVariantList values{ViewId,
                              m_name,
                              m_description,
                              int(MinDuration),
                              m_stopStrategy,
                              m_tradeExecution,
                              StopReversal,
                              UseCovers,
                              m_stopLimit,
                              IgnoreFirst,
                              Tag,
                              WorkflowId != 0 ? QVariant(WorkflowId) : QVariant()};
    const TableDef &table = StrategyTable();
    // RecId decides between the two statements: 0 inserts and takes over the new id, any other
    // value updates that row, with RecId added after the column values.
    if (RecId == 0) {
        const auto id = db->InsertRow(table.InsertStatement(storedColumns()), values);
        if (!id)
            return failed(*db, notSaved);
        RecId = qint32(*id);
    } else if (db->ExecuteUpdate(table.UpdateStatement(storedColumns()),
                                 values + QVariantList{RecId},
                                 QStringLiteral("The strategy ") + m_storedName.Of(m_name) +
                                     QStringLiteral(" is no longer stored.")) != 0) {
        return failed(*db, notSaved);
    }
    if (!transaction.Commit())
        return failed(*db, notSaved);
    // Reached only after a successful commit, so a failed save leaves the strategy marked as
    // changed.
    SetDirty(false);
    m_storedName.Written(*db, *this);
    return true;
}

// Refuses while the strategy is in use, otherwise removes its row and its net in one transaction.
bool Strategy::Delete()
{
    const Globals *g = GlobalsOrNull();
    StrategyEngine *engine = CurrentStrategyEngine();
    DBConnection *db = g ? g->MainConnection.get() : nullptr;
    if (!db || !engine)
        return false;
    const QString notDeleted = QStringLiteral("The strategy %1 was not deleted").arg(m_name);
    // Without a stored id nothing can refer to the strategy, so the checks are skipped.
    if (RecId != 0) {
        const std::shared_ptr<View> view = engine->HeldView();
        // Three states: true is in use, false is unused, and nullopt is a query that failed. The
        // held view is asked first because it is in memory; a yes there saves both queries.
        std::optional<bool> used = view && view->StrategyId == RecId;
        if (!*used)
            used = ViewsUseStrategy(*db, RecId);
        // The second query runs only after a definite no from the first. It may turn the answer
        // into nullopt again, which the next test catches.
        if (used && !*used)
            used = FollowItemsPreferStrategy(*db, RecId);
        // An unknown answer stops the deletion; it is not taken as unused.
        if (!used)
            return failed(*db, notDeleted);
        if (*used) {
            MsgBoxShow(m_name +
                       QStringLiteral(" can not be deleted because it is being used in one or "
                                      "more views."));
            return false;
        }
    }
    // The row goes before the net it refers to. If the net can't be deleted, the return skips
    // Commit and the row's deletion is not committed either.
    DBConnection::Transaction transaction(*db);
    if (!transaction.Active() ||
        db->ExecuteSQL(QStringLiteral("DELETE FROM \"Strategy\" WHERE \"Id\" = ?"), {RecId}) != 0)
        return failed(*db, notDeleted);
    // The library has shown why it failed.
    if (WorkflowId != 0 && engine->NetStore().DeleteWorkflow(WorkflowId) != 0)
        return false;
    // The failure is reported only when Commit returns false, and failed then supplies the false
    // result.
    return transaction.Commit() || failed(*db, notDeleted);
}

} // namespace korvale
