/*
 * Puts only the step-test question to the person, where any answer but OK means no; the other two
 * return at once, without asking or placing output.
 */
#include "workflow/model/FiringDialogs.h"

#include "platform/DialogService.h"

namespace plxr {

bool StandardFiringDialogs::ConfirmFireNext()
{
    return korvale::MsgBoxShow(QStringLiteral("Fire next?"), korvale::MsgBox::OKCancel,
                               QStringLiteral("Step Testing")) == korvale::MsgBox::OK;
}

std::optional<QString> StandardFiringDialogs::Select(const QString &, const QStringList &)
{
    return std::nullopt;
}

bool StandardFiringDialogs::DistributeOutput(plxr::Workflow *, Place *, Transition *)
{
    return false;
}

} // namespace plxr
