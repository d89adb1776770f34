/*
 * Answers the shared questions whose result depends on what is current: the case-tracking switch,
 * the dialogs in use and where a sub-workflow is read from.
 */
#include "workflow/model/Context.h"

#include "workflow/model/Diagram.h"
#include "workflow/model/PLXRDB.h"
#include "workflow/model/Plexaran.h"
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

const std::shared_ptr<PLXRDB> &Context::Persistence()
{
    // Made here and not in the constructor, because shared_from_this works only once a shared_ptr
    // owns the context.
    if (!m_persistence)
        m_persistence = std::make_shared<PLXRDB>(shared_from_this());
    return m_persistence;
}

std::shared_ptr<Workflow> Context::ReadSubflow(qint32 recId)
{
    if (Reader)
        return Reader->ReadWorkflow(recId);
    if (CurrentDiagram)
        return CurrentDiagram->ReadWorkflow(recId);
    throw ObjectNotSetError();
}

} // namespace plxr
