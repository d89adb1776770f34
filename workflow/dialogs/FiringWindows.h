#pragma once

#include "workflow/PlexaranExport.h"
#include "workflow/model/FiringDialogs.h"

namespace plxr {

// The questions firing asks, in the library's windows: the selection dialog (frmSelector) and
// the token selector; "Fire next?" through the dialog service as without them. A diagram
// control owns one and installs it in its context (Context::SetDialogs) when it starts.
class PLEXARAN_EXPORT FiringWindows final : public FiringDialogs
{
public:
    // The context whose test cases the token selector offers.
    explicit FiringWindows(std::shared_ptr<Context> context);

    bool ConfirmFireNext() override;
    std::optional<QString> Select(const QString &prompt, const QStringList &entries) override;
    // Shows the token selector for the transition's input tokens; true when the person
    // completed the transition there and output was placed, which lets the firing consume its
    // inputs.
    bool DistributeOutput(plxr::Workflow *workflow, Place *place, Transition *transition) override;

private:
    std::weak_ptr<Context> m_context;
    StandardFiringDialogs m_standard;
};

} // namespace plxr
