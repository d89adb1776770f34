#include "strategy/StrategySaveAs.h"

#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "strategy/Strategies.h"
#include "strategy/Strategy.h"
#include "strategy/StrategyEngine.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Notation.h"
#include "workflow/model/Place.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/Workflow.h"

#include <functional>
#include <vector>

namespace korvale {

namespace {

using Undo = std::vector<std::function<void()>>;

// Marks each part as never stored, so that a save writes it as a new row; `undo` puts the ids
// and changed flags back.
template <typename Collection> void forgetRows(const Collection &parts, Undo &undo)
{
    for (const auto &entry : parts) {
        const auto &part = entry.value;
        undo.push_back([part, id = part->RecId, dirty = part->Dirty()] {
            part->RecId = id;
            part->SetDirty(dirty);
        });
        part->RecId = 0;
        part->SetDirty(true);
    }
}

void forgetRows(const std::shared_ptr<plxr::Workflow> &net, Undo &undo)
{
    undo.push_back([net, id = net->RecId, guid = net->GUID, dirty = net->Dirty()] {
        net->RecId = id;
        net->GUID = guid;
        net->SetDirty(dirty);
    });
    net->RecId = 0;
    net->GUID = QVariant();
    net->SetDirty(true);
    forgetRows(net->Notations, undo);
    forgetRows(net->Transitions, undo);
    forgetRows(net->Places, undo);
    forgetRows(net->Arcs, undo);
    forgetRows(net->Vectors, undo);
}

} // namespace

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
    copy->ViewId = CurrentViewSettings().RecId;
    copy->EnabledImageKey = source.EnabledImageKey;
    copy->DisabledImageKey = source.DisabledImageKey;
    copy->Tag = source.Tag;
    const std::shared_ptr<plxr::Workflow> net =
        source.Workflow() ? source.Workflow() : std::make_shared<plxr::Workflow>(engine->Library);

    DBConnection::Transaction transaction(*db);
    Undo undo;
    forgetRows(net, undo);
    db->UndoOnRollback([undo] {
        for (auto step = undo.rbegin(); step != undo.rend(); ++step)
            (*step)();
    });
    copy->SetWorkflow(net);
    copy->SetDirty(true);
    // The copy's save has shown why it failed; the transaction's rollback restores the net.
    if (!copy->Save())
        return nullptr;
    if (!transaction.Commit()) {
        MsgBoxShow(db->LastError());
        return nullptr;
    }

    // The source reads its own stored net again, without the edits that went to the copy.
    source.SetWorkflow(nullptr);
    source.SetDirty(false);
    source.Load();
    strategies->Add(copy);
    return copy;
}

} // namespace korvale
