#pragma once

#include "workflow/PlexaranExport.h"
#include "workflow/model/Forward.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace plxr {

// The modal questions that firing asks the person. A context uses StandardFiringDialogs until
// the diagram control installs its own dialogs (Context::SetDialogs); tests install answers.
class PLEXARAN_EXPORT FiringDialogs
{
public:
    virtual ~FiringDialogs() = default;

    // In step testing, asked before every FireNext: true to fire.
    virtual bool ConfirmFireNext() = 0;
    // The selection dialog: the prompt and the entries in order. The chosen entry when the
    // person closes it with Okay (the empty text when none was chosen); nullopt otherwise.
    virtual std::optional<QString> Select(const QString &prompt, const QStringList &entries) = 0;
    // The token selector of a distributing transition, for the workflow's tokens (of one place,
    // or of every place when place is null). It places any output itself and answers whether
    // it did.
    virtual bool DistributeOutput(plxr::Workflow *workflow, Place *place,
                                  Transition *transition) = 0;
};

// Without the diagram control: "Fire next?" titled "Step Testing" with OK and Cancel through
// the dialog service; the selection dialog and the token selector are the control's, so
// their questions are declined (as a Cancel would).
class PLEXARAN_EXPORT StandardFiringDialogs final : public FiringDialogs
{
public:
    bool ConfirmFireNext() override;
    std::optional<QString> Select(const QString &prompt, const QStringList &entries) override;
    bool DistributeOutput(plxr::Workflow *workflow, Place *place, Transition *transition) override;
};

} // namespace plxr
