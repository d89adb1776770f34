#include "strategy/Strategies.h"

#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/SaveChanged.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "scripting/HostObject.h"
#include "strategy/StrategyEngine.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

namespace korvale {

QString Strategies::freeName(const QString &name) const
{
    const QString base = name.isEmpty() ? QStringLiteral("Strategy") : name;
    QString free = name.isEmpty() || KeyExists(*this, name) ? NewUniqueName(*this, base) : name;
    // The exact comparisons above pass over a key that differs only in letter case.
    for (int n = 1; m_items.Contains(free); ++n)
        free = base + QString::number(n);
    return free;
}

void Strategies::Add(const Ptr &strategy)
{
    if (!strategy)
        return;
    strategy->m_name = freeName(strategy->m_name);
    m_items.Add(strategy, strategy->m_name);
}

Strategies::Ptr Strategies::Item(int position) const
{
    try {
        return m_items.Item(position);
    } catch (const Error &e) {
        MsgBoxShow(e.Description, MsgBox::OKOnly, QStringLiteral("Strategies"));
        return nullptr;
    }
}

Strategies::Ptr Strategies::Item(const QString &key) const
{
    return m_items.Find(key).value_or(nullptr);
}

QObject *Strategies::Item(const QVariant &positionOrKey) const
{
    if (positionOrKey.typeId() == QMetaType::QString)
        return ProgramOwned(Item(positionOrKey.toString()).get());
    return ProgramOwned(Item(positionOrKey.toInt()).get());
}

Strategies::Ptr Strategies::z_ItemNamed(const QString &name) const
{
    return FindItemByName(*this, name);
}

Strategies::Ptr Strategies::CreateNew(const QString &name)
{
    auto strategy = std::make_shared<Strategy>();
    if (!name.isEmpty()) {
        strategy->SetName(name);
    } else {
        const Strategies *current = CurrentStrategies();
        strategy->SetName(NewUniqueName(current ? *current : *this, QStringLiteral("Strategy")));
    }
    strategy->ViewId = ViewId;
    Add(strategy);
    return strategy;
}

void Strategies::Read()
{
    const Globals *g = GlobalsOrNull();
    DBConnection *db = g ? g->MainConnection.get() : nullptr;
    if (!db)
        return;
    auto rows = db->GetRecordset(
        QStringLiteral("SELECT * FROM \"Strategy\" WHERE \"ViewId\" = ? ORDER BY \"Name\""),
        {ViewId});
    while (rows && rows->next()) {
        auto strategy = std::make_shared<Strategy>();
        strategy->m_name = rows->value(QStringLiteral("Name")).toString();
        strategy->readRow(*rows);
        Add(strategy);
    }
}

bool Strategies::Save(bool prompt)
{
    return SaveChanged(
        m_items, QStringLiteral("strategy"), QStringLiteral("strategies"),
        [](const Strategy &strategy) { return strategy.StoredAs(); },
        [prompt](const Strategy &strategy) {
            return !prompt ||
                   MsgBoxShow(QStringLiteral("Strategy ") + strategy.Name() +
                                  QStringLiteral(" has changed.  Do you want to save the changes?"),
                              MsgBox::YesNo) == MsgBox::Yes;
        });
}

QString Strategies::Using(const QString &className, const QString &objectName) const
{
    for (const auto &entry : m_items) {
        Strategy &strategy = *entry.value;
        if (!strategy.Loaded())
            strategy.Load();
        if (!strategy.Workflow())
            continue;
        for (const auto &transition : strategy.Workflow()->Transitions)
            if (transition.value->ObjectClassName == className &&
                transition.value->ObjectName == objectName)
                return strategy.Name();
    }
    return {};
}

} // namespace korvale
