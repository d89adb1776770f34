#include "workflow/model/Arc.h"

#include "workflow/model/Context.h"
#include "workflow/model/Elbow.h"
#include "workflow/model/Vector.h"
#include "workflow/model/Workflow.h"

namespace plxr {

Arc::Arc(std::shared_ptr<Context> context) : m_context(std::move(context)) {}

Arc::~Arc() = default;

void Arc::SetGuard(const QString &pstrGuard)
{
    m_guard = pstrGuard;
    m_dirty = true;
}

std::shared_ptr<VectorCollection> Arc::Vectors() const
{
    if (!Workflow)
        return nullptr;
    auto vectors = std::make_shared<VectorCollection>();
    for (const auto &entry : Workflow->Vectors)
        if (entry.value->Arc == this)
            vectors->Add(entry.value, entry.value->Key);
    return vectors;
}

ElbowCollection Arc::Elbows() const
{
    ElbowCollection elbows;
    const plxr::Workflow *workflow = m_context->CurrentWorkflow;
    if (!workflow)
        return elbows;
    const auto belongs = [this](const std::weak_ptr<Vector> &segment) {
        const auto v = segment.lock();
        return v && v->Arc == this;
    };
    for (const auto &entry : workflow->Elbows)
        if (belongs(entry.value->InVector) || belongs(entry.value->OutVector))
            elbows.Add(entry.value, entry.value->Key);
    return elbows;
}

} // namespace plxr
