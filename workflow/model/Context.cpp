#include "workflow/model/Context.h"

#include "workflow/model/Workflow.h"

namespace plxr {

Context::Context() = default;

bool Context::CaseTracking() const
{
    return CurrentWorkflow && CurrentWorkflow->CaseTracking;
}

void Context::SetDialogs(FiringDialogs *dialogs)
{
    m_dialogs = dialogs ? dialogs : &m_standardDialogs;
}

std::shared_ptr<Object> Context::CreateObject(const QString &classId)
{
    return Classes.Create(classId, shared_from_this());
}

} // namespace plxr
