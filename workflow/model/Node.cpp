#include "workflow/model/Node.h"

#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Diagram.h"
#include "workflow/model/Workflow.h"

namespace plxr {

Node::Node(std::shared_ptr<Context> context, const QString &enabledImageKey,
           const QString &disabledImageKey)
    : EnabledImageKey(enabledImageKey), DisabledImageKey(disabledImageKey),
      m_context(std::move(context)), m_inputPosition(m_context->DefaultInputPosition),
      m_outputPosition(m_context->DefaultOutputPosition)
{
    if (const Diagram *diagram = m_context->CurrentDiagram) {
        Workflow = diagram->Workflow().get();
        m_top = diagram->CurrentY();
        m_left = diagram->CurrentX();
    }
}

Node::~Node() = default;

} // namespace plxr
