/*
 * Puts the questions of a firing to the person by filling a shared window, running it with exec
 * and reading the answer from it afterwards.
 */
#include "workflow/dialogs/FiringWindows.h"

#include "workflow/dialogs/TokenSelector.h"
#include "workflow/dialogs/frmSelector.h"

#include <QListWidget>

namespace plxr {

FiringWindows::FiringWindows(std::shared_ptr<Context> context) : m_context(context) {}

bool FiringWindows::ConfirmFireNext()
{
    return m_standard.ConfirmFireNext();
}

std::optional<QString> FiringWindows::Select(const QString &prompt, const QStringList &entries)
{
    frmSelector *selector = frmSelector::Instance();
    // The selector is one shared instance, so entries left by an earlier question must go before
    // the new ones come in.
    selector->Clear();
    selector->SetPrompt(prompt);
    selector->OptionList->addItems(entries);
    selector->exec();
    // Leaving the dialog in another way gives no value, which a caller can tell from a chosen
    // empty text.
    if (selector->Action != QLatin1String("Okay"))
        return std::nullopt;
    return selector->SelectedText();
}

bool FiringWindows::DistributeOutput(plxr::Workflow *workflow, Place *place, Transition *transition)
{
    TokenSelector *selector = TokenSelector::Instance();
    selector->SetContext(m_context.lock());
    selector->SetWorkflow(workflow);
    selector->SetPlace(place);
    selector->SetTransition(transition);
    selector->exec();
    return selector->OutputPlaced();
}

} // namespace plxr
