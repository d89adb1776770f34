#include "strategy/StrategySaveAs.h"

#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "strategy/NetRows.h"
#include "strategy/Strategies.h"
#include "strategy/Strategy.h"
#include "strategy/StrategyEngine.h"
#include "workflow/model/Workflow.h"

namespace korvale {

std::shared_ptr<Strategy> SaveStrategyAs(const QString &name, Strategy &source)
{
    if (name.isEmpty()) {
        MsgBoxShow(QStringLiteral("Invalid name."));
        return nullptr;
    }
    Strategies *strategies = CurrentStrategies();
    const StrategyEngine *engine = CurrentStrategyEngine();
    const Globals *g = GlobalsOrNull();
    DBConnection *db = g ? g->MainConnection.get() : nullptr;
    if (!strategies || !engine || !db)
        return nullptr;
    if (KeyExists(*strategies, name) || strategies->Item(name)) {
        MsgBoxShow(QStringLiteral("Name is already in use."));
        return nullptr;
    }
    if (!source.Loaded())
        source.Load();

    auto copy = std::make_shared<Strategy>();
    copy->SetName(name);
    copy->SetDescription(source.Description());
    copy->SetLoaded(true);
    const std::shared_ptr<View> view = engine->HeldView();
    copy->ViewId = view ? view->RecId : 0;
    copy->EnabledImageKey = source.EnabledImageKey;
    copy->DisabledImageKey = source.DisabledImageKey;
    copy->Tag = source.Tag;
    const std::shared_ptr<plxr::Workflow> net =
        source.Workflow() ? source.Workflow() : std::make_shared<plxr::Workflow>(engine->Library);

    const QString notSaved = QStringLiteral("The strategy %1 was not saved").arg(name);
    DBConnection::Transaction transaction(*db);
    if (!transaction.Begun(notSaved))
        return nullptr;
    db->UndoOnRollback(NetRowsRestorer(net));
    ForgetNetRows(*net);
    copy->SetWorkflow(net);
    copy->SetDirty(true);
    // The copy's save has shown why it failed; the transaction's rollback restores the net.
    if (!copy->Save())
        return nullptr;
    if (!transaction.Committed(notSaved))
        return nullptr;

    // The source reads its own stored net again, without the edits that went to the copy.
    source.SetWorkflow(nullptr);
    source.SetDirty(false);
    source.Load();
    strategies->Add(copy);
    return copy;
}

} // namespace korvale
